#pragma once
// The player's room behaviour options, in section [OptionsRoom] of the user options INI: loaded
// once per process, saved on exit.

#include "platform/base/Types.h"

struct tagRoomOptions {
    BOOL bShowUserTip = FALSE;
    BOOL bLimitMessageSpeed = TRUE;
    BOOL bHideDetestMessage = TRUE;
    BOOL bShowUserMessage = FALSE;
    BOOL bOnlyFriendMessage = FALSE;
    BOOL bSaveShortMessage = TRUE;
    BYTE cbInviteMode = 0; // 0, 1 or 2
    BOOL bSitImmediately = TRUE;
    BOOL bFriendListTop = TRUE;
    int nActionHitAutoJoin = 4;
    int nActionLeftClickList = 3;
    int nActionRightClickList = 2;
    BOOL bShowMagicWandDr = FALSE;
};

extern tagRoomOptions g_RoomOptions;
extern BOOL g_bRoomOptionsLoaded;

// Reads [OptionsRoom] into g_RoomOptions; only the first call does (TRUE), later ones give FALSE.
BOOL LoadRoomOptions();
// Writes g_RoomOptions back; nothing before a load.
void SaveRoomOptions();
