#pragma once
// What the room's dispatcher hands on, decoded and checked, after it has applied a record's effect
// on the user model. Every operation does nothing by default, so that an owner takes only what it
// handles. Users are the manager's stored records, valid for the call.

#include "lobby/logon/LogonCodec.h"
#include "lobby/room/RoomCodec.h"
#include "platform/base/Types.h"

#include <string>
#include <vector>

class IRoomReplySink {
public:
    // ---- Main 150 ----
    virtual void OnLogonSuccess() {}
    virtual void OnLogonFinish(WORD /*waitMs*/) {}

    // ---- Main 151 (the columns and captions are in the user manager already) ----
    virtual void OnRoomInfo(const CMD_GR_RoomInfo&) {}
    virtual void OnScoreColumns(const std::vector<CMD_GR_ScoreColumn>&) {}
    virtual void OnListColumns(const std::vector<CMD_GR_ListColumn>&) {}
    virtual void OnColumnCaptions(const std::vector<CMD_GR_ColumnCaption>&) {}
    virtual void OnRoomMode(const CMD_GR_RoomMode&) {}
    // GR_SUB_BANK_FLAG, GR_SUB_SEAT_BY_SERVER or GR_SUB_PASSWORD_MODE and its byte.
    virtual void OnRoomFlag(BYTE /*subCmdID*/, BYTE /*value*/) {}

    // ---- Main 152 ----
    // The user was stored (a user already held was overwritten in place).
    virtual void OnUserEnter(CUserItem&) {}
    // Before the user leaves the manager; his table, chair and status are already cleared.
    virtual void OnUserLeave(CUserItem& /*user*/, WORD /*oldTable*/, BYTE /*oldChair*/) {}
    // The new status, table, chair and delay are stored; the old ones are given.
    virtual void OnUserStatus(CUserItem&, WORD /*oldTable*/, BYTE /*oldChair*/, BYTE /*oldStatus*/) {}
    // The score changed; the bytes as received.
    virtual void OnUserScore(CUserItem&, const std::vector<BYTE>& /*score*/) {}
    // A user's other values changed: by sub id (GR_SUB_USER_MEMBER, _FACE, _WEALTH, _EXTRA1..3).
    virtual void OnUserChanged(CUserItem&, BYTE /*subCmdID*/) {}
    virtual void OnInvite(CUserItem& /*inviter*/) {}
    virtual void OnFindUserResult(const tagFindUserResult&) {}
    // GR_SUB_TRANSFER_RESULT, _SAFEBOX_RESULT, _SAFEBOX_GUARD: the record for the coin windows.
    virtual void OnBankRecord(BYTE /*subCmdID*/, const void* /*data*/, WORD /*size*/) {}
    virtual void OnBankBalance(LONG /*coins*/) {}
    virtual void OnSeatProposal(const CMD_GR_SeatProposal&) {}
    virtual void OnVoipInvite(const CMD_GR_VoipInvite&) {}
    virtual void OnVoipCancel() {}
    virtual void OnVoipAnswer(const CMD_GR_VoipAnswer&) {}
    virtual void OnVoipReady(const CMD_GR_VoipReady&) {}
    virtual void OnVoipHangUp(const CMD_GR_VoipHangUp&) {}
    // GR_SUB_VERIFY_CODE (no key) or GR_SUB_VERIFY_CODE2 (with the key its reply copies).
    virtual void OnVerifyCode(const CMD_GR_VerifyCode&, const DWORD* /*key*/) {}
    virtual void OnMailNotice(LONG /*count*/) {}
    virtual void OnMailItem(const tagMailInfo&) {}
    virtual void OnMailResult(const tagMailResult&) {}
    virtual void OnMissionTip(const void* /*data*/, WORD /*size*/) {}

    // ---- Main 153 ----
    virtual void OnTableStatus(const CMD_GR_TableStatus&) {}
    virtual void OnMobileMessage(LONG /*messageID*/) {}
    virtual void OnPlaceholderUsers(const CMD_GR_PlaceholderUsers&) {}
    virtual void OnGoldTable(const CMD_GR_GoldTable&) {}
    // GR_SUB_MSG_BOARD, _BLESSING_TABLE, _MATCH_TABLE: the record for the table view.
    virtual void OnTableRecord(BYTE /*subCmdID*/, const void* /*data*/, WORD /*size*/) {}

