#include "components/Vistal/VistalWindow.h"

#include "platform/user/SystemMetrics.h"

namespace {

constexpr UINT kBrowserId = 1059;

} // namespace

void CVistalWindow::Open(LPCSTR url, int width, int height) {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (m_hWnd == nullptr) {
        if (!CreateEx(0, AfxRegisterWndClass(0), "", style, 0, 0, 100, 100, nullptr, nullptr)) {
            return;
        }
        CRect client;
        GetClientRect(&client);
        if (!m_wndBrowser.Create(nullptr, WS_CHILD, client, this, kBrowserId)) {
            DestroyWindow();
            return;
        }
        m_wndBrowser.SetEventSink(this);
        m_wndBrowser.SetSilent(TRUE);
    }
    // The window's frame around a page area of the size asked for.
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int cx = frame.right - frame.left;
    const int cy = frame.bottom - frame.top;
    SetWindowPos(nullptr, (::GetSystemMetrics(SM_CXSCREEN) - cx) / 2,
                 (::GetSystemMetrics(SM_CYSCREEN) - cy) / 2, cx, cy, SWP_NOZORDER);
    m_wndBrowser.Navigate(url);
    ShowWindow(SW_SHOW);
}

void CVistalWindow::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (m_wndBrowser.GetSafeHwnd() != nullptr) {
        m_wndBrowser.MoveWindow(0, 0, cx, cy);
    }
}

void CVistalWindow::OnClose() {
    // Closing hides the window; it is kept for the next page.
    ShowWindow(SW_HIDE);
}

void CVistalWindow::OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR, BOOL*) {
    if (m_pSink != nullptr) {
        m_pSink->OnNavigate(lpszURL);
    }
}

void CVistalWindow::OnDocumentComplete(LPCSTR) {
    m_wndBrowser.ShowWindow(SW_SHOW);
}

void CVistalWindow::OnNavigateError(LPCSTR, LPCSTR, DWORD, BOOL*) {
    m_wndBrowser.ShowWindow(SW_SHOW);
}

void CVistalWindow::OnTitleChange(LPCSTR lpszText) {
    SetWindowText(lpszText);
}

void CVistalWindow::OnNewWindow(LPCSTR, BOOL*) {
    // A page's new window opens in the desktop's browser (the control's own answer).
}
