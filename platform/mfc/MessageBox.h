#pragma once
// Message boxes: a real dialog when someone can see it; otherwise answered by the responder or by
// the default button (platform/mfc/MessageBoxResponder.h), so that no run waits on an unseen box.

#include "platform/base/Types.h"
#include "platform/mfc/MessageBoxTypes.h"

// The text and caption are GBK; a null caption shows "错误" as Windows does. Returns the id of the
// button pressed.
int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
// A box with the application's title as caption, owned by the thread's main window.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with a text of the string table.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
