#pragma once
// The records of the logged-on user and of the sub-station that the settings object holds.

#include "platform/base/Types.h"

struct tagLogonUserInfo {
    DWORD dwUserID; // 0: nobody is logged on
    BYTE cbAge;
    BYTE cbSex;
    WORD wFaceID;
    char szAccount[32];
    char szClubName[32];   // cached as CfName
    char szSignature[128]; // cached as Word
    char szLogonKey[16];   // the typed password or the server's key: never logged or shown
    char szPortalAccount[64];
    char szPasswordCard[2][32];
    char szEmail[32];
    char szProvince[16];
    char szCity[16];
    char szDistrict[16];
    char szExtraText[128];
    int nExtraValue;
    WORD wGloryID;
    BYTE cbGloryLevel;
    int nGloryScore;
    BYTE cbMember;
    BYTE cbMemberClass;
    int nGrowValue;
    int nBaseGrowValue;
    int nUpgradeGrowValue;
    BYTE cbGrowLevel;
    int nSpecialFlag;
};

struct tagSubStationInfo {
    int nSubStationID; // 0: no sub-station
    DWORD dwOnlineCount;
    WORD wMaxRoom;
    char szTitle[64];
    char szMainPage[256];
    char szStationPage[256];
    int bShowOnTop;
};
