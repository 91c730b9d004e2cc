#pragma once
// The user records the room sends the frame over the channel: a user's seat and score, everything
// else about him, and the descriptors of the room's score columns. Little-endian, packed.

#include "platform/base/Types.h"

#pragma pack(push, 1)

// A user at the frame's table, with his seat, status and score block.
struct tagFrameUserStatus {
    WORD wUserIndex;
    char szName[32];
    WORD wFaceID;
    WORD wNetDelay;
    signed char cbChair; // 0-5; for a looker-on the chair he watches
    DWORD dwStatus;      // 0 sitting, 1 ready, 2 playing, 3 offline, 4 looking on
    int lScore[5];
    char szLookonTarget[32];

    // The frame takes a record only for a real user index and a chair of the table.
    bool IsValid() const { return wUserIndex != 0xFFFF && wUserIndex < 2000 && cbChair >= 0 && cbChair <= 5; }
};
static_assert(sizeof(tagFrameUserStatus) == 95);

// Everything else about a user: club, membership, avatar, address, glory.
struct tagFrameUserInfo {
    WORD wSize; // 489
    WORD wUserIndex;
    DWORD dwUserID;
    DWORD dwUserRight;
    char szMemberName[32];
    char szClubName[32];
    int nRelation;
    int nSecondScore;
    int nExtValue1;
    char szAvatarPath[128];
    BYTE cbGender;
    char szAddress1[16];
    char szAddress2[16];
    char szAddress3[16];
    char szMaxim[128];
    DWORD dwExtValue2;
    BYTE cbExtValue3;
    BYTE cbUnread[2];
    char szLevelTitle[32];
    WORD wGloryID;
    int nGloryScore;
    int nGloryValue3;
    char szGloryName[32];
    BYTE cbMemberLevel;
    BYTE cbMemberGrade;
    BYTE cbGloryLevel;
    WORD wListIcon; // 0xFFFF: the face id stands for the icon
    DWORD dwExtValue4;
    DWORD dwExtValue5;
    WORD wTableID;
};
static_assert(sizeof(tagFrameUserInfo) == 489);
static_assert(offsetof(tagFrameUserInfo, szAvatarPath) == 88);
static_assert(offsetof(tagFrameUserInfo, szMaxim) == 265);
static_assert(offsetof(tagFrameUserInfo, szLevelTitle) == 400);
static_assert(offsetof(tagFrameUserInfo, cbMemberLevel) == 474);
static_assert(offsetof(tagFrameUserInfo, wTableID) == 487);

// One score column of the room: how many bytes its value takes and what it holds.
struct CMD_GR_ScoreColumn {
    BYTE cbValueLength;
    BYTE
        cbColumnType; // 0 score, 1 wins, 2 losses, 3 draws, 4 flees, 5 games, 17 second score, 19 level index
    BYTE cbFlagAndCaption[17];
};
static_assert(sizeof(CMD_GR_ScoreColumn) == 19);

#pragma pack(pop)

namespace frame {

// A user's status at the table, as the room's records and the chairs carry it.
inline constexpr int kStatusSitting = 0;
inline constexpr int kStatusReady = 1;
inline constexpr int kStatusPlaying = 2;
inline constexpr int kStatusOffline = 3;
inline constexpr int kStatusLookingOn = 4;

} // namespace frame
