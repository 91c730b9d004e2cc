#include "lobby/logon/LogonRoad.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/LobbyStrings.h"
#include "lobby/core/settings/NolvarHelper.h"
#include "lobby/core/settings/PropsReport.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/logon/PlaceFormView.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Process.h"
#include "platform/user/StringTable.h"
#include "platform/user/User.h"

#include <cstring>

namespace {
constexpr UINT UPDATE_QUESTION_TIMER_MS = 200;
} // namespace

CLogonRoad::CLogonRoad(CWnd& view)
    : m_View(view), m_SocketLine(&m_Link), m_Link(*this, m_SocketLine, &CLogonRoad::ApplyProxy) {
    m_SocketLine.SetMessageSink(
        [](LPCSTR caption, LPCSTR text) { g_GlobalSettings.ShowSystemMessage(caption, text, MB_ICONERROR); });
    // The service's log-on servers listen on 8000; a service options file may name another port.
    const int port = g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, "Service", "LogonPort", LS_LOGON_PORT);
    m_Link.SetLogonPort(port > 0 && port <= 65535 ? static_cast<WORD>(port) : LS_LOGON_PORT);
}

CLogonRoad::~CLogonRoad() {
    SetConnectOwner(nullptr);
    if (m_pLogonWindow && m_pLogonWindow->m_hWnd != nullptr) {
        m_pLogonWindow->DestroyWindow();
    }
}

void CLogonRoad::ApplyProxy(ISocketLine& link, const tagLogonProxy& proxy) {
    static_cast<CSocketLine&>(link).SetProxy(proxy.nProxyType, proxy.strHost.c_str(),
                                             proxy.strUserName.c_str(), proxy.strPassword.c_str(),
                                             proxy.wPort);
}

CWnd* CLogonRoad::MainWindow() const {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetMainWnd() : nullptr;
}

void CLogonRoad::ForgetLogonSecrets() {
    m_PswCard.Clear();
    tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    platform::WipeSecret(user.szLogonKey, sizeof(user.szLogonKey));
    for (char* text : user.szPasswordCard) {
        platform::WipeSecret(text, sizeof(user.szPasswordCard[0]));
    }
}

void CLogonRoad::OnShowLogon() {
    // The log-on window comes back after a refusal, a failure or a log-out: a card answered on the
    // way belongs to no later log-on.
    m_PswCard.Clear();
    if (m_pLogonWindow && m_pLogonWindow->m_hWnd != nullptr) {
        if (m_pLogonWindow->GetLogonType() == LOGON_TYPE_MOBILE && m_pLogonWindow->IsMobileWeb()) {
            m_pLogonWindow->ShowMobileLogon();
        } else {
            m_pLogonWindow->Reshow();
        }
        return;
    }
    if (!m_pLogonWindow) {
        m_pLogonWindow = std::make_unique<CDlgLogonEx>(&m_SocketLine, &m_View);
    }
    if (m_pLogonWindow->Create(IDD_LOGON, nullptr)) {
        m_pLogonWindow->ShowWindow(SW_SHOW);
        BringWindowToTop(m_pLogonWindow->m_hWnd);
    }
}

void CLogonRoad::OnEndConnectWindow() {
    // A room shown while another room connects leaves that connect its window: destroyed, the room
    // would bring it back at its next step with a Cancel that reaches nobody.
    if (g_pConnectOwner != nullptr && g_pConnectOwner != &m_View) {
        return;
    }
    SetConnectOwner(nullptr);
    if (m_ConnectWindow.m_hWnd != nullptr) {
        m_ConnectWindow.DestroyWindow();
    }
}

// ---- ILogonLinkOwner ----

ILogonWindow* CLogonRoad::GetLogonWindow() {
    // The window closes once the log-on is complete; its server and proxy stay for every later
    // reconnect of the link.
    return m_pLogonWindow.get();
}

void CLogonRoad::PostViewCommand(UINT id) {
    m_View.PostMessage(WM_COMMAND, id, 0);
}

