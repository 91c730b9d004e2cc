/*
 * Creates the button's window through the base class and routes owner-draw requests back to the
 * object.
 */
#include "platform/mfc/Button.h"

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The lambda calls the virtual DrawItem, so a derived class's override does the drawing.
    if (message == WM_DRAWITEM) {
        return AnswerDrawItem(lParam, pResult, [this](LPDRAWITEMSTRUCT item) { DrawItem(item); });
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

IMPLEMENT_DYNAMIC(CButton, CWnd)
