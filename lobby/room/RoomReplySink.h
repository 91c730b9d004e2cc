#pragma once
// What the room's dispatcher hands on, decoded and checked, after it has applied a record's effect
// on the user model. Every slot is pure: a sink names what it does with each message, also where
// that is nothing, so a message forgotten is a build error. Users are the manager's stored
// records, valid for the call.

#include "lobby/logon/LogonCodec.h"
#include "lobby/room/RoomCodec.h"
#include "platform/base/Types.h"

#include <string>
#include <vector>

class IRoomReplySink {
public:
    // ---- Main 150 ----
    virtual void OnLogonSuccess() = 0;
    virtual void OnLogonFinish(WORD /*waitMs*/) = 0;

    // ---- Main 151 (the columns and captions are in the user manager already) ----
    virtual void OnRoomInfo(const CMD_GR_RoomInfo&) = 0;
    virtual void OnScoreColumns(const std::vector<CMD_GR_ScoreColumn>&) = 0;
    virtual void OnListColumns(const std::vector<CMD_GR_ListColumn>&) = 0;
    virtual void OnColumnCaptions(const std::vector<CMD_GR_ColumnCaption>&) = 0;
    virtual void OnRoomMode(const CMD_GR_RoomMode&) = 0;
    // GR_SUB_BANK_FLAG, GR_SUB_SEAT_BY_SERVER or GR_SUB_PASSWORD_MODE and its byte.
    virtual void OnRoomFlag(BYTE /*subCmdID*/, BYTE /*value*/) = 0;

    // ---- Main 152 ----
    // The user was stored (a user already held was overwritten in place).
    virtual void OnUserEnter(CUserItem&) = 0;
    // Before the user leaves the manager; his table, chair and status are already cleared, the old
    // ones are given.
    virtual void OnUserLeave(CUserItem& /*user*/, WORD /*oldTable*/, BYTE /*oldChair*/,
                             BYTE /*oldStatus*/) = 0;
    // The new status, table, chair and delay are stored; the old ones are given.
    virtual void OnUserStatus(CUserItem&, WORD /*oldTable*/, BYTE /*oldChair*/, BYTE /*oldStatus*/) = 0;
    // The score changed; the bytes as received.
    virtual void OnUserScore(CUserItem&, const std::vector<BYTE>& /*score*/) = 0;
    // A user's other values changed: by sub id (GR_SUB_USER_MEMBER, _FACE, _WEALTH, _EXTRA1..3).
    virtual void OnUserChanged(CUserItem&, BYTE /*subCmdID*/) = 0;
    // The own user's growth values, before his OnUserChanged: the two the user model has no place for.
    virtual void OnOwnWealth(const CMD_GR_UserWealth&) = 0;
    virtual void OnInvite(CUserItem& /*inviter*/) = 0;
    virtual void OnFindUserResult(const tagFindUserResult&) = 0;
    // GR_SUB_TRANSFER_RESULT, _SAFEBOX_RESULT, _SAFEBOX_GUARD: the record for the coin windows.
    virtual void OnBankRecord(BYTE /*subCmdID*/, const void* /*data*/, WORD /*size*/) = 0;
    virtual void OnBankBalance(LONG /*coins*/) = 0;
    virtual void OnSeatProposal(const CMD_GR_SeatProposal&) = 0;
    virtual void OnVoipInvite(const CMD_GR_VoipInvite&) = 0;
    // The DWORD the cancel begins with: the user who cancelled.
    virtual void OnVoipCancel(DWORD sender) = 0;
    virtual void OnVoipAnswer(const CMD_GR_VoipAnswer&) = 0;
    virtual void OnVoipReady(const CMD_GR_VoipReady&) = 0;
    virtual void OnVoipHangUp(const CMD_GR_VoipHangUp&) = 0;
    // GR_SUB_VERIFY_CODE (no key) or GR_SUB_VERIFY_CODE2 (with the key its reply copies).
    virtual void OnVerifyCode(const CMD_GR_VerifyCode&, const DWORD* /*key*/) = 0;
    virtual void OnMailNotice(LONG /*count*/) = 0;
    virtual void OnMailItem(const tagMailInfo&) = 0;
    virtual void OnMailResult(const tagMailResult&) = 0;
    virtual void OnMissionTip(const void* /*data*/, WORD /*size*/) = 0;

