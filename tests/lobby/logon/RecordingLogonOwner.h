/*
 * Stands in for the two interfaces through which a log-on link reaches its surroundings, so a test
 * can drive the link without a real window. What the link does lands in one of three places: a
 * text line in m_Calls, a typed vector holding the records themselves, or a counter. What the link
 * asks is answered from public fields that the test sets beforehand. Nothing here acts by itself:
 * posted commands only queue up and timers are only remembered, so the test must take the commands
 * out and fire the timers.
 */
#pragma once
// A lobby view and log-on window for the log-on link's tests: they keep what the link asked of them,
// post commands into a list the test runs, and answer boxes and the password card as told.

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/LogonLinkOwner.h"
#include "lobby/logon/LogonWindow.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

// The entries and m_nCurrent must agree, since GetServerText indexes the vector without a check:
// the list may not be empty, and a test that shortens it has to move m_nCurrent as well.
class CRecordingLogonWindow : public ILogonWindow {
public:
    std::vector<std::string> m_Servers{"127.0.0.1"};
    int m_nCurrent = 0;
    std::string m_strAccount = "alice";
    std::string m_strPassword = "secret";
    std::string m_strStatus;
    std::vector<std::string> m_Failures;
    int m_nLogonRequests = 0;
    int m_nSuccesses = 0;
    tagLogonProxy m_Proxy;

    BOOL SendLogonRequest(ISocketLine* link) override {
        // Counted before the send, so an attempt that the line refuses counts too; the line's own
        // result goes back to the link.
        ++m_nLogonRequests;
        const auto request = CLogonCodec::EncodeLogonAccount(m_strAccount.c_str(), m_strPassword.c_str(),
                                                             tagMachineIdentity{}, LOBBY_CLIENT_VERSION);
        return link->SendCommand(&request, sizeof(request), LS_MAIN_LOGON, LS_SUB_LOGON_ACCOUNT, 0);
    }
    void SetStatusText(LPCSTR text) override { m_strStatus = text; }
    // A text the user typed over the selected entry ("" none).
    std::string m_strTyped;
    std::string GetServerText() override { return m_strTyped.empty() ? m_Servers[m_nCurrent] : m_strTyped; }
    // Typed text belongs to no entry, so the index is -1 while GetServerText returns that text.
    // Both test m_strTyped, which keeps the two answers in step.
    int GetServerEntry() override { return m_strTyped.empty() ? m_nCurrent : -1; }
    tagLogonProxy GetProxy() override { return m_Proxy; }
    BOOL SelectNextServer() override {
        if (m_Servers.size() <= 2) {
            return FALSE;
        }
        // From the list the selection moves on and wraps, so with three entries 2 is followed by
        // (2 + 1) % 3 = 0; from typed text it starts at entry 0. The typed text may only be
        // cleared after this line has looked at it.
        m_nCurrent = m_strTyped.empty() ? (m_nCurrent + 1) % static_cast<int>(m_Servers.size()) : 0;
        m_strTyped.clear();
        return TRUE;
    }
    void OnLogonSuccess() override { ++m_nSuccesses; }
    void OnLogonFailed(LPCSTR text) override { m_Failures.push_back(text); }
};

class CRecordingLogonOwner : public ILogonLinkOwner {
public:
    CRecordingLogonWindow m_LogonWindow;
    std::vector<std::string> m_Calls;
    std::deque<UINT> m_Commands;
    // Holds the running timers by id with their period. Starting an id again replaces its period,
    // and stopping one that is not running changes nothing.
    std::map<UINT, UINT> m_Timers;
    std::vector<std::string> m_Messages;
    std::vector<std::string> m_Notices;
    int m_nBoxAnswer = 1; // IDOK
    BOOL m_bCardAnswers = TRUE;
    std::string m_strCardAnswer;
    // Set by the test alone: neither RunPswCard nor EndPswCard changes it.
    BOOL m_bCardShown = FALSE;
    int m_nCardsForgotten = 0;
    std::vector<tagLogonResult> m_Results;
    std::vector<CMD_LS_KindItem> m_Kinds;
    std::vector<CMD_LS_ServerItemEx> m_Servers;
    std::vector<CMD_LS_TypeItemEx> m_Types;
    std::vector<CMD_LS_StationItem> m_Stations;
    std::vector<CMD_LS_WebItem> m_Webs;
    std::vector<CMD_LS_OnlineCount> m_Counts;
    std::vector<tagTokenReply> m_Tokens;
    std::vector<tagUpdateNotice> m_Updates;
    std::vector<CMD_LS_InfoChanged> m_InfoChanges;
    int m_nCompletes = 0;
    // For each time the lobby was shown, how often the log-on window had been told of the success.
    std::vector<int> m_LobbyShownAfter;
    // The length of this class's m_Servers when the log-on completed, which shows whether the
    // extended server records had arrived by then. Plain server lists leave only a note and do not
    // count.
    std::size_t m_nServersAtComplete = 0;

