#pragma once
// What the mail box and the compose window share: the room they send through, their message
// boxes, the strip that drags them and the ids of their messages.

#include "platform/base/Types.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/Point.h"
#include "platform/user/Messages.h"

class IMailRoom;
class CWnd;

// Inside the mail box: a row was clicked (wParam row index, lParam the mail's id; 0 and 0 clear the
// selection), and a mail was open for two seconds (the same parameters). Ids, not records: a mail
// freed meanwhile is simply not found.
constexpr UINT WM_MAIL_SELECT = WM_USER + 3;
constexpr UINT WM_MAIL_READ = WM_USER + 4;

// A control of a mail window's template placed in pixels, held as dialog units of the windows'
// 9-point font (3 pixels to 2 units).
inline platform::DialogControlTemplate MailControl(int id, const char* className, const char* text,
                                                   DWORD style, int x, int y, int cx, int cy) {
    const auto units = [](int pixels) { return static_cast<short>(pixels * 2 / 3); };
    return {id, className, text, style, units(x), units(y), units(cx), units(cy)};
}

// The control bar's current room, or null (then nothing is sent).
IMailRoom* GetMailRoom();
// The skinned box without owner: "提示:" with the information icon.
void ShowMailNotice(LPCSTR text);
// "提示" with Yes and No and the question icon (no icon with `icon` FALSE); TRUE for Yes.
BOOL AskMailQuestion(LPCSTR text, BOOL icon = TRUE);
// A press in the top strip (0, 0)-(284, 25) drags the window as its caption would; TRUE when it did.
BOOL DragByMailStrip(CWnd& window, CPoint point);
