#pragma once
// The skinned report list: the list control in the skin's font and colours, whole rows selected.

#include "platform/mfc/ListCtrl.h"

class CSkinListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CSkinListCtrl)

public:
    CSkinListCtrl();

    // The library's initialisation of a created list: the skin font, full-row selection, the skin's
    // background and text colours. Derived lists extend it and call it first.
    virtual void InitListCtrl();
    // The list's background and its rows' text background together.
    BOOL SetBkColor(COLORREF colour);
};