    ILogonWindow* GetLogonWindow() override { return &m_LogonWindow; }
    void PostViewCommand(UINT id) override { m_Commands.push_back(id); }
    void StartViewTimer(UINT id, UINT elapse) override { m_Timers[id] = elapse; }
    void StopViewTimer(UINT id) override { m_Timers.erase(id); }
    // Hands the text back unchanged, so no name lookup takes place and the link connects to just
    // what the window gave it.
    std::string LookupServerHost(const std::string& text) override { return text; }
    void OwnConnectWindow() override { Note("own-connect"); }
    void HideConnectWindow() override { Note("hide-connect"); }
    void ShowFailHelp() override { Note("fail-help"); }
    void NavigatePlaceWeb(LPCSTR address) override { Note(std::string("place-web ") + address); }
    void OpenUrlInBrowser(LPCSTR address, BOOL maximise) override {
        Note(std::string("browser ") + address + (maximise ? " max" : ""));
    }
    void ShowWebPopup(LPCSTR address, WORD w, WORD h) override {
        Note(std::string("popup ") + address + " " + std::to_string(w) + "x" + std::to_string(h));
    }
    void OpenWithShell(LPCSTR address) override { Note(std::string("shell ") + address); }
    // Returns at once with the prepared answer. The text goes to m_Messages and the flags go to
    // m_Calls in decimal, so MB_ICONINFORMATION (0x40) reads "box 64".
    int ShowMessage(LPCSTR text, UINT flags) override {
        m_Messages.push_back(text);
        Note("box " + std::to_string(flags));
        return m_nBoxAnswer;
    }
    void ShowGlobalMessage(LPCSTR text, DWORD ms) override {
        m_Notices.push_back(text);
        Note("notice " + std::to_string(ms));
    }
    void HideGlobalMessage() override { Note("hide-notice"); }
    BOOL RunPswCard(const std::string& challenge, std::string& answer) override {
        Note("card " + challenge);
        // The answer is filled in even when the card is to report FALSE, so the return value alone
        // tells the link whether to use it.
        answer = m_strCardAnswer;
        return m_bCardAnswers;
    }
    BOOL IsPswCardShown() override { return m_bCardShown; }
    void EndPswCard() override { Note("end-card"); }
    void ForgetPswCard() override { ++m_nCardsForgotten; }
    BOOL IsAnswerAwaited() override { return FALSE; }
    void ShowServerMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) override {
        Note(std::string("server-box ") + box.MessageBox.szTitle + (withCountdown ? " countdown" : ""));
    }
    void OnLogonResult(const tagLogonResult& result) override { m_Results.push_back(result); }
    // Two different values, so that a link that swapped them would be noticed.
    void GetReportValues(DWORD& a, DWORD& b) override { a = 11, b = 22; }
    void OnToken(BYTE, const tagTokenReply& token) override { m_Tokens.push_back(token); }
    void OnUserExtra(const CMD_LS_UserExtra&) override { Note("user-extra"); }
    void OnListType(const std::vector<CMD_LS_TypeItem>&) override { Note("types"); }
    // Lists arriving in several pieces add up here: two replies of 3 and 2 records leave 5, in the
    // order of arrival.
    void OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& v) override { Append(m_Types, v); }
    void OnListKind(BYTE, BYTE, const std::vector<CMD_LS_KindItem>& v) override { Append(m_Kinds, v); }
    void OnListStation(BYTE, const std::vector<CMD_LS_StationItem>& v) override { Append(m_Stations, v); }
    void OnListServer(BYTE, const std::vector<CMD_LS_ServerItem>&) override { Note("servers"); }
    void OnListServerEx(BYTE, const std::vector<CMD_LS_ServerItemEx>& v) override { Append(m_Servers, v); }
    void OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>&) override {
        Note("sub-servers");
    }
    void OnListWeb(const std::vector<CMD_LS_WebItem>& v) override { Append(m_Webs, v); }
    void OnListOnline(BYTE, const std::vector<CMD_LS_OnlineCount>& v) override { Append(m_Counts, v); }
    void OnLinkInfo(const CMD_LS_LinkInfo&) override { Note("link-info"); }
    void OnInfoChanged(const CMD_LS_InfoChanged& info) override { m_InfoChanges.push_back(info); }
    void OnUserValue(const CMD_LS_UserValue&) override { Note("user-value"); }
    void OnExitAd(DWORD) override { Note("exit-ad"); }
    void OnUpdateNotice(const tagUpdateNotice& notice) override { m_Updates.push_back(notice); }
    // Runs the continuation before returning, as if the merge were already done; whatever the link
    // puts off until then happens inside this call. The function must not be empty, as calling an
    // empty std::function throws.
    void WhenListMerged(std::function<void()> then) override { then(); }
    void OnLogonComplete() override {
        ++m_nCompletes;
        m_nServersAtComplete = m_Servers.size();
    }
    void OnLogonWindowClosed() override { m_LobbyShownAfter.push_back(m_LogonWindow.m_nSuccesses); }

    // Compares whole lines, so "box 1" does not match "box 16", and a note with an address needs
    // the address too. It tells neither how often nor in which order; for that, look at m_Calls
    // itself.
    bool Called(const std::string& what) const {
        for (const std::string& call : m_Calls) {
            if (call == what) {
                return true;
            }
        }
        return false;
    }

private:
    void Note(const std::string& what) { m_Calls.push_back(what); }
    template <typename T> static void Append(std::vector<T>& to, const std::vector<T>& from) {
        to.insert(to.end(), from.begin(), from.end());
    }
};
