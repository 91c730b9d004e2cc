// The dispatcher's messages, each to the part that owns its effect or to the room.

#include "lobby/room/RoomReplyBridge.h"

#include "lobby/room/RoomFormView.h"

// The logon messages concern the room as a whole, so they go to the room object and not to one of
// its parts.
void CRoomReplyBridge::OnLogonSuccess() {
    m_Room.OnLogonSuccess();
}

void CRoomReplyBridge::OnLogonFinish(WORD waitMs) {
    m_Room.OnLogonFinish(waitMs);
}

void CRoomReplyBridge::OnRoomInfo(const CMD_GR_RoomInfo& info) {
    m_Room.OnRoomInfo(info);
}

// Of the column and caption messages, this is the one with work to do in a room; the header leaves
// the score columns and the captions as empty bodies.
void CRoomReplyBridge::OnListColumns(const std::vector<CMD_GR_ListColumn>& columns) {
    m_Room.OnListColumns(columns);
}

void CRoomReplyBridge::OnRoomMode(const CMD_GR_RoomMode& mode) {
    m_Room.OnRoomMode(mode);
}

// The value means nothing without its sub id, because three different flags arrive through this
// one slot. Both must go on together.
void CRoomReplyBridge::OnRoomFlag(BYTE subCmdID, BYTE value) {
    m_Room.OnRoomFlag(subCmdID, value);
}

void CRoomReplyBridge::OnUserEnter(CUserItem& user) {
    m_Room.OnUserEnter(user);
}

// The user's own table, chair and status are already cleared at this point, so the old values are
// the one way to learn which seat he left. The chair and the status are both BYTE: swapping them
// would still compile.
void CRoomReplyBridge::OnUserLeave(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus) {
    m_Room.OnUserLeave(user, oldTable, oldChair, oldStatus);
}

void CRoomReplyBridge::OnUserStatus(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus) {
    m_Room.OnUserStatus(user, oldTable, oldChair, oldStatus);
}

void CRoomReplyBridge::OnUserScore(CUserItem& user, const std::vector<BYTE>& score) {
    m_Room.OnUserScore(user, score);
}

// The user already holds the new values, so just the sub id travels with him, to say which group
// of values to read again.
void CRoomReplyBridge::OnUserChanged(CUserItem& user, BYTE subCmdID) {
    m_Room.OnUserChanged(user, subCmdID);
}

void CRoomReplyBridge::OnOwnWealth(const CMD_GR_UserWealth& wealth) {
    m_Room.OnOwnWealth(wealth);
}

void CRoomReplyBridge::OnInvite(CUserItem& inviter) {
    m_Room.OnInvite(inviter);
}

void CRoomReplyBridge::OnFindUserResult(const tagFindUserResult& result) {
    m_Room.OnFindUserResult(result);
}

// The record is passed as a bare pointer and a size, and no copy is made here. The two must stay
// together, since the receiver has no other way to know where the record ends.
void CRoomReplyBridge::OnBankRecord(BYTE subCmdID, const void* data, WORD size) {
    m_Room.m_Services.OnBankRecord(subCmdID, data, size);
}

// The balance goes to the same part as the bank records, so one place sees both.
void CRoomReplyBridge::OnBankBalance(LONG coins) {
    m_Room.m_Services.OnBankBalance(coins);
}

void CRoomReplyBridge::OnSeatProposal(const CMD_GR_SeatProposal& proposal) {
    m_Room.m_Tables.OnSeatProposal(proposal);
}

void CRoomReplyBridge::OnVoipInvite(const CMD_GR_VoipInvite& invite) {
    m_Room.m_Voip.OnVoipInvite(invite);
}

void CRoomReplyBridge::OnVoipCancel(DWORD sender) {
    m_Room.m_Voip.OnVoipCancel(sender);
}

void CRoomReplyBridge::OnVoipAnswer(const CMD_GR_VoipAnswer& answer) {
    m_Room.m_Voip.OnVoipAnswer(answer);
}

void CRoomReplyBridge::OnVoipReady(const CMD_GR_VoipReady& ready) {
    m_Room.m_Voip.OnVoipReady(ready);
}

