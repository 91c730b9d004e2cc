#pragma once
// The framework's static control: text with its alignment; with SS_NOTIFY a click sends
// STN_CLICKED.

#include "platform/mfc/StaticTypes.h"
#include "platform/mfc/Wnd.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
};
