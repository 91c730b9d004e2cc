/*
 * Takes each message of the dispatcher and passes it straight on to the room or to one of its
 * parts, such as the tables, the props, the boxes or the frame link. The class keeps no state
 * besides the reference to the room, so the order of effects is the order in which the dispatcher
 * calls. Arguments are neither checked nor copied: references and buffers reach the receiver as
 * they came and must not be kept beyond the call. Two messages, the table record and the prop
 * list, go to two parts in turn.
 */
#pragma once
// What the room's dispatcher hands on (IRoomReplySink): a small object the room owns, which hands
// each message to the part that owns its effect, or to the room.

#include "lobby/room/RoomReplySink.h"

// A forward declaration is enough because the class holds just a reference. The .cpp includes the
// full room header, since it reaches into the room's members there.
class CRoomFormView;

// The interface has a protected destructor that is not virtual, so a bridge cannot be deleted
// through an IRoomReplySink pointer; its owner destroys it as a CRoomReplyBridge. With final, no
// further class can derive from it and bring that question back.
class CRoomReplyBridge final : public IRoomReplySink {
public:
    // Binds the reference and does not use the room, so the bridge can be built while the room
    // itself is still under construction.
    explicit CRoomReplyBridge(CRoomFormView& room) : m_Room(room) {}

    void OnLogonSuccess() override;
    void OnLogonFinish(WORD waitMs) override;
    void OnRoomInfo(const CMD_GR_RoomInfo& info) override;
    // The score columns and the captions are in the user manager already: no effect in a room.
    void OnScoreColumns(const std::vector<CMD_GR_ScoreColumn>&) override {}
    void OnListColumns(const std::vector<CMD_GR_ListColumn>& columns) override;
    // The empty body is deliberate: the slot is pure in the interface, so leaving the override out
    // would make this class abstract and stop the build.
    void OnColumnCaptions(const std::vector<CMD_GR_ColumnCaption>&) override {}
    void OnRoomMode(const CMD_GR_RoomMode& mode) override;
    void OnRoomFlag(BYTE subCmdID, BYTE value) override;
    void OnUserEnter(CUserItem& user) override;
    void OnUserLeave(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus) override;
    void OnUserStatus(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus) override;
    void OnUserScore(CUserItem& user, const std::vector<BYTE>& score) override;
    void OnUserChanged(CUserItem& user, BYTE subCmdID) override;
    void OnOwnWealth(const CMD_GR_UserWealth& wealth) override;
    void OnInvite(CUserItem& inviter) override;
    void OnFindUserResult(const tagFindUserResult& result) override;
    void OnBankRecord(BYTE subCmdID, const void* data, WORD size) override;
    void OnBankBalance(LONG coins) override;
    void OnSeatProposal(const CMD_GR_SeatProposal& proposal) override;
    void OnVoipInvite(const CMD_GR_VoipInvite& invite) override;
    void OnVoipCancel(DWORD sender) override;
    void OnVoipAnswer(const CMD_GR_VoipAnswer& answer) override;
    void OnVoipReady(const CMD_GR_VoipReady& ready) override;
    void OnVoipHangUp(const CMD_GR_VoipHangUp& hangUp) override;
    void OnVerifyCode(const CMD_GR_VerifyCode& code, const DWORD* key) override;
    void OnMailNotice(LONG count) override;
    void OnMailItem(const tagMailInfo& mail) override;
    void OnMailResult(const tagMailResult& result) override;
    void OnMissionTip(const void* data, WORD size) override;
    void OnTableStatus(const CMD_GR_TableStatus& status) override;
    void OnMobileMessage(LONG messageID) override;
    void OnPlaceholderUsers(const CMD_GR_PlaceholderUsers& placeholders) override;
    void OnGoldTable(const CMD_GR_GoldTable& gold) override;
    void OnTableRecord(BYTE subCmdID, const void* data, WORD size) override;
    void OnPropEffect(const CMD_GR_PropEffectHead& head, const void* data, WORD size) override;
    void OnPropCheck(DWORD propID) override;
    void OnPropList(const tagPropList& list) override;
    void OnPropLevel(BYTE level) override;
    void OnPropAvatar(BYTE subCmdID, const tagPropAvatarRecord& record, CUserItem& source,
                      CUserItem& target) override;
    void OnPropQuestion(const CMD_GR_PropQuestion& question) override;
    void OnPropService(const CMD_GR_PropService& service) override;
    void OnFrameDialog(const void* data, WORD size) override;
    void OnFrameCloseText(const void* data, WORD size) override;
    void OnSysMessage(const tagSysMessage& message) override;
    void OnActionBox(const tagActionBox& box) override;
    void OnTimedMessage(const tagTimedMessage& message) override;
    void OnSysWeb(const tagWebOpenInfo& page) override;
    void OnSysDialog(const CMD_LS_SysDialog& dialog) override;
    void OnSysQuestion(const tagSysQuestion& question) override;
    void OnMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) override;
    void OnUpdateNotice(const tagUpdateNotice& notice) override;
    void OnFrameRelay(BYTE command, const void* data, WORD size) override;
    void OnOldUserRelay(BYTE type, CUserItem* user, const void* data, WORD size) override;
    void OnSitResult(BYTE type, DWORD code) override;
    void OnRoomChat(CUserItem& sender, CUserItem* addressee, COLORREF colour,
                    const std::string& text) override;
    void OnNotice(BYTE type, const std::string& text) override;
    void OnAdminCheck(BOOL failed) override;
    void OnAdminText(CUserItem* user, const std::string& text) override;
    void OnOwnRights(DWORD) override;
    void OnNetCheckResult(WORD userIndex, DWORD delay) override;
    void OnOwnDelay(CUserItem& own) override;
    void OnFileTransfer(DWORD first, DWORD second, const void* data, WORD size) override;
    void OnChatChannel(const void* data, WORD size) override;
    void SendShortAnswer(BYTE command, const std::vector<BYTE>& payload) override;

private:
    // Not owned. The room must outlive the bridge, and being a reference it cannot be null or be
    // pointed at another room later.
    CRoomFormView& m_Room;
};
