/*
 * Turns tool-tip calls into TTM_* messages to the wrapped control. ToolInfo builds the TOOLINFO
 * that names the tool, and the senders add a rectangle or text to it. A tool is found again by
 * window and id, so later calls must repeat the pair given to AddTool.
 */
#include "platform/mfc/ToolTipCtrl.h"

TOOLINFO CToolTipCtrl::ToolInfo(CWnd* pWnd, UINT_PTR nIDTool, LPCSTR text) {
    TOOLINFO info{};
    info.cbSize = sizeof info;
    const HWND window = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    // Id 0 means the window itself is the tool: its handle serves as the id and its parent is the
    // window that gets the notifications.
    if (nIDTool == 0) {
        info.uFlags = TTF_IDISHWND;
        info.hwnd = ::GetParent(window);
        info.uId = reinterpret_cast<UINT_PTR>(window);
    } else {
        info.hwnd = window;
        info.uId = nIDTool;
    }
    info.lpszText = const_cast<LPSTR>(text);
    return info;
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | dwStyle, 0, 0, 0, 0,
                          pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO info = ToolInfo(pWnd, nIDTool, lpszText);
    if (lpRectTool != nullptr) {
        info.rect = *lpRectTool;
    } else if (nIDTool != 0 && pWnd != nullptr) {
        // An id without a rectangle covers the client area as it is now; after a resize the owner
        // must call SetToolRect.
        pWnd->GetClientRect(&info.rect);
    }
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    // The number travels in the pointer itself, so it must fit in 16 bits.
    return AddTool(pWnd, MAKEINTRESOURCE(nIDText), lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO info = ToolInfo(pWnd, nIDTool, nullptr);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    TOOLINFO info = ToolInfo(pWnd, nIDTool, nullptr);
    if (lpRect != nullptr) {
        info.rect = *lpRect;
    }
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO info = ToolInfo(pWnd, nIDTool, lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
    UpdateTipText(MAKEINTRESOURCE(nIDText), pWnd, nIDTool);
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
    // The control writes into this buffer through lpszText. Zeroed first, it gives an empty string
    // when nothing is written.
    char text[1024] = {};
    TOOLINFO info = ToolInfo(pWnd, nIDTool, text);
    SendMessage(TTM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(&info));
    str = text;
}

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
