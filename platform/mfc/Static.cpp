/*
 * Creates static controls and routes reflected draw requests to a virtual method.
 */
#include "platform/mfc/Static.h"

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Static", lpszText, dwStyle, rect, pParentWnd, nID);
}

// Draws nothing by default; an owner-drawn class overrides it.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        // Calling through the lambda keeps DrawItem virtual, so a derived class's version runs.
        return AnswerDrawItem(lParam, pResult, [this](LPDRAWITEMSTRUCT item) { DrawItem(item); });
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

IMPLEMENT_DYNAMIC(CStatic, CWnd)