void CLogonRoad::StartViewTimer(UINT id, UINT elapse) {
    m_View.SetTimer(id, elapse, nullptr);
}

void CLogonRoad::StopViewTimer(UINT id) {
    m_View.KillTimer(id);
}

std::string CLogonRoad::LookupServerHost(const std::string& serverText) {
    char address[256]{};
    g_SettingsFiles.ReadIniString(address, sizeof(address), INI_KIND_SERVICE, "CorvaneServerList",
                                  serverText.c_str(), "");
    if (address[0] == 0 || platform::GbkEqualsNoCase(address, "IP")) {
        return serverText;
    }
    return address;
}

void CLogonRoad::OwnConnectWindow() {
    SetConnectOwner(&m_View);
    m_ConnectWindow.ShowConnecting("正在连接游戏服务器与验证用户信息...");
}

void CLogonRoad::HideConnectWindow() {
    if (g_pConnectOwner != &m_View) {
        return;
    }
    SetConnectOwner(nullptr);
    if (m_ConnectWindow.m_hWnd != nullptr) {
        m_ConnectWindow.DestroyWindow();
    }
}

void CLogonRoad::ShowFailHelp() {
    // The failure help page goes into the lobby's web page, which comes with the lobby view.
    if (CWnd* main = MainWindow()) {
        char title[64]{};
        LoadString(AfxGetInstanceHandle(), IDS_APPLICATION_TITLE, title, sizeof(title));
        main->SetWindowText(title);
    }
}

void CLogonRoad::NavigatePlaceWeb(LPCSTR address) {
    OpenUrlInBrowser(address, TRUE);
}

void CLogonRoad::OpenUrlInBrowser(LPCSTR address, BOOL maximise) {
    if (IsWebAddress(address)) {
        g_GlobalSettings.OpenUrlInBrowser(address, maximise);
    }
}

void CLogonRoad::ShowWebPopup(LPCSTR address, WORD, WORD) {
    OpenUrlInBrowser(address, FALSE);
}

void CLogonRoad::OpenWithShell(LPCSTR address) {
    if (IsWebAddress(address)) {
        ShellExecute(nullptr, "open", address, nullptr, nullptr, SW_SHOWMAXIMIZED);
    }
}

int CLogonRoad::ShowMessage(LPCSTR text, UINT flags) {
    CWnd* owner = m_pLogonWindow && m_pLogonWindow->m_hWnd != nullptr ? m_pLogonWindow.get() : nullptr;
    return g_GlobalSettings.ShowMessageBox(owner != nullptr ? owner->m_hWnd : nullptr, text, "游戏广场：",
                                           flags);
}

void CLogonRoad::ShowGlobalMessage(LPCSTR text, DWORD milliseconds) {
    g_GlobalSettings.ShowGlobalMessage(text, static_cast<int>(milliseconds), 0);
}

void CLogonRoad::HideGlobalMessage() {
    g_GlobalSettings.HideGlobalMessage();
}

BOOL CLogonRoad::RunPswCard(const std::string& challenge, std::string& answer) {
    m_PswCard.SetChallenge(challenge.c_str());
    if (m_PswCard.DoModal() != IDOK || !m_PswCard.IsAccepted()) {
        return FALSE;
    }
    answer = m_PswCard.GetAnswer();
    return TRUE;
}

void CLogonRoad::ShowServerMessageBox(const CMD_LS_MessageBoxEx& box, bool) {
    // The server's own box comes with the lobby services; its text is shown meanwhile.
    char text[sizeof(box.MessageBox.szText) + 1]{};
    std::memcpy(text, box.MessageBox.szText, sizeof(box.MessageBox.szText));
    ShowMessage(text, MB_ICONINFORMATION);
}

