/*
 * Fills a window with a web browser control and keeps the two together. Create makes the window,
 * then the control as its child, and last registers the view for the control's events; size, move
 * and focus changes are passed on to the control.
 */
#include "platform/web/HtmlView.h"

IMPLEMENT_DYNCREATE(CHtmlView, CWnd)

namespace {

constexpr UINT kBrowserId = 0xE900;

} // namespace

BOOL CHtmlView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    if (lpszClassName == nullptr) {
        lpszClassName = AfxRegisterWndClass(0);
    }
    if (!CWnd::Create(lpszClassName, lpszWindowName, dwStyle | WS_CLIPCHILDREN, rect, pParentWnd, nID,
                      lpParam)) {
        return FALSE;
    }
    CRect client;
    GetClientRect(&client);
    if (!m_wndBrowser.Create(nullptr, WS_CHILD | WS_VISIBLE, client, this, kBrowserId)) {
        // Without the control the view is of no use, so its window goes too and a failed Create
        // leaves none behind.
        DestroyWindow();
        return FALSE;
    }
    m_wndBrowser.SetEventSink(this);
    return TRUE;
}

void CHtmlView::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A size message can arrive while the window is being created, before the control exists.
    if (m_wndBrowser.GetSafeHwnd() != nullptr) {
        m_wndBrowser.MoveWindow(0, 0, cx, cy);
    }
}

void CHtmlView::OnMove(int x, int y) {
    CWnd::OnMove(x, y);
    // The control stays where it is in the view, which moved: the engine's view follows at once.
    m_wndBrowser.UpdatePlacement();
}

void CHtmlView::OnSetFocus(CWnd*) {
    if (m_wndBrowser.GetSafeHwnd() != nullptr) {
        m_wndBrowser.SetFocus();
    }
}
