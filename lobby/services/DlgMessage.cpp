/*
 * Shows a message box that sizes itself to its text and can answer itself when a countdown runs
 * out. The constructor fixes the mode, one OK button or a yes/no pair, and the text has to be set
 * before the dialog opens. OnInitDialog binds the controls, starts the timer if asked and calls
 * Layout, which measures the text and places the controls around it. The answer comes from a
 * button through OnCommand, or from OnTimer when the seconds are used up.
 */
#include "lobby/services/DlgMessage.h"

#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_MESSAGE;
        t.caption = "信息窗口：";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        t.fontPoints = 9;
        t.cx = 223;
        t.cy = 75;
        t.controls = {
            {IDC_MESSAGE_TEXT, "Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 30, 15, 160, 20},
            {IDOK, "Button", "确定(&O)", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 50, 40,
             14},
            {IDC_MESSAGE_NO, "Button", "否", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 120, 50, 40, 14},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

constexpr int kMostTextWidth = 450;

} // namespace

CDlgMessage::CDlgMessage(BOOL countdown, int seconds, BOOL yesNo, CWnd* parent)
    : CSkinDialog(IDD_MESSAGE, parent), m_bCountdown(countdown), m_nSeconds(seconds), m_bYesNo(yesNo) {
    RegisterTemplate();
}

CDlgMessage::~CDlgMessage() = default;

void CDlgMessage::SetMessage(LPCSTR text) {
    m_strText = text != nullptr ? text : "";
}

// Estimates the text box from average widths. With an average width of 6, a height of 12 and 100
// bytes, a line holds 450 / 7 = 64 bytes, so there are 2 lines; the width 100 x 5 = 500 is held to
// 450, giving 450 x 24.
SIZE CDlgMessage::TextSize(int averageCharWidth, int charHeight, std::size_t textBytes) {
    if (textBytes == 0) {
        return SIZE{0, 0};
    }
    const int bytes = static_cast<int>(std::min<std::size_t>(textBytes, 1 << 20));
    const int perLine = std::max(1, kMostTextWidth / (averageCharWidth + 1));
    const int lines = bytes / perLine + (bytes % perLine != 0 ? 1 : 0);
    const int width = std::min(bytes * (averageCharWidth - 1), kMostTextWidth);
    return SIZE{width, lines * charHeight};
}

BOOL CDlgMessage::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // The wrappers must be bound before Layout, which takes the font from m_stText and moves the
    // buttons through them.
    m_stText.SubclassDlgItem(IDC_MESSAGE_TEXT, this);
    m_btnOK.SubclassDlgItem(IDOK, this);
    m_btnNo.SubclassDlgItem(IDC_MESSAGE_NO, this);
    if (m_bCountdown) {
        SetTimer(IDT_MESSAGE_COUNTDOWN, 1000, nullptr);
    }
    if (m_bYesNo) {
        m_btnOK.SetWindowText("是");
    }
    Layout();
    return TRUE;
}

void CDlgMessage::Layout() {
    TEXTMETRIC metrics{};
    const HDC dc = ::GetDC(m_stText.GetSafeHwnd());
    const HFONT font = reinterpret_cast<HFONT>(m_stText.SendMessage(WM_GETFONT, 0, 0));
    // A fresh DC has the system font, so the control's own font is selected for measuring, and the
    // old one is put back before the release.
    const HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    GetTextMetrics(dc, &metrics);
    if (old != nullptr) {
        SelectObject(dc, old);
    }
    ::ReleaseDC(m_stText.GetSafeHwnd(), dc);
    SIZE text = TextSize(std::max<int>(1, metrics.tmAveCharWidth), metrics.tmHeight, m_strText.size());
    // The byte count underrates double-byte characters, which are wider than the average: the
    // text is measured at that width, and the box grows by the lines it wraps to, so none is cut.
    if (text.cx > 0) {
        const HDC measure = ::GetDC(m_stText.GetSafeHwnd());
        const HGDIOBJ previous = font != nullptr ? SelectObject(measure, font) : nullptr;
        RECT wrapped{0, 0, text.cx, 0};
        DrawText(measure, m_strText.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL);
        if (previous != nullptr) {
            SelectObject(measure, previous);
        }
        ::ReleaseDC(m_stText.GetSafeHwnd(), measure);
        text.cy = std::max<LONG>(text.cy, wrapped.bottom - wrapped.top);
    }
    // A text of 200 x 24 gives a 300 x 124 window. The yes/no pair then starts at 85 and 155, the
    // single button at 120; both layouts centre on 150, ten pixels below the text.
    SetWindowPos(nullptr, 0, 0, text.cx + 100, text.cy + 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_stText.SetWindowPos(nullptr, 50, 30, text.cx, text.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_stText.SetWindowText(m_strText.c_str());
    const int top = text.cy + 40;
    if (m_bYesNo) {
        m_btnNo.ShowWindow(SW_SHOW);
        m_btnOK.SetWindowPos(nullptr, (text.cx + 100) / 2 - 65, top, 60, 20, SWP_NOZORDER | SWP_NOACTIVATE);
        m_btnNo.SetWindowPos(nullptr, (text.cx + 100) / 2 + 5, top, 60, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        m_btnNo.ShowWindow(SW_HIDE);
        m_btnOK.SetWindowPos(nullptr, (text.cx + 40) / 2, top, 60, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDlgMessage::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_MESSAGE_COUNTDOWN) {
        CSkinDialog::OnTimer(nIDEvent);
        return;
    }
    // The closing tick comes after the last number: with 3 seconds the ticks show 3, 2, 1 and the
    // fourth closes. In yes/no mode the count runs on the no button, as that is the answer given
    // at the end.
    if (m_nSeconds > 0) {
        CCoolButtonEx& counting = m_bYesNo ? m_btnNo : m_btnOK;
        counting.SetWindowText(platform::FormatString(m_bYesNo ? "否(%d)" : "确定(%d)", m_nSeconds).c_str());
        --m_nSeconds;
        return;
    }
    KillTimer(IDT_MESSAGE_COUNTDOWN);
    if (m_bYesNo) {
        EndDialog(IDNO);
    } else {
        OnOK();
    }
}

BOOL CDlgMessage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(static_cast<DWORD_PTR>(wParam));
    // In yes/no mode the OK button stands for yes, so its id is turned into IDYES here; otherwise
    // it goes on to the base class.
    if (id == IDOK && m_bYesNo) {
        EndDialog(IDYES);
        return TRUE;
    }
    if (id == IDC_MESSAGE_NO) {
        EndDialog(IDNO);
        return TRUE;
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

BEGIN_MESSAGE_MAP(CDlgMessage, CSkinDialog)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgMessage, CSkinDialog)
