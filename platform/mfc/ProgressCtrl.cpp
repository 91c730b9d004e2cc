/*
 * Creates a progress-bar window through CWnd::Create and defines the class's run-time record.
 */
#include "platform/mfc/ProgressCtrl.h"

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(PROGRESS_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
