/*
 * Moves the player's log-on and colour choices between g_LobbyOptions and the user options INI.
 * Two tables pair a member pointer with its key, and Load and Save walk the same tables, so that a
 * row can't be read under one key and written under another. The remember-password choice stays
 * outside them, since it also has to be known whether it could be read. g_SettingsFiles must have
 * its folders before Load runs, and Save writes nothing until Load has set m_bLoaded.
 */
#include "lobby/core/options/LobbyOptions.h"

#include "lobby/core/options/SettingsFiles.h"
#include "platform/base/Format.h"

#include <cstdlib>

CLobbyOptions g_LobbyOptions;

namespace {

constexpr const char* kSkin = "OptionsSkin";
constexpr const char* kLogon = "OptionsLogon";

struct StoredColour {
    COLORREF CLobbyOptions::*field;
    const char* key;
    COLORREF defaultValue;
};

// The constructor repeats these defaults, so change both together. A COLORREF holds blue in its
// high byte: 0xA27023 is red 0x23, green 0x70, blue 0xA2.
constexpr StoredColour kColours[] = {
    {&CLobbyOptions::m_crChatText, "ChatTX_V1", 0xFFFFFF},
    {&CLobbyOptions::m_crChatBack, "ChatBK_V1", 0xA27023},
    {&CLobbyOptions::m_crUserListText, "UserListTX", 0xFFFFFF},
    {&CLobbyOptions::m_crUserListBack, "UserListBK", 0xB48755},
    {&CLobbyOptions::m_crServerListText, "ServerListTX", 0xFFFFFF},
    {&CLobbyOptions::m_crServerListBack, "ServerListBK", 0x9E6928},
};

struct StoredFlag {
    BOOL CLobbyOptions::*field;
    const char* key;
};

constexpr char kRememberPassword[] = "RemPassWord";

constexpr StoredFlag kFlags[] = {
    {&CLobbyOptions::m_bExpandedList, "ExpandedList"},
    {&CLobbyOptions::m_bStartREVazoV1, "StartREVazoV1"},
};

} // namespace

CLobbyOptions::CLobbyOptions()
    : m_bLoaded(0), m_crChatText(0xFFFFFF), m_crChatBack(0xA27023), m_crUserListText(0xFFFFFF),
      m_crUserListBack(0xB48755), m_crServerListText(0xFFFFFF), m_crServerListBack(0x9E6928),
      m_crChatUserName(0xFFFFFF), m_crChatPlainText(0xFFFFFF), m_crReserved(0xFFFFFF), m_crChatLink(0x00C8FF),
      m_bRememberPassword(FALSE), m_bExpandedList(TRUE), m_nReserved(0), m_bStartREVazoV1(FALSE),
      m_nAutoGameKind(0xFFFF), m_bRememberPasswordRead(FALSE) {}

void CLobbyOptions::Load() {
    for (const StoredColour& colour : kColours) {
        this->*colour.field = static_cast<COLORREF>(g_SettingsFiles.ReadIniInt(
            INI_KIND_USER, kSkin, colour.key, static_cast<int>(colour.defaultValue)));
    }
    // A missing flag reads as 0, so m_bExpandedList, TRUE at construction, becomes FALSE here when
    // its key is not stored.
    for (const StoredFlag& flag : kFlags) {
        this->*flag.field = g_SettingsFiles.ReadIniInt(INI_KIND_USER, kLogon, flag.key, 0);
    }
    // Read as text, because the number reader gives its default for a missing key and could not
    // tell that from a stored 0.
    char remember[16]{};
    g_SettingsFiles.ReadIniString(remember, sizeof(remember), INI_KIND_USER, kLogon, kRememberPassword, "");
    char* end = nullptr;
    const long value = std::strtol(remember, &end, 10);
    // The whole text must be a number: "1" and "0" count as read, while "" and "1x" do not.
    m_bRememberPasswordRead = end != remember && *end == '\0';
    m_bRememberPassword = m_bRememberPasswordRead && value != 0;
    m_nAutoGameKind = g_SettingsFiles.ReadIniInt(INI_KIND_USER, kLogon, "AutoGameKind", 0xFFFF);
    m_bLoaded = 1;
}

void CLobbyOptions::Save() const {
    if (!m_bLoaded) {
        return;
    }
    for (const StoredFlag& flag : kFlags) {
        g_SettingsFiles.WriteIniString(INI_KIND_USER, kLogon, flag.key, this->*flag.field ? "1" : "0");
    }
    // An unread choice is FALSE; it is written once read or set (SetRememberPassword, or a tick).
    if (m_bRememberPasswordRead || m_bRememberPassword) {
        g_SettingsFiles.WriteIniString(INI_KIND_USER, kLogon, kRememberPassword,
                                       m_bRememberPassword ? "1" : "0");
    }
    g_SettingsFiles.WriteIniString(INI_KIND_USER, kLogon, "AutoGameKind",
                                   platform::FormatString("%ld", static_cast<long>(m_nAutoGameKind)).c_str());
    for (const StoredColour& colour : kColours) {
        // Stored as a signed decimal number, which ReadIniInt takes back: 0xA27023 is written as
        // 10645539.
        g_SettingsFiles.WriteIniString(
            INI_KIND_USER, kSkin, colour.key,
            platform::FormatString("%ld", static_cast<long>(static_cast<int>(this->*colour.field))).c_str());
    }
}

void CLobbyOptions::SetRememberPassword(BOOL remember) {
    m_bRememberPassword = remember;
    m_bRememberPasswordRead = TRUE;
}
