#include "lobby/services/MailCommon.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/Wnd.h"
#include "platform/user/User.h"

IMailRoom* GetMailRoom() {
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
    if (point.x < 0 || point.x >= 284 || point.y < 0 || point.y >= 25) {
        return FALSE;
    }
    // The caption's press carries the point on the screen.
    CPoint screen = point;
    window.ClientToScreen(&screen);
    ::ReleaseCapture();
    window.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    return TRUE;
}