    // ---- Main 154 ----
    virtual void OnPropEffect(const CMD_GR_PropEffectHead&, const void* /*data*/, WORD /*size*/) {}
    virtual void OnPropCheck(DWORD /*propID*/) {}
    virtual void OnPropList(const tagPropList&) {}
    virtual void OnPropLevel(BYTE) {}
    // GR_SUB_PROP_AVATAR or _ANIMATION with both users in the room.
    virtual void OnPropAvatar(BYTE /*subCmdID*/, const tagPropAvatarRecord&, CUserItem& /*source*/,
                              CUserItem& /*target*/) {}
    virtual void OnPropQuestion(const CMD_GR_PropQuestion&) {}
    virtual void OnPropService(const CMD_GR_PropService&) {}

    // ---- Main 155: relayed unchanged ----
    virtual void OnFrameDialog(const void* /*data*/, WORD /*size*/) {}
    virtual void OnFrameCloseText(const void* /*data*/, WORD /*size*/) {}

    // ---- Mains 200 and 201: every address in them is an http or https address, or empty ----
    virtual void OnSysMessage(const tagSysMessage&) {}
    virtual void OnActionBox(const tagActionBox&) {}
    virtual void OnTimedMessage(const tagTimedMessage&) {}
    virtual void OnSysWeb(const tagWebOpenInfo&) {}
    virtual void OnSysDialog(const CMD_LS_SysDialog&) {}
    virtual void OnSysQuestion(const tagSysQuestion&) {}
    // LS_SUB_ROOM_MSGBOX_EX (with the countdown) and LS_SUB_MSGBOX; the record as sent.
    virtual void OnMessageBox(const CMD_LS_MessageBoxEx&, bool /*withCountdown*/) {}
    virtual void OnUpdateNotice(const tagUpdateNotice&) {}

    // ---- The older family ----
    // GR_OLD_GAME_DATA, _TABLE_CHAT, _MSG8, _GAME_DATA_TO_USERS, _FRAME_CHANNEL: for the frame, whole.
    virtual void OnFrameRelay(BYTE /*command*/, const void* /*data*/, WORD /*size*/) {}
    // GR_OLD_USER types relayed to the frame: 12 (two bytes), 15 (score of a user, from offset 3) and
    // 19 (the seat refusal, from offset 1).
    virtual void OnOldUserRelay(BYTE /*type*/, CUserItem* /*user*/, const void* /*data*/, WORD /*size*/) {}
    virtual void OnSitResult(BYTE /*type*/, DWORD /*code*/) {}
    // A room chat line from a user in the room; the addressee null for everybody.
    virtual void OnRoomChat(CUserItem& /*sender*/, CUserItem* /*addressee*/, COLORREF, const std::string&) {}
    virtual void OnNotice(BYTE /*type*/, const std::string& /*text*/) {}
    virtual void OnAdminCheck(BOOL /*failed*/) {}
    // GR_ADMIN_SYSTEM_TEXT, or GR_ADMIN_USER_TEXT with its user.
    virtual void OnAdminText(CUserItem* /*user*/, const std::string& /*text*/) {}
    virtual void OnOwnRights(DWORD) {}
    virtual void OnNetCheckResult(WORD /*userIndex*/, DWORD /*delay*/) {}
    // The own user's delay was set from the echoed probe.
    virtual void OnOwnDelay(CUserItem&) {}
    virtual void OnFileTransfer(DWORD, DWORD, const void* /*data*/, WORD /*size*/) {}
    virtual void OnChatChannel(const void* /*data*/, WORD /*size*/) {}
    // A short packet the room answers at once (echo, ping).
    virtual void SendShortAnswer(BYTE /*command*/, const std::vector<BYTE>& /*payload*/) {}

protected:
    ~IRoomReplySink() = default;
};
