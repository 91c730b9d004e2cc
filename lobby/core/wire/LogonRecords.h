/*
 * Fixes the layout of the log-on server's messages as packed structs, each with a compile-time
 * size check that stops the build when a field changes the length. The log-on requests end in the
 * same two blocks, machine identity and client version, while replies and list items carry plain
 * fields. Records named Head hold only the fixed start of a longer message. Some list items embed
 * a shorter one, so the shared part keeps its layout.
 */
#pragma once
// The records of the log-on server protocol, byte for byte as they travel (little-endian, packed).
// Texts are GBK in fixed, zero-ended fields; a receiver reads at most n-1 bytes of a field of n.

#include "lobby/core/identity/ClientIdentity.h"
#include "platform/base/Types.h"

#pragma pack(push, 1)

// ---- Log-on requests (main 100) ----

struct CMD_LS_LogonAccount {
    char szAccount[32];
    char szPassword[16];
    tagMachineIdentity MachineIdentity;
    tagClientVersion ClientVersion;
};
// The two blocks at the end add 44 bytes, 32 for the identity and 12 for the version: 32 + 16 + 44
// = 92. Resizing either block fails the check of the records that hold it.
static_assert(sizeof(CMD_LS_LogonAccount) == 92);

struct CMD_LS_LogonGameID {
    DWORD dwGameID;
    char szPassword[16];
    tagMachineIdentity MachineIdentity;
    tagClientVersion ClientVersion;
};
static_assert(sizeof(CMD_LS_LogonGameID) == 64);

struct CMD_LS_LogonQuisp {
    // 128 bytes here but 64 in the token request and the success reply, so a copy between them has
    // to go by the size of its target.
    char szQuispAccount[128];
    char szPassword[16];
    tagMachineIdentity MachineIdentity;
    tagClientVersion ClientVersion;
};
static_assert(sizeof(CMD_LS_LogonQuisp) == 188);

// The portal and the two mobile web log-ons: the return address of the web log-on page.
struct CMD_LS_LogonWeb {
    char szReturnUrl[1024];
    tagMachineIdentity MachineIdentity;
    tagClientVersion ClientVersion;
};
static_assert(sizeof(CMD_LS_LogonWeb) == 1068);

struct CMD_LS_LogonCmdLine {
    char szTicket[256];
    tagMachineIdentity MachineIdentity;
    tagClientVersion ClientVersion;
};
static_assert(sizeof(CMD_LS_LogonCmdLine) == 300);

struct CMD_LS_LogonMobile {
    char szMobile[16];
    char szPassword[16];
    tagMachineIdentity MachineIdentity;
    tagClientVersion ClientVersion;
};
static_assert(sizeof(CMD_LS_LogonMobile) == 76);

struct CMD_LS_LogonOpen {
    char szCode[128];
    tagMachineIdentity MachineIdentity;
    tagClientVersion ClientVersion;
};
static_assert(sizeof(CMD_LS_LogonOpen) == 172);

// Request and reply: the server fills the token.
struct CMD_LS_GetToken {
    DWORD dwUserID;
    char szPassword[16];
    // At offset 20 in both directions, since the reply reuses the request's layout.
    char szToken[128];
};
static_assert(sizeof(CMD_LS_GetToken) == 148);

struct CMD_LS_GetTokenQuisp {
    DWORD dwUserID;
    char szQuispAccount[64];
    char szToken[128];
};
static_assert(sizeof(CMD_LS_GetTokenQuisp) == 196);

struct CMD_LS_PswCardAnswer {
    char szChallenge[32];
    char szAnswer[32];
};
static_assert(sizeof(CMD_LS_PswCardAnswer) == 64);

struct CMD_LS_EditionReport {
    DWORD dwUserID;
    DWORD dwSeconds;
    // The identity travels without the client version here, which makes 8 + 32 = 40 bytes.
    tagMachineIdentity MachineIdentity;
};
static_assert(sizeof(CMD_LS_EditionReport) == 40);

// ---- Log-on replies (main 100) ----

