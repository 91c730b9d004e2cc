/*
 * Forwards to the system message box, with bTopMost alone deciding the MB_TOPMOST bit.
 */
#include "platform/skin/SkinMessageBox.h"

#include "platform/mfc/MessageBox.h"

int CSkinMessageBox::Show(HWND hOwner, LPCSTR lpText, LPCSTR lpCaption, UINT uType, BOOL bTopMost) {
    return ::MessageBox(hOwner, lpText, lpCaption, bTopMost ? (uType | MB_TOPMOST) : (uType & ~MB_TOPMOST));
}
