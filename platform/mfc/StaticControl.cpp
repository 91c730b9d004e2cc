/*
 * Handles the messages of a static control, telling the parent about clicks and enabling only when
 * the style has SS_NOTIFY. Messages it does not handle go to DefWindowProc.
 */
#include "platform/mfc/StaticControl.h"

#include "platform/mfc/ControlState.h"
#include "platform/mfc/DialogTypes.h"
#include "platform/mfc/StaticTypes.h"
#include "platform/user/User.h"

namespace platform {

LRESULT StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read afresh for each message, so a style changed later takes effect at once.
    const bool notify = (::GetWindowLongPtr(hWnd, GWL_STYLE) & SS_NOTIFY) != 0;
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        if (notify) {
            NotifyParent(hWnd, STN_CLICKED);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        if (notify) {
            NotifyParent(hWnd, STN_DBLCLK);
        }
        return 0;
    case WM_ENABLE:
        if (notify) {
            NotifyParent(hWnd, wParam ? STN_ENABLE : STN_DISABLE);
        }
        ::InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        // The default handling runs first, so the repaint requested next shows the new text; its
        // result is kept for the caller.
        const LRESULT result = ::DefWindowProc(hWnd, message, wParam, lParam);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        return result;
    }
    default:
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
}

} // namespace platform
