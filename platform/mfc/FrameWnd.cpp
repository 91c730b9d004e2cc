/*
 * Creates a frame window from a rectangle and deletes the C++ object once the window is gone.
 */
#include "platform/mfc/FrameWnd.h"

const RECT CFrameWnd::rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR, DWORD dwExStyle) {
    // A default left edge makes both sizes default too, whatever right and bottom hold.
    const bool defaultRect = rect.left == CW_USEDEFAULT;
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    defaultRect ? CW_USEDEFAULT : rect.right - rect.left,
                    defaultRect ? CW_USEDEFAULT : rect.bottom - rect.top,
                    pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, nullptr);
}

void CFrameWnd::PostNcDestroy() {
    // Requires an object made with new.
    delete this;
}

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