    // ---- Main 153 ----
    virtual void OnTableStatus(const CMD_GR_TableStatus&) = 0;
    virtual void OnMobileMessage(LONG /*messageID*/) = 0;
    virtual void OnPlaceholderUsers(const CMD_GR_PlaceholderUsers&) = 0;
    virtual void OnGoldTable(const CMD_GR_GoldTable&) = 0;
    // GR_SUB_MSG_BOARD, _BLESSING_TABLE, _MATCH_TABLE: the record for the table view.
    virtual void OnTableRecord(BYTE /*subCmdID*/, const void* /*data*/, WORD /*size*/) = 0;

    // ---- Main 154 ----
    virtual void OnPropEffect(const CMD_GR_PropEffectHead&, const void* /*data*/, WORD /*size*/) = 0;
    virtual void OnPropCheck(DWORD /*propID*/) = 0;
    virtual void OnPropList(const tagPropList&) = 0;
    virtual void OnPropLevel(BYTE) = 0;
    // GR_SUB_PROP_AVATAR or _ANIMATION with both users in the room.
    virtual void OnPropAvatar(BYTE /*subCmdID*/, const tagPropAvatarRecord&, CUserItem& /*source*/,
                              CUserItem& /*target*/) = 0;
    virtual void OnPropQuestion(const CMD_GR_PropQuestion&) = 0;
    virtual void OnPropService(const CMD_GR_PropService&) = 0;

    // ---- Main 155: relayed unchanged ----
    virtual void OnFrameDialog(const void* /*data*/, WORD /*size*/) = 0;
    virtual void OnFrameCloseText(const void* /*data*/, WORD /*size*/) = 0;

    // ---- Mains 200 and 201: every address in them is an http or https address, or empty ----
    virtual void OnSysMessage(const tagSysMessage&) = 0;
    virtual void OnActionBox(const tagActionBox&) = 0;
    virtual void OnTimedMessage(const tagTimedMessage&) = 0;
    virtual void OnSysWeb(const tagWebOpenInfo&) = 0;
    virtual void OnSysDialog(const CMD_LS_SysDialog&) = 0;
    virtual void OnSysQuestion(const tagSysQuestion&) = 0;
    // LS_SUB_ROOM_MSGBOX_EX (with the countdown) and LS_SUB_MSGBOX; the record as sent.
    virtual void OnMessageBox(const CMD_LS_MessageBoxEx&, bool /*withCountdown*/) = 0;
    virtual void OnUpdateNotice(const tagUpdateNotice&) = 0;

    // ---- The older family ----
    // GR_OLD_GAME_DATA, _TABLE_CHAT, _MSG8, _GAME_DATA_TO_USERS, _FRAME_CHANNEL: for the frame, whole.
    virtual void OnFrameRelay(BYTE /*command*/, const void* /*data*/, WORD /*size*/) = 0;
    // GR_OLD_USER types relayed to the frame: 12 (two bytes), 15 (score of a user, from offset 3) and
    // 19 (the seat refusal, from offset 1).
    virtual void OnOldUserRelay(BYTE /*type*/, CUserItem* /*user*/, const void* /*data*/, WORD /*size*/) = 0;
    virtual void OnSitResult(BYTE /*type*/, DWORD /*code*/) = 0;
    // A room chat line from a user in the room; the addressee null for everybody.
    virtual void OnRoomChat(CUserItem& /*sender*/, CUserItem* /*addressee*/, COLORREF,
                            const std::string&) = 0;
    virtual void OnNotice(BYTE /*type*/, const std::string& /*text*/) = 0;
    virtual void OnAdminCheck(BOOL /*failed*/) = 0;
    // GR_ADMIN_SYSTEM_TEXT, or GR_ADMIN_USER_TEXT with its user.
    virtual void OnAdminText(CUserItem* /*user*/, const std::string& /*text*/) = 0;
    virtual void OnOwnRights(DWORD) = 0;
    virtual void OnNetCheckResult(WORD /*userIndex*/, DWORD /*delay*/) = 0;
    // The own user's delay was set from the echoed probe.
    virtual void OnOwnDelay(CUserItem&) = 0;
    virtual void OnFileTransfer(DWORD, DWORD, const void* /*data*/, WORD /*size*/) = 0;
    virtual void OnChatChannel(const void* /*data*/, WORD /*size*/) = 0;
    // A short packet the room answers at once (echo, ping).
    virtual void SendShortAnswer(BYTE /*command*/, const std::vector<BYTE>& /*payload*/) = 0;

protected:
    ~IRoomReplySink() = default;
};