void CLogonRoad::FillLogonUser(tagLogonUserInfo& user, const tagLogonResult& result, LPCSTR typedPassword,
                               const CDlgPswCard& card) {
    user.dwUserID = result.dwUserID;
    user.wFaceID = result.wFaceID;
    user.cbSex = result.cbSex;
    platform::CopyGbk(user.szAccount, result.szAccount);
    platform::CopyGbk(user.szEmail, result.szEmail);
    platform::CopyGbk(user.szProvince, result.szProvince);
    platform::CopyGbk(user.szCity, result.szCity);
    platform::CopyGbk(user.szDistrict, result.szDistrict);
    platform::WipeSecret(user.szLogonKey, sizeof(user.szLogonKey));
    const bool key = result.wSubCmdID == LS_SUB_LOGON_SUCCESS_KEY;
    platform::CopyGbk(user.szLogonKey,
                      key ? result.szPassword : (typedPassword != nullptr ? typedPassword : ""));
    if (result.wSubCmdID == LS_SUB_LOGON_SUCCESS_QUISP) {
        platform::CopyGbk(user.szPortalAccount, result.szQuispAccount);
    } else {
        std::memset(user.szPortalAccount, 0, sizeof(user.szPortalAccount));
    }
    // A card belongs to the log-on that asked for it; any other leaves the record without one.
    for (char* text : user.szPasswordCard) {
        platform::WipeSecret(text, sizeof(user.szPasswordCard[0]));
    }
    if (card.GetChallenge()[0] != 0 && card.GetAnswer()[0] != 0) {
        std::memcpy(user.szPasswordCard[0], card.GetChallenge(), sizeof(user.szPasswordCard[0]));
        std::memcpy(user.szPasswordCard[1], card.GetAnswer(), sizeof(user.szPasswordCard[1]));
    }
}

void CLogonRoad::OnLogonResult(const tagLogonResult& result) {
    CDlgLogonEx* window = m_pLogonWindow.get();
    FillLogonUser(g_GlobalSettings.m_LogonUser, result,
                  window != nullptr ? window->GetLogonRecord().szPassword : "", m_PswCard);
    // The answer served this result; the window keeps nothing for a later log-on.
    m_PswCard.Clear();
    if (window != nullptr) {
        window->SetLoggedOnUser(result.dwUserID, result.szAccount);
    }
    g_GlobalSettings.OnLogonSucceeded(window != nullptr && window->m_hWnd != nullptr ? window : nullptr);
    CINolvarHelper::Instance().HandOver(result.dwClientIP);
    // The machine cookie of subs 51 and 55 belongs to the web control's cookie store, which comes
    // with the web control.
}

void CLogonRoad::GetReportValues(DWORD& value1, DWORD& value2) {
    GetPropsReportValues(value1, value2);
}

void CLogonRoad::OnUpdateNotice(const tagUpdateNotice& notice) {
    if (notice.cbAsk != 0 && !notice.strAddress.empty()) {
        // The view's timer 15 runs before the question's box does (it only stops itself).
        StartViewTimer(IDT_PLACE_UPDATE_QUESTION, UPDATE_QUESTION_TIMER_MS);
    }
    if (g_pControlBar != nullptr) {
        g_pControlBar->OfferLobbyUpdate(notice);
    }
}

void CLogonRoad::OnUserExtra(const CMD_LS_UserExtra& extra) {
    g_GlobalSettings.m_LogonUser.nExtraValue = static_cast<int>(extra.dwValue);
    platform::CopyGbk(g_GlobalSettings.m_LogonUser.szExtraText,
                      std::string(extra.szText, strnlen(extra.szText, sizeof(extra.szText))).c_str());
}

void CLogonRoad::OnLogonComplete() {} // the lobby view's part (tree, control bar, auto-enter)

void CLogonRoad::OnLogonWindowClosed() {
    if (CWnd* main = MainWindow()) {
        main->ShowWindow(SW_SHOWMAXIMIZED);
    }
    m_View.PostMessage(WM_END_CONNECT_WINDOW, 0, 0);
}