struct CMD_LS_LogonSuccess {
    DWORD dwUserID;
    WORD wFaceID;
    BYTE cbSex;
    char szAccount[32];
    char szEmail[32];
    char szProvince[16];
    char szCity[16];
    char szDistrict[16];
    // Lies at offset 119, which is not a multiple of four: with default alignment it would move to
    // 120 and the record would grow to 124, no longer matching the wire.
    DWORD dwClientIP;
};
static_assert(sizeof(CMD_LS_LogonSuccess) == 123);

struct CMD_LS_LogonSuccessKey {
    DWORD dwUserID;
    WORD wFaceID;
    BYTE cbSex;
    char szAccount[32];
    // Sits between account and e-mail, so the later fields lie 16 bytes further on than in
    // CMD_LS_LogonSuccess: szEmail at 55 instead of 39. The two records agree only up to the
    // account.
    char szPassword[16];
    char szEmail[32];
    char szProvince[16];
    char szCity[16];
    char szDistrict[16];
    DWORD dwClientIP;
};
static_assert(sizeof(CMD_LS_LogonSuccessKey) == 139);

struct CMD_LS_LogonSuccessQuisp {
    DWORD dwUserID;
    WORD wFaceID;
    BYTE cbSex;
    char szAccount[32];
    // Moves szEmail to offset 103, 64 bytes further on than in the plain success record.
    char szQuispAccount[64];
    char szEmail[32];
    char szProvince[16];
    char szCity[16];
    char szDistrict[16];
    DWORD dwClientIP;
};
static_assert(sizeof(CMD_LS_LogonSuccessQuisp) == 187);

struct CMD_LS_RegText {
    BYTE cbReserved;
    char szText[288];
};
static_assert(sizeof(CMD_LS_RegText) == 289);

struct CMD_LS_UserExtra {
    BYTE cbReserved;
    DWORD dwValue;
    char szText[128];
};
static_assert(sizeof(CMD_LS_UserExtra) == 133);

// ---- Game list (main 101) ----

struct CMD_LS_GetServer {
    DWORD dwTypeID;
    DWORD dwKindID;
    tagClientVersion ClientVersion;
};
// The online request is an alias of this record, so a field changed here changes both messages.
static_assert(sizeof(CMD_LS_GetServer) == 20);
using CMD_LS_GetOnline = CMD_LS_GetServer;

struct tagExpandedServer {
    DWORD dwServerAddr;
    WORD wServerPort;
};
static_assert(sizeof(tagExpandedServer) == 6);

// Sent as 2 + 6 * wCount bytes.
struct CMD_LS_ExpandedKinds {
    // Only the entries in use travel: three servers make 2 + 18 = 20 bytes. The count has to stay
    // within 50, the size of the array and the value of LS_EXPANDED_KINDS_MAX.
    WORD wCount;
    tagExpandedServer Servers[50];
};
static_assert(sizeof(CMD_LS_ExpandedKinds) == 302);

struct CMD_LS_GetSubStation {
    DWORD dwSubStationID;
    tagClientVersion ClientVersion;
};
static_assert(sizeof(CMD_LS_GetSubStation) == 16);

struct CMD_LS_TypeItem {
    DWORD dwTypeID;
    char szTypeName[16];
};
static_assert(sizeof(CMD_LS_TypeItem) == 20);

struct CMD_LS_TypeItemEx {
    // The plain item comes first and unchanged, so the leading 20 bytes can be handled as a
    // CMD_LS_TypeItem.
    CMD_LS_TypeItem TypeItem;
    BYTE cbShowCount;
};
static_assert(sizeof(CMD_LS_TypeItemEx) == 21);

struct CMD_LS_KindItem {
    DWORD dwKindValue;
    DWORD dwOnLineCount;
    DWORD dwTypeID;
    DWORD dwKindID;
    char szKindName[16];
    char szModuleName[16];
};
static_assert(sizeof(CMD_LS_KindItem) == 48);

struct CMD_LS_StationItem {
    DWORD dwParentID;
    DWORD dwStationID;
    char szStationName[32];
};
static_assert(sizeof(CMD_LS_StationItem) == 40);
using CMD_LS_SubStationItem = CMD_LS_StationItem;

