/*
 * Each callback counts itself under a fixed name through Note, and some then copy part of their
 * arguments into public members. A test feeds the code that calls the sink, then asks Count how
 * often something arrived and reads the members for what it carried. Plain members hold the latest
 * call's value, the two maps keyed by an id or sub-command hold the latest value for each key, and
 * the relayed data and answers pile up in order of arrival. Nothing is reset between steps, so a
 * test with several steps has to compare counts or start with a new sink.
 */
#pragma once
// A room's sink for the dispatcher tests and the loopback road: it keeps what it was handed, by
// name, and the decoded records the tests look into.

#include "lobby/room/RoomReplySink.h"
#include "lobby/room/UserItem.h"

#include <map>
#include <string>
#include <vector>

namespace test::room {

class CRecordingRoomSink : public IRoomReplySink {
public:
    // A name that never came gives 0 and adds no entry to the map. A misspelled name also gives 0,
    // so a test expecting 0 should be sure of its spelling.
    int Count(const std::string& name) const {
        const auto found = m_Calls.find(name);
        return found != m_Calls.end() ? found->second : 0;
    }

    void OnLogonSuccess() override { Note("logon-success"); }
    void OnLogonFinish(WORD) override { Note("logon-finish"); }
    void OnRoomInfo(const CMD_GR_RoomInfo& info) override {
        Note("room-info");
        m_RoomInfo = info;
    }
    void OnScoreColumns(const std::vector<CMD_GR_ScoreColumn>& columns) override {
        Note("score-columns");
        // Only the number of columns is kept, not their contents.
        m_nScoreColumns = static_cast<int>(columns.size());
    }
    void OnListColumns(const std::vector<CMD_GR_ListColumn>&) override { Note("list-columns"); }
    void OnColumnCaptions(const std::vector<CMD_GR_ColumnCaption>&) override { Note("captions"); }
    void OnRoomMode(const CMD_GR_RoomMode&) override { Note("room-mode"); }
    void OnRoomFlag(BYTE sub, BYTE value) override {
        Note("room-flag");
        // Two values for the same sub-command leave just the later one, while the count under
        // "room-flag" covers all sub-commands together.
        m_RoomFlags[sub] = value;
    }
    void OnUserEnter(CUserItem&) override { Note("user-enter"); }
    void OnUserLeave(CUserItem& user, WORD oldTable, BYTE, BYTE) override {
        Note("user-leave");
        // The name is copied into a string, so it can still be read after the user's item is gone.
        m_strLeft = user.m_szName;
        m_wLeftTable = oldTable;
    }
    void OnUserStatus(CUserItem&, WORD oldTable, BYTE, BYTE oldStatus) override {
        Note("user-status");
        // The table and status from before the change are kept; the new ones have to be read from
        // the user himself.
        m_wOldTable = oldTable;
        m_cbOldStatus = oldStatus;
    }
    void OnUserScore(CUserItem&, const std::vector<BYTE>&) override { Note("user-score"); }
    // The sub-command becomes part of the name: 76 counts as "user-changed-76". A BYTE passed to
    // to_string gives digits, not a character.
    void OnUserChanged(CUserItem&, BYTE sub) override { Note("user-changed-" + std::to_string(sub)); }
    void OnOwnWealth(const CMD_GR_UserWealth&) override { Note("own-wealth"); }
    void OnInvite(CUserItem&) override { Note("invite"); }
    void OnFindUserResult(const tagFindUserResult& r) override {
        Note("find-result");
        m_FindResult = r;
    }
    void OnBankRecord(BYTE, const void*, WORD) override { Note("bank-record"); }
    void OnBankBalance(LONG) override { Note("bank-balance"); }
    void OnSeatProposal(const CMD_GR_SeatProposal&) override { Note("seat-proposal"); }
    void OnVoipInvite(const CMD_GR_VoipInvite&) override { Note("voip-invite"); }
    // The sender follows a space here, not a hyphen: sender 30003 counts as "voip-cancel 30003".
    void OnVoipCancel(DWORD sender) override { Note("voip-cancel " + std::to_string(sender)); }
    void OnVoipAnswer(const CMD_GR_VoipAnswer&) override { Note("voip-answer"); }
    void OnVoipReady(const CMD_GR_VoipReady&) override { Note("voip-ready"); }
    void OnVoipHangUp(const CMD_GR_VoipHangUp&) override { Note("voip-hangup"); }
    // The name tells whether a key came with the code. The stored key alone cannot, since it is 0
    // both for a missing key and for a key of 0.
    void OnVerifyCode(const CMD_GR_VerifyCode&, const DWORD* key) override {
        Note(key != nullptr ? "verify-code2" : "verify-code");
        m_dwVerifyKey = key != nullptr ? *key : 0;
    }
    void OnMailNotice(LONG) override { Note("mail-notice"); }
    void OnMailItem(const tagMailInfo&) override { Note("mail-item"); }
    void OnMailResult(const tagMailResult&) override { Note("mail-result"); }
    void OnMissionTip(const void*, WORD) override { Note("mission-tip"); }
    void OnTableStatus(const CMD_GR_TableStatus& s) override {
        Note("table-status");
        // Keyed by table, so a test can look up one table after many updates; reading a table that
        // never came through operator[] would add it with 0.
        m_TableStatus[s.wTableID] = s.cbStatus;
    }
    void OnMobileMessage(LONG) override { Note("mobile-message"); }
    void OnPlaceholderUsers(const CMD_GR_PlaceholderUsers&) override { Note("placeholders"); }
    void OnGoldTable(const CMD_GR_GoldTable&) override { Note("gold-table"); }
    void OnTableRecord(BYTE, const void*, WORD) override { Note("table-record"); }
    void OnPropEffect(const CMD_GR_PropEffectHead&, const void*, WORD) override { Note("prop-effect"); }
    void OnPropCheck(DWORD) override { Note("prop-check"); }
    void OnPropList(const tagPropList&) override { Note("prop-list"); }
    void OnPropLevel(BYTE) override { Note("prop-level"); }
    void OnPropAvatar(BYTE, const tagPropAvatarRecord& r, CUserItem&, CUserItem&) override {
        Note("prop-avatar");
        m_PropAvatar = r;
    }
    void OnPropQuestion(const CMD_GR_PropQuestion&) override { Note("prop-question"); }
    void OnPropService(const CMD_GR_PropService&) override { Note("prop-service"); }
    void OnFrameDialog(const void*, WORD) override { Note("frame-dialog"); }
    void OnFrameCloseText(const void*, WORD) override { Note("frame-close-text"); }
    void OnSysMessage(const tagSysMessage& m) override {
        Note("sys-message");
        m_strText = m.strText;
    }
    void OnActionBox(const tagActionBox& b) override {
        Note("action-box");
        m_nEntries = static_cast<int>(b.Entries.size());
        // The list is emptied first, so it holds the addresses of the latest box alone and its
        // length matches m_nEntries.
        m_ActionEntries.clear();
        for (const auto& entry : b.Entries) {
            m_ActionEntries.push_back(entry.strAddress);
        }
    }
    void OnTimedMessage(const tagTimedMessage&) override { Note("timed-message"); }
    void OnSysWeb(const tagWebOpenInfo&) override { Note("sys-web"); }
    void OnSysDialog(const CMD_LS_SysDialog&) override { Note("sys-dialog"); }
    void OnSysQuestion(const tagSysQuestion&) override { Note("sys-question"); }
    void OnMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) override {
        // Boxes with and without the countdown are counted apart, but share the one button count.
        Note(withCountdown ? "room-msgbox" : "msgbox");
        m_cbButtons = box.MessageBox.cbButtonCount;
    }
    void OnUpdateNotice(const tagUpdateNotice& n) override {
        Note("update-notice");
        m_strText = n.strAddress;
    }
    void OnFrameRelay(BYTE command, const void* data, WORD size) override {
        Note("relay-" + std::to_string(command));
        // The bytes are copied, so a test can compare them after the caller's buffer is gone.
        // Every call adds one entry, an empty one when size is 0. The command is found only in the
        // counted name, so relays of different commands stand mixed in this list.
        m_Relayed.emplace_back(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    }
    // The user pointer is never followed, so a relay without a user is counted like the others.
    void OnOldUserRelay(BYTE type, CUserItem*, const void*, WORD) override {
        Note("old-user-" + std::to_string(type));
    }
    void OnSitResult(BYTE, DWORD code) override {
        Note("sit-result");
        m_dwSitCode = code;
    }
    void OnRoomChat(CUserItem& sender, CUserItem*, COLORREF, const std::string& text) override {
        Note("room-chat");
        // Sender and text are joined with a colon: "hi" from alice is kept as "alice:hi". The
        // receiver and the colour are dropped.
        m_strText = std::string(sender.m_szName) + ":" + text;
    }
    void OnNotice(BYTE type, const std::string& text) override {
        Note("notice-" + std::to_string(type));
        m_strText = text;
    }
    void OnAdminCheck(BOOL) override { Note("admin-check"); }
    void OnAdminText(CUserItem* user, const std::string& text) override {
        // The name shows whether a user came with the text; the text itself goes to the same
        // member either way.
        Note(user != nullptr ? "admin-user-text" : "admin-text");
        m_strText = text;
    }
    void OnOwnRights(DWORD) override { Note("own-rights"); }
    void OnNetCheckResult(WORD, DWORD) override { Note("net-result"); }
    void OnOwnDelay(CUserItem&) override { Note("own-delay"); }
    void OnFileTransfer(DWORD, DWORD, const void*, WORD) override { Note("file-transfer"); }
    void OnChatChannel(const void*, WORD) override { Note("chat-channel"); }
    void SendShortAnswer(BYTE command, const std::vector<BYTE>& payload) override {
        Note("answer-" + std::to_string(command));
        // Answers are kept in the order they were sent, payload only; the command is in the
        // counted name.
        m_Answers.push_back(payload);
    }

    std::map<std::string, int> m_Calls;
    CMD_GR_RoomInfo m_RoomInfo{};
    int m_nScoreColumns = 0;
    std::map<BYTE, BYTE> m_RoomFlags;
    std::string m_strLeft;
    WORD m_wLeftTable = 0;
    WORD m_wOldTable = 0;
    BYTE m_cbOldStatus = 0;
    tagFindUserResult m_FindResult;
    DWORD m_dwVerifyKey = 0;
    std::map<WORD, BYTE> m_TableStatus;
    tagPropAvatarRecord m_PropAvatar{};
    // Shared by system messages, update notices, room chat, notices and admin texts: each
    // overwrites it, so read it before the next of these arrives.
    std::string m_strText;
    int m_nEntries = 0;
    std::vector<std::string> m_ActionEntries;
    BYTE m_cbButtons = 0;
    std::vector<std::vector<BYTE>> m_Relayed;
    std::vector<std::vector<BYTE>> m_Answers;
    DWORD m_dwSitCode = 0;

protected:
    // A derived sink can override this to react to each call as it comes. It runs before the
    // callback stores its arguments, so the members still hold the previous call's values at that
    // moment. An override has to call this version too, or Count stays at 0.
    virtual void Note(const std::string& name) { ++m_Calls[name]; }
};

} // namespace test::room
