/*
 * Keeps the room behaviour options in g_RoomOptions between one load and any number of saves. Both
 * directions walk the same two tables of member pointers and keys, with the invite mode handled
 * apart because it is a BYTE and no int member pointer can refer to it. g_bRoomOptionsLoaded
 * guards both: it stops a second load from overwriting changes made in memory, and a save from
 * writing options that were never read.
 */
#include "lobby/core/options/RoomOptions.h"

#include "lobby/core/options/SettingsFiles.h"

tagRoomOptions g_RoomOptions;
BOOL g_bRoomOptionsLoaded = FALSE;

namespace {

constexpr const char* kSection = "OptionsRoom";

struct StoredFlag {
    BOOL tagRoomOptions::*field;
    const char* key;
    BOOL defaultValue;
};

// The defaults here apply when a key is missing and match the member initialisers of
// tagRoomOptions, so change both together.
constexpr StoredFlag kFlags[] = {
    {&tagRoomOptions::bShowUserTip, "ShowUserTip", FALSE},
    {&tagRoomOptions::bLimitMessageSpeed, "LimitMessageSpeed", TRUE},
    {&tagRoomOptions::bHideDetestMessage, "HideDetestMessage", TRUE},
    {&tagRoomOptions::bShowUserMessage, "ShowUserMessage", FALSE},
    {&tagRoomOptions::bOnlyFriendMessage, "OnlyFriendMessage", FALSE},
    {&tagRoomOptions::bSaveShortMessage, "SaveShortMessage", TRUE},
    {&tagRoomOptions::bSitImmediately, "SitImmediately", TRUE},
    {&tagRoomOptions::bFriendListTop, "FriendListTop", TRUE},
    {&tagRoomOptions::bShowMagicWandDr, "ShowMagicWandDr", FALSE},
};

struct StoredNumber {
    int tagRoomOptions::*field;
    const char* key;
    int defaultValue;
};

constexpr StoredNumber kNumbers[] = {
    {&tagRoomOptions::nActionHitAutoJoin, "ActionHitAutoJoin", 4},
    {&tagRoomOptions::nActionLeftClickList, "ActionLeftClickList", 3},
    {&tagRoomOptions::nActionRightClickList, "ActionRightClickList", 2},
};

} // namespace

BOOL LoadRoomOptions() {
    if (g_bRoomOptionsLoaded) {
        return FALSE;
    }
    for (const StoredFlag& flag : kFlags) {
        g_RoomOptions.*flag.field =
            g_SettingsFiles.ReadIniInt(INI_KIND_USER, kSection, flag.key, flag.defaultValue);
    }
    // The cast keeps the low eight bits of the stored number.
    g_RoomOptions.cbInviteMode =
        static_cast<BYTE>(g_SettingsFiles.ReadIniInt(INI_KIND_USER, kSection, "InviteMode", 0));
    for (const StoredNumber& number : kNumbers) {
        g_RoomOptions.*number.field =
            g_SettingsFiles.ReadIniInt(INI_KIND_USER, kSection, number.key, number.defaultValue);
    }
    g_bRoomOptionsLoaded = TRUE;
    return TRUE;
}

void SaveRoomOptions() {
    if (!g_bRoomOptionsLoaded) {
        return;
    }
    // A flag is loaded as the number found but written as "1" or "0", so a stored 5 counts as set
    // and is saved as "1".
    for (const StoredFlag& flag : kFlags) {
        g_SettingsFiles.WriteIniString(INI_KIND_USER, kSection, flag.key,
                                       g_RoomOptions.*flag.field ? "1" : "0");
    }
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, kSection, "InviteMode", g_RoomOptions.cbInviteMode);
    for (const StoredNumber& number : kNumbers) {
        g_SettingsFiles.WriteIniInt(INI_KIND_USER, kSection, number.key, g_RoomOptions.*number.field);
    }
}