struct CMD_LS_ServerItem {
    DWORD dwServerAddr;
    DWORD dwServerID;
    DWORD dwKindID;
    DWORD dwStationID;
    WORD wOnLineCount;
    WORD wMaxCount;
    // Four bytes wide here but two in tagExpandedServer, so a copy between them narrows the value.
    // The width also keeps szServerName at offset 24.
    DWORD dwServerPort;
    char szServerName[32];
};
static_assert(sizeof(CMD_LS_ServerItem) == 56);

struct CMD_LS_ServerItemEx {
    // Placed first, so the plain item's offsets hold here too; the two extra fields start at 56.
    CMD_LS_ServerItem ServerItem;
    DWORD dwKindValue;
    char szModuleName[16];
};
static_assert(sizeof(CMD_LS_ServerItemEx) == 76);

struct CMD_LS_SubStationServerItem {
    // The id in front moves the embedded item to offset 4, so the record itself cannot be read as
    // a CMD_LS_ServerItemEx.
    DWORD dwSubStationID;
    CMD_LS_ServerItemEx ServerItem;
};
static_assert(sizeof(CMD_LS_SubStationServerItem) == 80);

struct CMD_LS_WebItem {
    DWORD dwWebID;
    DWORD dwOnLineCount;
    char szWebName[32];
    char szUrl[256];
    BYTE cbOpenFull;
};
static_assert(sizeof(CMD_LS_WebItem) == 297);

// Kind, server, station and web counts; also the one sub-station count (id is the sub-station's).
struct CMD_LS_OnlineCount {
    // Nothing in the record says which list the id belongs to; the receiver has to know that from
    // the sub-command.
    DWORD dwID;
    DWORD dwOnLineCount;
};
static_assert(sizeof(CMD_LS_OnlineCount) == 8);

// ---- Own user information (main 102) ----

struct CMD_LS_ChangeInfo {
    // The version leads this request, whereas the log-on requests end with it; the user id
    // therefore starts at offset 12.
    tagClientVersion ClientVersion;
    DWORD dwUserID;
    char szAccount[32];
    char szPassword[16];
    char szNewPassword[16];
    char szSignature[128];
    WORD wFaceID;
};
static_assert(sizeof(CMD_LS_ChangeInfo) == 210);

struct CMD_LS_LinkInfo {
    DWORD dwValue1;
    DWORD dwValue2;
    WORD wValue3;
};
static_assert(sizeof(CMD_LS_LinkInfo) == 10);

struct CMD_LS_InfoChanged {
    // The face comes first here and last in CMD_LS_ChangeInfo, so the fields have to be copied one
    // by one between the two.
    WORD wFaceID;
    char szPassword[16];
    char szSignature[128];
};
static_assert(sizeof(CMD_LS_InfoChanged) == 146);

// The complaint server: port, then the address with its first dotted part first.
struct CMD_LS_UserValue {
    WORD wPort;
    // Read as a little-endian DWORD, the first dotted part is the lowest byte.
    BYTE cbAddress[4];
};
static_assert(sizeof(CMD_LS_UserValue) == 6);

struct CMD_LS_ExitAd {
    DWORD dwExitAd;
};
static_assert(sizeof(CMD_LS_ExitAd) == 4);

// ---- System (main 200; also on game-room links) ----

struct CMD_LS_SysMessageHead {
    BYTE cbCloseLink;
    // A combination of the LS_MSG_FLAG bits: notice and chat together give 1 | 4 = 5, so each bit
    // is tested on its own.
    BYTE cbFlags;
    WORD wLength;
};
static_assert(sizeof(CMD_LS_SysMessageHead) == 4);

struct CMD_LS_ActionBoxHead {
    BYTE cbCloseLink;
    DWORD dwStyle;
    WORD wLength;
};
static_assert(sizeof(CMD_LS_ActionBoxHead) == 7);

