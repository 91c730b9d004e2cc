/*
 * Finds the hand cursor and sets it when the mouse is over a given area of a window.
 */
#include "lobby/services/HandCursor.h"

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Point.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

namespace {

constexpr UINT kHandCursor = 209;

} // namespace

HCURSOR ProgramHandCursor() {
    const HCURSOR hand = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kHandCursor));
    return hand != nullptr ? hand : LoadCursor(nullptr, IDC_HAND);
}

BOOL SetHandCursorOver(CWnd& window, CWnd* pWnd, const CRect& area) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    window.ScreenToClient(&cursor);
    // `pWnd` is another window when the cursor is over a child, which is left alone. PtInRect
    // leaves out the right and bottom edges.
    if (pWnd != &window || !area.PtInRect(cursor)) {
        return FALSE;
    }
    ::SetCursor(ProgramHandCursor());
    return TRUE;
}
