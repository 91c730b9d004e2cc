#pragma once
// The ways of logging on, the log-on window's record of what the user typed, and its texts.

#include "lobby/core/settings/LobbyStrings.h"
#include "platform/base/Types.h"

constexpr int LOGON_TYPE_MOBILE = 0;
constexpr int LOGON_TYPE_ACCOUNT = 1;
constexpr int LOGON_TYPE_GAMEID = 2;
constexpr int LOGON_TYPE_QUISP = 3;
constexpr int LOGON_TYPE_WEB = 4;
constexpr int LOGON_TYPE_CMDLINE = 5;
constexpr int LOGON_TYPE_OPEN = 6;

struct tagLogonRecord {
    char szGameID[11];
    char szAccount[32];
    char szQuispAccount[128];
    char szMobile[16];
    char szPassword[16];
    BYTE cbAge;
    BYTE cbSex;
    WORD wFaceID;
    char szProvince[16];
    char szCity[16];
    char szDistrict[16];
    char szEmail[32];
    char szFullName[16];
    char szIdentity[32];
};

// The built-in banner of the log-on window and the hand cursor over it.
constexpr UINT IDB_LOGON_BANNER = 133;
constexpr UINT IDC_LOGON_HAND = 209;
