#pragma once
// What the panel fills in for the user card from one user's record.

#include "platform/base/Types.h"

struct tagAvatarCardInfo {
    WORD wUserIndex;
    int nScore;
    int nGloryScore;
    int nReserved1; // the panel sets 1; the card keeps it
    int nReserved2; // the panel sets 0; the card keeps it
    DWORD dwUserID;
    char szLevel[64];
    char szUserName[64];
    char szClub[64];
    char szAvatarPath[260];
    char szAddress[64];
    int nSex; // 0 unknown, 1 man, 2 woman
    char szMemberName[64];
    char szMaxim[64];
    int nAvatarParam;
    int nRelation; // 0 none, 1 liked, 2 disliked
    int nAge;
};
