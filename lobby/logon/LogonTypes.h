#pragma once
// The ways of logging on, the log-on window's record of what the user typed, and its texts.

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

// The log-on window's input faults (string ids) and other texts.
constexpr UINT IDS_LOGON_NO_ACCOUNT = 57346;
constexpr UINT IDS_LOGON_NO_PASSWORD = 57347;
constexpr UINT IDS_LOGON_NO_SERVER = 57348;
constexpr UINT IDS_LOGON_NO_PROXY_HOST = 57350;
constexpr UINT IDS_LOGON_NO_PROXY_USER = 57351;
constexpr UINT IDS_LOGON_NO_PROXY_PASSWORD = 57352;
constexpr UINT IDS_LOGON_NO_PROXY_PORT = 57353;
constexpr UINT IDS_LOGON_BAD_GAMEID = 57359;
// The lobby view's auto-enter failures.
constexpr UINT IDS_NO_FAST_ENTER_SERVER = 57371;
constexpr UINT IDS_AUTO_KIND_MISSING = 57372;

// Registers the log-on road's strings, once.
void RegisterLogonStrings();
