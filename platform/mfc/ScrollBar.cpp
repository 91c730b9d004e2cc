/*
 * Creates the scroll-bar window and works out how far its thumb can travel.
 */
#include "platform/mfc/ScrollBar.h"

#include <algorithm>

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ScrollBar", "", dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollLimit() const {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, SB_CTL, &info);
    // Range 0 to 99 with page 10 gives 99 - 9 = 90; a page of 0 or 1 takes nothing off.
    return std::max(info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0), info.nMin);
}

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