void CRoomReplyBridge::OnVoipHangUp(const CMD_GR_VoipHangUp& hangUp) {
    m_Room.m_Voip.OnVoipHangUp(hangUp);
}

// The key is null for the plain verify code. The null is passed on unchecked, so the receiver has
// to test the pointer before it reads through it.
void CRoomReplyBridge::OnVerifyCode(const CMD_GR_VerifyCode& code, const DWORD* key) {
    m_Room.m_SystemMessages.OnVerifyCode(code, key);
}

// The notice carries a bare count and goes to the boxes, while the mail items and results below go
// to the mail part.
void CRoomReplyBridge::OnMailNotice(LONG count) {
    m_Room.m_Boxes.OnMailNotice(count);
}

void CRoomReplyBridge::OnMailItem(const tagMailInfo& mail) {
    m_Room.m_Mail.OnMailItem(mail);
}

void CRoomReplyBridge::OnMailResult(const tagMailResult& result) {
    m_Room.m_Mail.OnMailResult(result);
}

void CRoomReplyBridge::OnMissionTip(const void* data, WORD size) {
    m_Room.OnMissionTip(data, size);
}

void CRoomReplyBridge::OnTableStatus(const CMD_GR_TableStatus& status) {
    m_Room.m_Tables.OnTableStatus(status);
}

void CRoomReplyBridge::OnMobileMessage(LONG messageID) {
    m_Room.OnMobileMessage(messageID);
}

void CRoomReplyBridge::OnPlaceholderUsers(const CMD_GR_PlaceholderUsers& placeholders) {
    m_Room.m_Tables.OnPlaceholderUsers(placeholders);
}

void CRoomReplyBridge::OnGoldTable(const CMD_GR_GoldTable& gold) {
    m_Room.m_Tables.OnGoldTable(gold);
}

// Two parts need the same record. The tables get it first, then the frame link, and both read the
// same const buffer, so neither call changes what the other sees.
void CRoomReplyBridge::OnTableRecord(BYTE subCmdID, const void* data, WORD size) {
    m_Room.m_Tables.OnTableRecord(subCmdID, data, size);
    m_Room.m_FrameLink.OnTableRecord(subCmdID, data, size);
}

void CRoomReplyBridge::OnPropEffect(const CMD_GR_PropEffectHead& head, const void* data, WORD size) {
    m_Room.m_Props.OnPropEffect(head, data, size);
}

void CRoomReplyBridge::OnPropCheck(DWORD propID) {
    m_Room.m_Props.OnPropCheck(propID);
}

// Handed to two parts like the table record: the props first, then the link to the frame. Dropping
// either call leaves that part without the new list.
void CRoomReplyBridge::OnPropList(const tagPropList& list) {
    m_Room.m_Props.OnPropList(list);
    m_Room.m_FrameLink.OnPropList(list);
}

void CRoomReplyBridge::OnPropLevel(BYTE level) {
    m_Room.m_Props.OnPropLevel(level);
}

// Unlike the other prop messages this one goes to the frame link alone. Source and target have the
// same type, so a swapped order would compile and reverse the direction of the effect.
void CRoomReplyBridge::OnPropAvatar(BYTE subCmdID, const tagPropAvatarRecord& record, CUserItem& source,
                                    CUserItem& target) {
    m_Room.m_FrameLink.OnPropAvatar(subCmdID, record, source, target);
}

void CRoomReplyBridge::OnPropQuestion(const CMD_GR_PropQuestion& question) {
    m_Room.m_Boxes.OnPropQuestion(question);
}

void CRoomReplyBridge::OnPropService(const CMD_GR_PropService& service) {
    m_Room.m_Props.OnPropService(service);
}

// The dialog goes to the boxes, but the close text below goes to the frame link, although both
// arrive under the same main command.
void CRoomReplyBridge::OnFrameDialog(const void* data, WORD size) {
    m_Room.m_Boxes.OnFrameDialog(data, size);
}

void CRoomReplyBridge::OnFrameCloseText(const void* data, WORD size) {
    m_Room.m_FrameLink.OnFrameCloseText(data, size);
}

void CRoomReplyBridge::OnSysMessage(const tagSysMessage& message) {
    m_Room.m_SystemMessages.OnSysMessage(message);
}

