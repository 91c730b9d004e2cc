#pragma once
// The records of the game-room protocol, byte for byte as they travel (little-endian, packed).
// Texts are GBK in fixed, zero-ended fields. The records of mains 200 to 202 are the log-on
// server's (lobby/core/wire/LogonRecords.h); the mail records are the mail windows'
// (lobby/services/MailRecords.h).

#include "lobby/core/channel/ScoreColumn.h"
#include "lobby/core/identity/ClientIdentity.h"
#include "lobby/core/wire/VoipRecords.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/services/MailRecords.h"
#include "platform/base/Types.h"

#pragma pack(push, 1)

// ---- Main 150 ----

struct CMD_GR_Logon {
    DWORD dwUserID;
    char szPassword[16];
    WORD wVersion; // GR_LOGON_VERSION
    DWORD dwGameVersion[2];
    DWORD dwSendIdleTime;
    tagMachineIdentity MachineIdentity;
    tagClientVersion ClientVersion;
};
static_assert(sizeof(CMD_GR_Logon) == 78);

struct CMD_GR_LogonToken {
    DWORD dwUserID;
    char szToken[64];
    WORD wVersion;
    DWORD dwGameVersion[2];
    DWORD dwSendIdleTime;
    tagMachineIdentity MachineIdentity;
    tagClientVersion ClientVersion;
};
static_assert(sizeof(CMD_GR_LogonToken) == 126);

struct CMD_GR_LogonExtra {
    char szPasswordCard[2][32];
};
static_assert(sizeof(CMD_GR_LogonExtra) == 64);

// ---- Main 151 ----

struct CMD_GR_RoomInfo {
    BYTE cbGameKind;
    BYTE cbAllowLookOn;
    BYTE cbReserved[4];
    WORD wTableCount;
    BYTE cbChairCount;
    BYTE cbRuleLength; // clamped to GR_ROOM_RULE_MAX on receipt
    BYTE cbRule[30];   // a clamped length of 31 or 32 takes the two bytes that follow
    WORD wExtra;
};
static_assert(sizeof(CMD_GR_RoomInfo) == 42);
constexpr BYTE GR_ROOM_RULE_MAX = 32;

// One column of the user lists: what its cells show (cbColumnType) and how.
struct CMD_GR_ListColumn {
    LONG nWidth;        // pixels
    LONG nFormat;       // list-view column format (LVCFMT_*)
    BYTE cbColumnType;  // what the cells show
    char szCaption[16]; // zero-ended
};
static_assert(sizeof(CMD_GR_ListColumn) == 25);

struct CMD_GR_RoomMode {
    BYTE cbSeatAllocation;
    BYTE cbReadyByGameData;
};
static_assert(sizeof(CMD_GR_RoomMode) == 2);

struct CMD_GR_SeatFilter {
    LONG lScoreLow;    // 0x80000001 when off
    LONG lScoreHigh;   // 0x7FFFFFFF when off
    WORD wMaxNetDelay; // 0xFFFF when off
    WORD wMaxFleeRate; // hundredths of a percent; 0xFFFF when off
    BYTE cbRefuseSameIP;
};
static_assert(sizeof(CMD_GR_SeatFilter) == 13);

// ---- Main 152 ----

// Followed by the name, the club name, the fourth part, the score bytes and the items up to wLength.
struct CMD_GR_UserEnterHead {
    WORD wLength;
    DWORD dwUserID;
    WORD wUserIndex;
    WORD wIndexHigh;
    WORD wFace;
    WORD wNetDelay;
    WORD wTableID;
    DWORD dwClubID;
    DWORD dwRight;
    BYTE cbChairID;
    BYTE cbStatus;
    BYTE cbGender;
    BYTE cbMemberLevel;
    BYTE cbNameLength;     // below 32
    BYTE cbClubNameLength; // below 32
    BYTE cbExtraLength;    // counted, not read
    BYTE cbScoreLength;    // below 64
};
static_assert(sizeof(CMD_GR_UserEnterHead) == 32);

// One item after the score bytes: type, total length with these two bytes, data.
struct tagUserItemHead {
    BYTE cbType;
    BYTE cbLength;
};

struct CMD_GR_UserStatus {
    DWORD dwUserID;
    BYTE cbStatus;
    WORD wNetDelay;
    WORD wTableID;
    BYTE cbChairID;
};
static_assert(sizeof(CMD_GR_UserStatus) == 10);

struct CMD_GR_UserScoreHead {
    DWORD dwUserID;
    BYTE cbLength;
};
static_assert(sizeof(CMD_GR_UserScoreHead) == 5);

