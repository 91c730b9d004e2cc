#pragma once
// The user records the room sends the frame over the channel: a user's seat and score, and
// everything else about him; the score columns travel as the room received them. Little-endian,
// packed.

#include "lobby/core/channel/ScoreColumn.h"
#include "platform/base/Types.h"

#include <cstddef>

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

// tagFrameUserInfo::cbGender as the room writes it and the frame reads it.
constexpr BYTE FRAME_GENDER_UNKNOWN = 0;
constexpr BYTE FRAME_GENDER_MAN = 1;
constexpr BYTE FRAME_GENDER_WOMAN = 2;

// The message board of the frame's own table (IPC_CMD_MSG_BOARD, 113 bytes), the fields the frame
// reads: the poster's name, the phrase (empty: no board) and the seconds the board still stands,
// which the room counts down by the time it kept the record before it passes it on.
namespace frame_msg_board {
constexpr int kSize = 113;
constexpr int kPosterAt = 8;
constexpr int kPosterSize = 33;
constexpr int kPhraseAt = 41;
constexpr int kPhraseSize = 64;
constexpr int kSecondsLeftAt = 105;
} // namespace frame_msg_board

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

#pragma pack(pop)

namespace frame {

// A user's status at the table, as the room's records and the chairs carry it.
inline constexpr int kStatusSitting = 0;
inline constexpr int kStatusReady = 1;
inline constexpr int kStatusPlaying = 2;
inline constexpr int kStatusOffline = 3;
inline constexpr int kStatusLookingOn = 4;

} // namespace frame
