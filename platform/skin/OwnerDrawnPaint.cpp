/*
 * Fills a DRAWITEMSTRUCT from the control's current state and gives it straight to the button's
 * own DrawItem, between BeginPaint and EndPaint.
 */
#include "platform/skin/OwnerDrawnPaint.h"

#include "platform/gdi/Gdi.h"

namespace platform::skin {

void PaintOwnerDrawn(CButton& button, bool hot) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(button.m_hWnd, &paint);
    if (dc == nullptr) {
        return;
    }
    const UINT state = button.GetState();
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(button.GetDlgCtrlID());
    item.itemAction = ODA_DRAWENTIRE;
    // Each state sets its own bit, so a pushed button with the focus gets both ODS_SELECTED and
    // ODS_FOCUS.
    item.itemState = ((state & BST_PUSHED) != 0 ? ODS_SELECTED : 0) |
                     ((state & BST_FOCUS) != 0 ? ODS_FOCUS : 0) |
                     (button.IsWindowEnabled() ? 0 : ODS_DISABLED) | (hot ? ODS_HOTLIGHT : 0);
    item.hwndItem = button.m_hWnd;
    item.hDC = dc;
    button.GetClientRect(&item.rcItem);
    button.DrawItem(&item);
    EndPaint(button.m_hWnd, &paint);
}

void MakeOwnerDrawn(CButton& button) {
    const UINT style = button.GetButtonStyle();
    // The type is one value within BS_TYPEMASK, so the old one is cleared before BS_OWNERDRAW goes
    // in.
    if ((style & BS_TYPEMASK) != BS_OWNERDRAW) {
        button.SetButtonStyle((style & ~BS_TYPEMASK) | BS_OWNERDRAW, FALSE);
    }
}

} // namespace platform::skin
