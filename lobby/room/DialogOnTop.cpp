/*
 * Reuses a live window and creates one only when the handle is null, so FALSE means that creation
 * failed; position and size stay as they are.
 */
#include "lobby/room/DialogOnTop.h"

#include "platform/user/User.h"

BOOL ShowDialogOnTop(CDialog& dialog, UINT templateID, CWnd* parent) {
    if (dialog.GetSafeHwnd() == nullptr && !dialog.Create(templateID, parent)) {
        return FALSE;
    }
    dialog.ShowWindow(SW_SHOW);
    ::SetWindowPos(dialog.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(dialog.GetSafeHwnd());
    return TRUE;
}