void CRoomReplyBridge::OnActionBox(const tagActionBox& box) {
    m_Room.m_SystemMessages.OnActionBox(box);
}

void CRoomReplyBridge::OnTimedMessage(const tagTimedMessage& message) {
    m_Room.m_SystemMessages.OnTimedMessage(message);
}

void CRoomReplyBridge::OnSysWeb(const tagWebOpenInfo& page) {
    m_Room.m_PlugIns.OnSysWeb(page);
}

void CRoomReplyBridge::OnSysDialog(const CMD_LS_SysDialog& dialog) {
    m_Room.m_Boxes.OnSysDialog(dialog);
}

void CRoomReplyBridge::OnSysQuestion(const tagSysQuestion& question) {
    m_Room.m_SystemMessages.OnSysQuestion(question);
}

// One slot serves two sub ids with the same record; the flag is all that tells them apart
// afterwards.
void CRoomReplyBridge::OnMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) {
    m_Room.m_Boxes.OnMessageBox(box, withCountdown);
}

void CRoomReplyBridge::OnUpdateNotice(const tagUpdateNotice& notice) {
    m_Room.m_SystemMessages.OnUpdateNotice(notice);
}

void CRoomReplyBridge::OnFrameRelay(BYTE command, const void* data, WORD size) {
    m_Room.m_FrameLink.OnFrameRelay(command, data, size);
}

// The user is a pointer here and not a reference, so the type allows null; it is handed on without
// a test.
void CRoomReplyBridge::OnOldUserRelay(BYTE type, CUserItem* user, const void* data, WORD size) {
    m_Room.m_FrameLink.OnOldUserRelay(type, user, data, size);
}

// The type has to go along with the code, because it says whether the code answers a request to
// sit or one to look on, and the two have different refusal texts.
void CRoomReplyBridge::OnSitResult(BYTE type, DWORD code) {
    m_Room.m_Tables.OnSitResult(type, code);
}

// A null addressee is a valid value and means a line to everybody, so it must not be filtered out
// here.
void CRoomReplyBridge::OnRoomChat(CUserItem& sender, CUserItem* addressee, COLORREF colour,
                                  const std::string& text) {
    m_Room.m_ChatLines.OnRoomChat(sender, addressee, colour, text);
}

void CRoomReplyBridge::OnNotice(BYTE type, const std::string& text) {
    m_Room.m_ChatLines.OnNotice(type, text);
}

// TRUE stands for a failed check. The value goes on as it is; inverting it would turn a refusal
// into a success.
void CRoomReplyBridge::OnAdminCheck(BOOL failed) {
    m_Room.m_ChatLines.OnAdminCheck(failed);
}

void CRoomReplyBridge::OnAdminText(CUserItem* user, const std::string& text) {
    m_Room.m_ChatLines.OnAdminText(user, text);
}

void CRoomReplyBridge::OnOwnRights(DWORD value) {
    m_Room.OnOwnRights(value);
}

void CRoomReplyBridge::OnNetCheckResult(WORD userIndex, DWORD delay) {
    m_Room.m_FrameLink.OnNetCheckResult(userIndex, delay);
}

void CRoomReplyBridge::OnOwnDelay(CUserItem& own) {
    m_Room.OnOwnDelay(own);
}

// The two DWORDs have the same type and no names that tell them apart, so their order is the whole
// contract with the receiver.
void CRoomReplyBridge::OnFileTransfer(DWORD first, DWORD second, const void* data, WORD size) {
    m_Room.m_PlugIns.OnFileTransfer(first, second, data, size);
}

void CRoomReplyBridge::OnChatChannel(const void* data, WORD size) {
    m_Room.m_Chat.OnChatChannel(data, size);
}

// Goes to the room's link and not to a handler. The size is narrowed to 16 bits, so a payload must
// stay within 65535 bytes: 65536 would be sent as 0. An empty payload gives size 0, and its data
// pointer may then be null.
void CRoomReplyBridge::SendShortAnswer(BYTE command, const std::vector<BYTE>& payload) {
    m_Room.m_Link.SendShort(command, payload.data(), static_cast<WORD>(payload.size()));
}