// One entry after the action box's text; wSize counts the whole entry with its address.
struct CMD_LS_ActionEntryHead {
    // The address takes wSize - 7 bytes: an entry of 47 has an address of 40. A value below 7
    // cannot cover even this head and would make the subtraction negative.
    WORD wSize;
    DWORD dwAnswerID;
    BYTE cbAction;
};
static_assert(sizeof(CMD_LS_ActionEntryHead) == 7);

// Game-room servers only.
struct CMD_LS_TimedMessageHead {
    // After this byte the layout is that of CMD_LS_SysMessageHead, one byte further on. A single
    // byte limits the time to 255 seconds.
    BYTE cbSeconds;
    BYTE cbCloseLink;
    BYTE cbFlags;
    WORD wLength;
};
static_assert(sizeof(CMD_LS_TimedMessageHead) == 5);

// Game-room servers only.
struct CMD_LS_SysDialog {
    char szText[1024];
    // Non-zero: the box asks Yes or No; zero: it has OK alone.
    LONG lYesNo;
};
static_assert(sizeof(CMD_LS_SysDialog) == 1028);

struct tagWebOpenInfo {
    char szUrl[256];
    // One of the LS_WEB_MODE values, 1 to 3.
    BYTE cbMode;
    BYTE cbMaximize;
    WORD wWidth;
    WORD wHeight;
};
static_assert(sizeof(tagWebOpenInfo) == 262);

struct tagMsgBoxButton {
    char szCaption[32];
    BYTE cbAction;
    // Takes its 262 bytes in each button whatever the action is, so buttons have a constant stride
    // of 32 + 1 + 262 = 295.
    tagWebOpenInfo WebInfo;
};
static_assert(sizeof(tagMsgBoxButton) == 295);

struct CMD_LS_MessageBox {
    DWORD dwKey1;
    DWORD dwKey2;
    BYTE cbModal;
    char szTitle[32];
    char szText[128];
    BYTE cbCloseLink;
    BYTE cbReserved[15];
    BYTE cbDefaultButton;
    BYTE cbButtonCount;
    // Button i starts at 187 + 295 * i, counted from 0, and the tenth ends at 3137. cbButtonCount
    // may not exceed LS_MSGBOX_BUTTONS_MAX, or reading would run past the array.
    tagMsgBoxButton Buttons[10];
};
static_assert(sizeof(CMD_LS_MessageBox) == 3137);

struct CMD_LS_MessageBoxEx {
    CMD_LS_MessageBox MessageBox;
    // Follows the full array of ten, so it lies at offset 3137 even when fewer buttons are used.
    WORD wCountdown;
};
static_assert(sizeof(CMD_LS_MessageBoxEx) == 3139);

struct CMD_LS_SysQuestionHead {
    // The same two keys open the message box and both answer records, at the same offsets, so an
    // answer can name what it replies to.
    DWORD dwKey1;
    DWORD dwKey2;
};
static_assert(sizeof(CMD_LS_SysQuestionHead) == 8);

struct CMD_LS_SysAnswer {
    DWORD dwKey1;
    DWORD dwKey2;
    BYTE cbAnswer;
};
static_assert(sizeof(CMD_LS_SysAnswer) == 9);

struct CMD_LS_MsgBoxAnswer {
    DWORD dwKey1;
    DWORD dwKey2;
    BYTE cbButton;
};
static_assert(sizeof(CMD_LS_MsgBoxAnswer) == 9);

// ---- Update notice (main 201) and report (main 202) ----

// Followed by the three texts of the given lengths.
struct CMD_LS_UpdateNoticeHead {
    BYTE cbAsk;
    BYTE cbType;
    BYTE cbFlag;
    // The lengths also locate the texts: with 10, 20 and 5 they start at 9, 19 and 39, and the
    // message ends at 44. The sum has to be checked against the bytes received before a text is
    // read.
    WORD wLength1;
    WORD wLength2;
    WORD wLength3;
};
static_assert(sizeof(CMD_LS_UpdateNoticeHead) == 9);

struct CMD_LS_ReportModule {
    DWORD dwValue1;
    DWORD dwValue2;
};
static_assert(sizeof(CMD_LS_ReportModule) == 8);

#pragma pack(pop)
