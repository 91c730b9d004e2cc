/*
 * Runs one template in two forms, OK or Yes and No, chosen in the constructor. OnInitDialog fills
 * in the text, reveals the buttons of the form and starts the countdown if asked. The dialog then
 * ends through OnCommand or, when the seconds run out, through OnTimer, and its result is the id
 * of the chosen button.
 */
#include "lobby/core/dialogs/DlgMessage.h"

#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/user/User.h"

namespace {

void RegisterTemplate() {
    // A static local runs its initialiser once, so the template is registered by the first dialog
    // and not again.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgMessage::kTemplateId;
        t.caption = "系统消息";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 220;
        t.cy = 90;
        // The buttons lack WS_VISIBLE, because OK and Yes/No share the template and OnInitDialog
        // shows just those of the form. OK and Yes both carry the default style, so the default is
        // set there too.
        t.controls = {
            {CDlgMessage::kTextId, "Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 200, 44},
            {IDOK, "Button", "确定", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 85, 64, 50, 16},
            {IDYES, "Button", "是", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 55, 64, 50, 16},
            {IDNO, "Button", "否", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 115, 64, 50, 16},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgMessage::CDlgMessage(BOOL countdown, int seconds, BOOL yesNo, CWnd* parent)
    : CDialog(kTemplateId, parent), m_bCountdown(countdown), m_nSeconds(seconds), m_bYesNo(yesNo) {
    RegisterTemplate();
}

CDlgMessage::~CDlgMessage() = default;

void CDlgMessage::SetMessage(LPCSTR text) {
    m_text = text ? text : "";
}

std::string CDlgMessage::CountdownCaption(BOOL yesNo, int seconds) {
    return platform::FormatString(yesNo ? "否(%d)" : "确定(%d)", seconds);
}

BOOL CDlgMessage::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(kTextId, m_text.c_str());
    // A 0 stands for no second button and is skipped in the loop.
    const int shown[] = {m_bYesNo ? IDYES : IDOK, m_bYesNo ? IDNO : 0};
    for (int id : shown) {
        if (CWnd* button = id != 0 ? GetDlgItem(id) : nullptr) {
            button->ShowWindow(SW_SHOW);
        }
    }
    SetDefID(m_bYesNo ? IDYES : IDOK);
    // With a count of 0 or less no timer starts, and the dialog waits for the user.
    if (m_bCountdown && m_nSeconds > 0) {
        ShowCountdown();
        SetTimer(kCountdownTimer, 1000, nullptr);
    }
    return TRUE;
}

void CDlgMessage::ShowCountdown() {
    SetDlgItemText(m_bYesNo ? IDNO : IDOK, CountdownCaption(m_bYesNo, m_nSeconds).c_str());
}

void CDlgMessage::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kCountdownTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // With 3 seconds the caption shows 3 at the start, then 2 and 1, and the third tick ends the
    // dialog.
    if (--m_nSeconds > 0) {
        ShowCountdown();
        return;
    }
    KillTimer(kCountdownTimer);
    // Same button that carried the countdown, so running out equals pressing it.
    EndDialog(m_bYesNo ? IDNO : IDOK);
}

BOOL CDlgMessage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(static_cast<DWORD_PTR>(wParam));
    // Yes and No end the dialog here with their own id; OK, and Cancel in the OK form, go on to
    // CDialog.
    if (id == IDYES || id == IDNO) {
        KillTimer(kCountdownTimer);
        EndDialog(id);
        return TRUE;
    }
    if (id == IDCANCEL && m_bYesNo) {
        // Esc and the close box answer No in the yes/no form.
        KillTimer(kCountdownTimer);
        EndDialog(IDNO);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BEGIN_MESSAGE_MAP(CDlgMessage, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()
