#pragma once
// The product's owner of the log-on road until the lobby view exists: it owns the log-on link and
// its socket, the log-on window, the connecting window and the password card, and does for the
// road what the lobby view does (ILogonLinkOwner). Its commands, timers and the connecting window's
// cancel arrive at a window of the caller (the view): that window hands WM_COMMAND 32771 / 32772,
// WM_USER+10, WM_USER+502 and WM_TIMER to the matching calls below. The lobby view takes this
// object over by owning it and forwarding the same messages.

#include "lobby/core/link/SocketLine.h"
#include "lobby/core/settings/LogonUserInfo.h"
#include "lobby/logon/DlgConnect.h"
#include "lobby/logon/DlgLogonEx.h"
#include "lobby/logon/DlgPswCard.h"
#include "lobby/logon/LogonLink.h"
#include "lobby/logon/LogonLinkOwner.h"

#include <memory>

// Posted to the view when the log-on completed, and by a room when it is shown: the handler ends
// the connecting window and its ownership (unless a room's connect holds it).
constexpr UINT WM_END_CONNECT_WINDOW = WM_USER + 502;

class CLogonRoad : public ILogonLinkOwner {
public:
    explicit CLogonRoad(CWnd& view);
    ~CLogonRoad();
    CLogonRoad(const CLogonRoad&) = delete;
    CLogonRoad& operator=(const CLogonRoad&) = delete;

    // The view's messages.
    void OnShowLogon();                                            // WM_COMMAND 32771
    void OnConnectLogon() { m_Link.OnConnectLogon(); }             // WM_COMMAND 32772
    LRESULT OnConnectCancel() { return m_Link.OnConnectCancel(); } // WM_USER+10
    BOOL OnTimer(UINT id) { return m_Link.OnTimer(id); }
    void OnEndConnectWindow(); // WM_USER+502

    CLogonLink& GetLink() { return m_Link; }
    CSocketLine& GetSocketLine() { return m_SocketLine; }
    CDlgLogonEx* GetLogonDialog() { return m_pLogonWindow.get(); }
    CDlgConnect& GetConnectWindow() { return m_ConnectWindow; }
    CDlgPswCard& GetPswCard() { return m_PswCard; }
    // Log-out: the card window's challenge and answer, and the logged-on record's password, key and
    // card are wiped, so nothing of this account reaches the next one.
    void ForgetLogonSecrets();

    // ILogonLinkOwner
    ILogonWindow* GetLogonWindow() override;
    void PostViewCommand(UINT id) override;
    void StartViewTimer(UINT id, UINT elapse) override;
    void StopViewTimer(UINT id) override;
    std::string LookupServerHost(const std::string& serverText) override;
    void OwnConnectWindow() override;
    void HideConnectWindow() override;
    void ShowFailHelp() override;
    void NavigatePlaceWeb(LPCSTR address) override;
    void OpenUrlInBrowser(LPCSTR address, BOOL maximise) override;
    void ShowWebPopup(LPCSTR address, WORD width, WORD height) override;
    void OpenWithShell(LPCSTR address) override;
    int ShowMessage(LPCSTR text, UINT flags) override;
    void ShowGlobalMessage(LPCSTR text, DWORD milliseconds) override;
    void HideGlobalMessage() override;
    BOOL RunPswCard(const std::string& challenge, std::string& answer) override;
    BOOL IsPswCardShown() override { return m_PswCard.IsShowing(); }
    void EndPswCard() override { m_PswCard.EndRefused(); }
    void ForgetPswCard() override { m_PswCard.Clear(); }
    void ShowServerMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) override;
    void OnLogonResult(const tagLogonResult& result) override;
    void GetReportValues(DWORD& value1, DWORD& value2) override;
    void OnUpdateNotice(const tagUpdateNotice& notice) override;
    void WhenListMerged(std::function<void()> then) override { then(); } // no tree before the view's
    void OnLogonComplete() override;
    void OnLogonWindowClosed() override;

    // ILogonDataSink: the game tree comes with the lobby view; until then the list is taken and
    // not kept.
    void OnToken(BYTE, const tagTokenReply&) override {}
    void OnUserExtra(const CMD_LS_UserExtra& extra) override;
    void OnListType(const std::vector<CMD_LS_TypeItem>&) override {}
    void OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>&) override {}
    void OnListKind(BYTE, BYTE, const std::vector<CMD_LS_KindItem>&) override {}
    void OnListStation(BYTE, const std::vector<CMD_LS_StationItem>&) override {}
    void OnListServer(BYTE, const std::vector<CMD_LS_ServerItem>&) override {}
    void OnListServerEx(BYTE, const std::vector<CMD_LS_ServerItemEx>&) override {}
    void OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>&) override {}
    void OnListWeb(const std::vector<CMD_LS_WebItem>&) override {}
    void OnListOnline(BYTE, const std::vector<CMD_LS_OnlineCount>&) override {}
    void OnLinkInfo(const CMD_LS_LinkInfo&) override {}
    void OnInfoChanged(const CMD_LS_InfoChanged&) override {}
    void OnUserValue(const CMD_LS_UserValue&) override {}
    void OnExitAd(DWORD) override {}

    // Fills the logged-on user record from a log-on result: the typed password (subs 50 and 55)
    // or the server's key (51), the portal account of sub 55 only, and the password card's
    // challenge and answer when this log-on asked for them.
    static void FillLogonUser(tagLogonUserInfo& user, const tagLogonResult& result, LPCSTR typedPassword,
                              const CDlgPswCard& card);

protected:
    CWnd* MainWindow() const;

private:
    static void ApplyProxy(ISocketLine& link, const tagLogonProxy& proxy);

    CWnd& m_View;
    CSocketLine m_SocketLine;
    CLogonLink m_Link;
    std::unique_ptr<CDlgLogonEx> m_pLogonWindow;
    CDlgConnect m_ConnectWindow;
    CDlgPswCard m_PswCard;
};
