/*
 * Makes the framework's combo box a window of the "ComboBox" control class.
 */
#include "platform/mfc/ComboBox.h"

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ComboBox", "", dwStyle, rect, pParentWnd, nID);
}

IMPLEMENT_DYNAMIC(CComboBox, CWnd)