struct CMD_GR_FindUser {
    LONG lValue;
    char szName[32];
};
static_assert(sizeof(CMD_GR_FindUser) == 36);

// Followed by the name and the text, then items up to wLength, then rows of 64 bytes.
struct CMD_GR_FindResultHead {
    WORD wLength;
    DWORD dwUserID;
    BYTE cbReserved1[4];
    WORD wFace;
    BYTE cbReserved2;
    BYTE cbAttribute[2];
    BYTE cbNameLength; // at most 32
    BYTE cbTextLength; // at most 32
};
static_assert(sizeof(CMD_GR_FindResultHead) == 17);
constexpr int GR_FIND_ROOM_ROW = 64;

// Sent as 6 + cbPasswordLength bytes.
struct CMD_GR_SitDown {
    WORD wNetDelay;
    WORD wTableID;
    BYTE cbChairID;
    BYTE cbPasswordLength; // at most 16
    char szPassword[16];
};
static_assert(sizeof(CMD_GR_SitDown) == 22);
using CMD_GR_LookOn = CMD_GR_SitDown; // always 22 bytes

struct CMD_GR_SeatRequest {
    WORD wTableID;
    BYTE cbChairID;
    BYTE cbZero;
};
static_assert(sizeof(CMD_GR_SeatRequest) == 4);

struct CMD_GR_SeatProposal {
    WORD wTableID;
    BYTE cbChairID;
    BYTE cbFound;
};
static_assert(sizeof(CMD_GR_SeatProposal) == 4);

struct CMD_GR_SeatForUser {
    LONG lValue;
    WORD wTableID;
    BYTE cbChairID;
    BYTE cbZero[5];
};
static_assert(sizeof(CMD_GR_SeatForUser) == 12);

struct CMD_GR_UserMember {
    DWORD dwUserID;
    LONG lGloryScore;
    WORD wGloryID;
    BYTE cbGloryLevel;
    LONG lGlory;
    LONG lGloryStep;
    LONG lGloryNeed;
    BYTE cbShowFace;
};
static_assert(sizeof(CMD_GR_UserMember) == 24);

struct CMD_GR_UserFace {
    DWORD dwUserID;
    WORD wFace;
};
static_assert(sizeof(CMD_GR_UserFace) == 6);

struct CMD_GR_VerifyCode {
    BYTE cbHead[64];
    char szPicture[128]; // the picture as hexadecimal text
};
static_assert(sizeof(CMD_GR_VerifyCode) == 192);

struct CMD_GR_VerifyCode2 {
    CMD_GR_VerifyCode Code;
    DWORD dwKey;
};
static_assert(sizeof(CMD_GR_VerifyCode2) == 196);

struct CMD_GR_VerifyCodeReply {
    char szCode[16];
};
static_assert(sizeof(CMD_GR_VerifyCodeReply) == 16);

struct CMD_GR_VerifyCode2Reply {
    char szCode[16];
    DWORD dwKey;
};
static_assert(sizeof(CMD_GR_VerifyCode2Reply) == 20);

struct CMD_GR_UserWealth {
    DWORD dwUserID;
    LONG lGrowValue;
    LONG lBaseGrowValue;
    LONG lUpgradeGrowValue;
    BYTE cbGrowLevel;
    LONG lGrowValueEx;
};
static_assert(sizeof(CMD_GR_UserWealth) == 21);

struct CMD_GR_UserExtra1 {
    DWORD dwUserID;
    LONG lValue[2];
};
static_assert(sizeof(CMD_GR_UserExtra1) == 12);

struct CMD_GR_UserExtra2 {
    DWORD dwUserID;
    LONG lValue[10];
};
static_assert(sizeof(CMD_GR_UserExtra2) == 44);

struct CMD_GR_UserExtra3 {
    DWORD dwUserID;
    LONG lValue;
};
static_assert(sizeof(CMD_GR_UserExtra3) == 8);

// ---- Main 153 ----

struct CMD_GR_TableStatus {
    WORD wTableID;
    BYTE cbStatus; // GR_TABLE_LOCKED | GR_TABLE_PLAYING
};
static_assert(sizeof(CMD_GR_TableStatus) == 3);

struct CMD_GR_PlaceholderUsers {
    WORD wTableCount;
    WORD wRowCount;
};
static_assert(sizeof(CMD_GR_PlaceholderUsers) == 4);

