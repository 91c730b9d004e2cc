/*
 * Gives the mail windows their room, message boxes and drag strip by passing each request on to
 * the control bar, the global settings or the shared strip helper.
 */
#include "lobby/services/MailCommon.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/dialogs/ShapedDialogFrame.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/Wnd.h"
#include "platform/user/User.h"

IMailRoom* GetMailRoom() {
    // No control bar and a bar without a room look alike to callers.
    return g_pControlBar != nullptr ? g_pControlBar->GetMailLink() : nullptr;
}

void ShowMailNotice(LPCSTR text) {
    g_GlobalSettings.ShowMessageBox(nullptr, text, "提示:", MB_ICONINFORMATION);
}

BOOL AskMailQuestion(LPCSTR text, BOOL icon) {
    return g_GlobalSettings.ShowMessageBox(nullptr, text, "提示", MB_YESNO | (icon ? MB_ICONQUESTION : 0)) ==
           IDYES;
}

BOOL DragByMailStrip(CWnd& window, CPoint point) {
    constexpr RECT kStrip{0, 0, 284, 25};
    return DragByStrip(window, point, kStrip);
}
