/*
 * Gives every room event an empty handler, so that code which reports to an IRoomReplySink can run
 * with no window, box or reply behind it. Control comes in through the interface and returns at
 * once, and no argument is read or kept. The class adds no state of its own, so the order of calls
 * does not matter and one object can serve repeated runs. Whatever a run changes in the users is
 * therefore the work of the caller, not of the sink.
 */
#pragma once
// A room sink that does nothing with any message: for measuring the dispatcher and the user model
// alone.

#include "lobby/room/RoomReplySink.h"

namespace test::room {

// The overrides must match the interface exactly: a changed signature there stops the build here.
// A new pure virtual function there needs an empty override here too, or the class can no longer
// be instantiated. Parameter names stay in comments where the type alone says too little, which
// also avoids warnings about unused parameters.
class CSilentRoomSink : public IRoomReplySink {
public:
    void OnLogonSuccess() override {}
    // The wait is ignored: no timer starts here.
    void OnLogonFinish(WORD /*waitMs*/) override {}
    void OnRoomInfo(const CMD_GR_RoomInfo&) override {}
    void OnScoreColumns(const std::vector<CMD_GR_ScoreColumn>&) override {}
    void OnListColumns(const std::vector<CMD_GR_ListColumn>&) override {}
    void OnColumnCaptions(const std::vector<CMD_GR_ColumnCaption>&) override {}
    void OnRoomMode(const CMD_GR_RoomMode&) override {}
    void OnRoomFlag(BYTE /*subCmdID*/, BYTE /*value*/) override {}
    void OnUserEnter(CUserItem&) override {}
    void OnOwnWealth(const CMD_GR_UserWealth&) override {}
    // The former seat and status come as separate arguments beside the user, and this sink drops
    // them all.
    void OnUserLeave(CUserItem& /*user*/, WORD /*oldTable*/, BYTE /*oldChair*/, BYTE /*oldStatus*/) override {
    }
    void OnUserStatus(CUserItem&, WORD /*oldTable*/, BYTE /*oldChair*/, BYTE /*oldStatus*/) override {}
    // The score bytes are not applied to the user here, so a run that needs the counters updated
    // can't rely on this sink for it.
    void OnUserScore(CUserItem&, const std::vector<BYTE>& /*score*/) override {}
    void OnUserChanged(CUserItem&, BYTE /*subCmdID*/) override {}
    void OnInvite(CUserItem& /*inviter*/) override {}
    void OnFindUserResult(const tagFindUserResult&) override {}
    // The data is an untyped pointer with its size. Nothing is read through it, so a short or
    // empty block needs no check here, and the same holds for the other handlers of this shape.
    void OnBankRecord(BYTE /*subCmdID*/, const void* /*data*/, WORD /*size*/) override {}
    void OnBankBalance(LONG /*coins*/) override {}
    void OnSeatProposal(const CMD_GR_SeatProposal&) override {}
    void OnVoipInvite(const CMD_GR_VoipInvite&) override {}
    void OnVoipCancel(DWORD) override {}
    void OnVoipAnswer(const CMD_GR_VoipAnswer&) override {}
    void OnVoipReady(const CMD_GR_VoipReady&) override {}
    void OnVoipHangUp(const CMD_GR_VoipHangUp&) override {}
    void OnVerifyCode(const CMD_GR_VerifyCode&, const DWORD* /*key*/) override {}
    void OnMailNotice(LONG /*count*/) override {}
    void OnMailItem(const tagMailInfo&) override {}
    void OnMailResult(const tagMailResult&) override {}
    void OnMissionTip(const void* /*data*/, WORD /*size*/) override {}
    void OnTableStatus(const CMD_GR_TableStatus&) override {}
    void OnMobileMessage(LONG /*messageID*/) override {}
    void OnPlaceholderUsers(const CMD_GR_PlaceholderUsers&) override {}
    void OnGoldTable(const CMD_GR_GoldTable&) override {}
    void OnTableRecord(BYTE /*subCmdID*/, const void* /*data*/, WORD /*size*/) override {}
    void OnPropEffect(const CMD_GR_PropEffectHead&, const void* /*data*/, WORD /*size*/) override {}
    void OnPropCheck(DWORD /*propID*/) override {}
    void OnPropList(const tagPropList&) override {}
    void OnPropLevel(BYTE) override {}
    void OnPropAvatar(BYTE /*subCmdID*/, const tagPropAvatarRecord&, CUserItem& /*source*/,
                      CUserItem& /*target*/) override {}
    void OnPropQuestion(const CMD_GR_PropQuestion&) override {}
    void OnPropService(const CMD_GR_PropService&) override {}
    void OnFrameDialog(const void* /*data*/, WORD /*size*/) override {}
    void OnFrameCloseText(const void* /*data*/, WORD /*size*/) override {}
    void OnSysMessage(const tagSysMessage&) override {}
    void OnActionBox(const tagActionBox&) override {}
    void OnTimedMessage(const tagTimedMessage&) override {}
    void OnSysWeb(const tagWebOpenInfo&) override {}
    void OnSysDialog(const CMD_LS_SysDialog&) override {}
    void OnSysQuestion(const tagSysQuestion&) override {}
    // No box opens, so a run never stops in a modal loop waiting for an answer.
    void OnMessageBox(const CMD_LS_MessageBoxEx&, bool /*withCountdown*/) override {}
    void OnUpdateNotice(const tagUpdateNotice&) override {}
    void OnFrameRelay(BYTE /*command*/, const void* /*data*/, WORD /*size*/) override {}
    void OnOldUserRelay(BYTE /*type*/, CUserItem* /*user*/, const void* /*data*/, WORD /*size*/) override {}
    void OnSitResult(BYTE /*type*/, DWORD /*code*/) override {}
    // The sender is a reference but the addressee a pointer, so the signature leaves room for a
    // line without an addressee.
    void OnRoomChat(CUserItem& /*sender*/, CUserItem* /*addressee*/, COLORREF, const std::string&) override {}
    void OnNotice(BYTE /*type*/, const std::string& /*text*/) override {}
    void OnAdminCheck(BOOL /*failed*/) override {}
    void OnAdminText(CUserItem* /*user*/, const std::string& /*text*/) override {}
    void OnOwnRights(DWORD) override {}
    void OnNetCheckResult(WORD /*userIndex*/, DWORD /*delay*/) override {}
    void OnOwnDelay(CUserItem&) override {}
    void OnFileTransfer(DWORD, DWORD, const void* /*data*/, WORD /*size*/) override {}
    void OnChatChannel(const void* /*data*/, WORD /*size*/) override {}
    // The payload is discarded, so no answer goes out through this sink. A test that waits for the
    // other side to react to one needs a different sink.
    void SendShortAnswer(BYTE /*command*/, const std::vector<BYTE>& /*payload*/) override {}
};

} // namespace test::room