struct CMD_GR_GoldTable {
    WORD wTableID;
    char szOwner[32];
    BYTE cbFlag;
};
static_assert(sizeof(CMD_GR_GoldTable) == 35);

// ---- Main 154 ----

struct CMD_GR_PropEffectHead {
    DWORD dwPropID;
    DWORD dwSourceUserID;
    DWORD dwTargetUserID;
};
static_assert(sizeof(CMD_GR_PropEffectHead) == 12);
using CMD_GR_PropAvatarHead = CMD_GR_PropEffectHead; // then a zero-ended text

// What the frame gets of a prop avatar or animation.
struct tagPropAvatarRecord {
    WORD wSourceUserIndex;
    WORD wTargetUserIndex;
    DWORD dwPropID;
    char szText[64];
};
static_assert(sizeof(tagPropAvatarRecord) == 72);

struct CMD_GR_PropQuestion {
    char szText[1024];
    DWORD dwPropID;
};
static_assert(sizeof(CMD_GR_PropQuestion) == 1028);

struct CMD_GR_PropService {
    BYTE cbType;
    BYTE cbContent[306];
};
static_assert(sizeof(CMD_GR_PropService) == 307);

struct CMD_GR_PropUse {
    DWORD dwPropID;
    DWORD dwTargetUserID;
    BYTE cbValue[2];
    BYTE cbBlock[50];
};
static_assert(sizeof(CMD_GR_PropUse) == 60);

struct CMD_GR_PropCheckReply {
    DWORD dwPropID;
    BYTE cbKnown;
};
static_assert(sizeof(CMD_GR_PropCheckReply) == 5);

struct CMD_GR_PropGive {
    DWORD dwPropID;
    DWORD dwTargetUserID;
};
static_assert(sizeof(CMD_GR_PropGive) == 8);

struct CMD_GR_PropBuyFor {
    DWORD dwPropID;
    WORD wCount;
    BYTE cbZero[24];
    BYTE cbKind;
    DWORD dwTargetUserID;
    BYTE cbOne;
    BYTE cbFromFrame;
};
static_assert(sizeof(CMD_GR_PropBuyFor) == 37);

// ---- The older family ----

struct CMD_GR_RoomChatHead {
    WORD wSenderIndex;
    WORD wTargetIndex; // INVALID_USER_INDEX: everybody
    BYTE cbColour[3];  // red, green, blue
};
static_assert(sizeof(CMD_GR_RoomChatHead) == 7);

#pragma pack(pop)

// Sizes a received record must reach before it is read.
constexpr WORD GR_MIN_LOGON_SUCCESS = 4;
constexpr WORD GR_MIN_LOGON_FINISH = 2;
constexpr WORD GR_MIN_USER_LEAVE = 4;
constexpr WORD GR_MIN_INVITE = 4;
constexpr WORD GR_MIN_TRANSFER_RESULT = 269;
constexpr WORD GR_MIN_SAFEBOX_RESULT = 270;
constexpr WORD GR_MIN_SAFEBOX_GUARD = 132;
constexpr WORD GR_MIN_BANK_BALANCE = 4;
constexpr WORD GR_MIN_VOIP_ANSWER = 91;
constexpr WORD GR_MIN_VOIP_READY = 25;
constexpr WORD GR_MIN_VOIP_HANGUP = 9;
constexpr WORD GR_MIN_USER_FACE = 6;
constexpr WORD GR_MIN_USER_WEALTH = 21;
constexpr WORD GR_MIN_MAIL_NOTICE = 4;
constexpr WORD GR_MIN_MAIL_RESULT = 6;
constexpr WORD GR_MIN_MISSION_TIP = 129;
constexpr WORD GR_MIN_USER_EXTRA3 = 16;
constexpr WORD GR_MIN_FIND_RESULT = 17;
constexpr WORD GR_MIN_MOBILE_MESSAGE = 4;
constexpr WORD GR_MIN_MSG_BOARD = 113;
constexpr WORD GR_MIN_BLESSING_TABLE = 59;
constexpr WORD GR_MIN_MATCH_TABLE = 59;
constexpr WORD GR_MIN_PROP_EFFECT = 62;
constexpr WORD GR_MIN_PROP_CHECK = 4;
constexpr WORD GR_MIN_PROP_AVATAR = 62;
constexpr WORD GR_MAX_FRAME_DIALOG = 3137;
constexpr WORD GR_MAX_FRAME_CLOSE_TEXT = 256;
constexpr WORD GR_PROP_LIST_ENTRY = 6;
constexpr WORD GR_PROP_LIST_EX_ENTRY = 10;
