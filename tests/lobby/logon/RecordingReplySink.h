/*
 * Records what a decoder of log-on replies passes on, so a test can check both the order of the
 * replies and their contents. Each callback adds one "name:number" line to m_Calls, where the
 * number is a count, a flag or a field picked from the record. Some callbacks also copy the record
 * into a member, and there a later reply of the same kind overwrites the earlier one. The history
 * is therefore in m_Calls, while the members show only the latest state.
 */
#pragma once
// A reply sink that keeps a line for every reply it was given, and the last records of each kind.

#include "lobby/logon/LogonReplySink.h"

#include <string>
#include <vector>

class CRecordingReplySink : public ILogonReplySink {
public:
    std::vector<std::string> m_Calls;
    tagLogonResult m_LogonResult{};
    tagTokenReply m_Token{};
    // Shared by the card challenge, the registration text, the user extra and the system question:
    // the last of them wins, so check it before the next such reply comes in.
    std::string m_Text;
    std::vector<CMD_LS_KindItem> m_Kinds;
    std::vector<CMD_LS_ServerItemEx> m_ServersEx;
    std::vector<CMD_LS_OnlineCount> m_Counts;
    // Starts at a value other than zero, so a test can tell a flag passed as 0 from one that was
    // not passed at all. Only the kind and the two server lists write it; OnListFlags just notes
    // its value.
    BYTE m_cbFlag = 0xEE;
    tagSysMessage m_SysMessage{};
    tagActionBox m_ActionBox{};
    CMD_LS_MessageBoxEx m_MessageBox{};
    tagUpdateNotice m_UpdateNotice{};

    // The comma joins two statements in one: the note is made first, then the record is kept.
    void OnLogonResult(const tagLogonResult& r) override { Note("logon", r.wSubCmdID), m_LogonResult = r; }
    void OnToken(BYTE sub, const tagTokenReply& t) override { Note("token", sub), m_Token = t; }
    void OnPswCard(const tagPswCardChallenge& c) override { Note("pswcard", 0), m_Text = c.strText; }
    void OnRegText(const std::string& t) override { Note("regtext", 0), m_Text = t; }
    void OnUserExtra(const CMD_LS_UserExtra& e) override { Note("extra", 0), m_Text = e.szText; }
    void OnListType(const std::vector<CMD_LS_TypeItem>& v) override { Note("types", v.size()); }
    void OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& v) override { Note("typesex", v.size()); }
    void OnListKind(BYTE sub, BYTE flag, const std::vector<CMD_LS_KindItem>& v) override {
        // The sub-command becomes part of the name and the list's length the number: five kinds
        // under sub-command 2 give "kinds2:5".
        Note("kinds" + std::to_string(sub), v.size());
        m_cbFlag = flag;
        // Replaces the former list instead of adding to it, so after two pieces only the second is
        // left.
        m_Kinds = v;
    }
    void OnListStation(BYTE sub, const std::vector<CMD_LS_StationItem>& v) override {
        Note("stations" + std::to_string(sub), v.size());
    }
    void OnListServer(BYTE flag, const std::vector<CMD_LS_ServerItem>& v) override {
        Note("servers", v.size());
        m_cbFlag = flag;
    }
    void OnListServerEx(BYTE flag, const std::vector<CMD_LS_ServerItemEx>& v) override {
        Note("serversex", v.size());
        m_cbFlag = flag;
        m_ServersEx = v;
    }
    void OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>& v) override {
        Note("subservers", v.size());
    }
    void OnListWeb(const std::vector<CMD_LS_WebItem>& v) override { Note("webs", v.size()); }
    void OnListOnline(BYTE sub, const std::vector<CMD_LS_OnlineCount>& v) override {
        Note("online" + std::to_string(sub), v.size());
        m_Counts = v;
    }
    void OnListFlags(BYTE flags) override { Note("flags", flags); }
    void OnLinkInfo(const CMD_LS_LinkInfo&) override { Note("linkinfo", 0); }
    void OnInfoChanged(const CMD_LS_InfoChanged& i) override { Note("infochanged", i.wFaceID); }
    void OnUserValue(const CMD_LS_UserValue& v) override { Note("uservalue", v.wPort); }
    void OnExitAd(DWORD v) override { Note("exitad", v); }
    void OnSysMessage(const tagSysMessage& m) override { Note("sysmsg", m.cbFlags), m_SysMessage = m; }
    void OnActionBox(const tagActionBox& b) override { Note("actionbox", b.Entries.size()), m_ActionBox = b; }
    void OnSysWeb(const tagWebOpenInfo& w) override { Note("sysweb", w.cbMode); }
    void OnSysQuestion(const tagSysQuestion& q) override { Note("question", q.dwKey1), m_Text = q.strText; }
    void OnMessageBox(const CMD_LS_MessageBoxEx& b, bool withCountdown) override {
        // The name alone tells the two forms of the box apart; m_MessageBox looks the same for
        // both.
        Note(withCountdown ? "msgboxex" : "msgbox", b.MessageBox.cbButtonCount);
        m_MessageBox = b;
    }
    void OnUpdateNotice(const tagUpdateNotice& n) override { Note("update", n.cbAsk), m_UpdateNotice = n; }

private:
    // Every number is widened to std::size_t, so a BYTE is written as a number and not as a
    // character: flags of 65 read "flags:65", not "flags:A".
    void Note(const std::string& what, std::size_t value) {
        m_Calls.push_back(what + ":" + std::to_string(value));
    }
};
