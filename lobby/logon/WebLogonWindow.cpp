/*
 * Hosts a browser control in a skinned window that is made on demand and then hidden instead of
 * destroyed when the player closes it. The constructor only sees to the template; CreateWindowOnce
 * makes the window, and OnInitDialog fills its client area with the browser. Control leaves either
 * through OnClose, back to the log-on window, or through HandOver, on to the lobby view's connect
 * command.
 */
#include "lobby/logon/WebLogonWindow.h"

#include "lobby/logon/DlgLogonEx.h"
#include "lobby/logon/LogonLink.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/MessageBox.h"
#include "platform/user/User.h"

CWebLogonWindow::CWebLogonWindow(UINT templateID, LPCSTR caption, short cx, short cy, UINT browserID,
                                 CDlgLogonEx* owner)
    : CSkinDialog(templateID, nullptr), m_pOwner(owner), m_nTemplateID(templateID), m_nBrowserID(browserID) {
    // A template already registered under this id wins; the caption and size passed here are then
    // ignored.
    if (platform::FindDialogTemplate(templateID) == nullptr) {
        platform::DialogTemplate t;
        t.id = templateID;
        t.caption = caption;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = cx;
        t.cy = cy;
        platform::RegisterDialogTemplate(std::move(t));
    }
}

CWebLogonWindow::~CWebLogonWindow() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CWebLogonWindow::CreateWindowOnce() {
    // An existing handle short-circuits Create, so a repeated call reports success without making
    // a second window.
    return m_hWnd != nullptr || Create(m_nTemplateID, nullptr);
}

BOOL CWebLogonWindow::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    RECT client{};
    GetClientRect(&client);
    m_Browser.Create("", WS_CHILD | WS_VISIBLE, client, this, m_nBrowserID);
    m_Browser.SetEventSink(this);
    m_Browser.SetSilent(TRUE);
    CenterWindow();
    return TRUE;
}

void CWebLogonWindow::ShowActive() {
    ShowWindow(SW_SHOW);
    ::BringWindowToTop(m_hWnd);
    ::SetActiveWindow(m_hWnd);
}

bool CWebLogonWindow::IsTopFrame() const {
    return m_Browser.IsTopFrameNavigation() != FALSE;
}

void CWebLogonWindow::OnClose() {
    ReturnToLogon();
    ShowWindow(SW_HIDE);
}

void CWebLogonWindow::HandOver(int logonType) {
    ShowWindow(SW_HIDE);
    if (!m_pOwner->TakeWebLogon(logonType)) {
        return; // the log-on window shows what is missing
    }
    // Posted rather than sent, so this call returns before the view handles the command.
    if (CWnd* view = m_pOwner->GetView()) {
        view->PostMessage(WM_COMMAND, IDM_CONNECT_LOGON, 0);
    }
}

void CWebLogonWindow::ShowConfigError() {
    AfxMessageBox("读取配置文件错误,无法登陆", MB_OK);
}
