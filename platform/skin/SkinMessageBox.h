#pragma once
// The skinned library's message box: the settings object's boxes, top-most or not. Unseen, it is
// answered as every message box is (the responder, or its default button).

#include "platform/base/Types.h"

class CSkinMessageBox {
public:
    // Returns the id of the button pressed (IDOK 1 ... IDNO 7).
    static int Show(HWND hOwner, LPCSTR lpText, LPCSTR lpCaption, UINT uType, BOOL bTopMost);
};
