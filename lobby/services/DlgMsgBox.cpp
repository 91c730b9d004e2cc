/*
 * Turns a record sent by the server into a dialog and carries out the action of the button that
 * ends it. A record is copied and bounded, then given its countdown, then shown; the layout builds
 * the buttons from it when the window comes up. Clicks, Return, the countdown and the close box
 * all end in the same button action, followed by the end of the box. A record that arrives during
 * a modal run is parked and shown by the loop that started the run.
 */
#include "lobby/services/DlgMsgBox.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/services/DlgVistal.h"
#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/gdi/GdiText.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_MSGBOX;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.fontPoints = 10;
        t.cx = 187;
        t.cy = 53;
        t.controls = {{IDC_MSGBOX_TEXT, "Static", "", WS_CHILD | SS_LEFT, 14, 10, 160, 20}};
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

std::size_t FieldLength(const char* field, std::size_t size) {
    return strnlen(field, size);
}

} // namespace

void OpenWebOrder(const tagWebOpenInfo& page) {
    // The copy stops at the field's end, so a text that fills it without a terminator is still
    // read within bounds.
    const std::string url(page.szUrl, strnlen(page.szUrl, sizeof page.szUrl));
    if (!IsWebAddress(url.c_str())) {
        return;
    }
    switch (page.cbMode) {
    case LS_WEB_MODE_PLACE:
        if (g_pControlBar != nullptr) {
            g_pControlBar->NavigatePlaceWeb(url.c_str(), 0, 0);
        }
        break;
    case LS_WEB_MODE_BROWSER:
        g_GlobalSettings.OpenUrlInBrowser(url.c_str(), page.cbMaximize != 0);
        break;
    case LS_WEB_MODE_POPUP: {
        // One for the program's life, never destroyed: a static object's destructor would run
        // after the window system has gone; the window goes with the program's windows.
        static CDlgVistal* const popup = new CDlgVistal(nullptr);
        // The size is set before the page is shown, and since the pop-up is shared, a later order
        // resizes and reuses the same window.
        popup->SetPageSize(page.wWidth, page.wHeight);
        popup->ShowUrl(url.c_str());
        break;
    }
    default:
        break;
    }
}

CDlgMsgBox::CDlgMsgBox(CWnd* parent) : CSkinDialog(IDD_MSGBOX, parent), m_PageOpener(OpenWebOrder) {
    RegisterTemplate();
}

CDlgMsgBox::~CDlgMsgBox() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

// Call this before SetCountdown, because it clears the countdown. The texts get a terminator in
// their last byte, so a text that fills its field loses that byte, and later code can treat them
// as C strings.
void CDlgMsgBox::SetMessageBox(const CMD_LS_MessageBox& record, ISocketLine* link) {
    std::memcpy(&m_Record, &record, sizeof m_Record);
    // A record cannot describe more buttons than it holds.
    if (m_Record.cbButtonCount > MSGBOX_MAX_BUTTONS) {
        m_Record.cbButtonCount = MSGBOX_MAX_BUTTONS;
    }
    m_Record.szTitle[sizeof m_Record.szTitle - 1] = 0;
    m_Record.szText[sizeof m_Record.szText - 1] = 0;
    for (tagMsgBoxButton& button : m_Record.Buttons) {
        button.szCaption[sizeof button.szCaption - 1] = 0;
        button.WebInfo.szUrl[sizeof button.WebInfo.szUrl - 1] = 0;
    }
    m_pLink = link;
    m_bCountdown = FALSE;
    m_nCountdown = 0;
    // Each record is answered once: the close fallback works for every record, not the first only.
    m_bButtonPressed = FALSE;
}

void CDlgMsgBox::SetCountdown(WORD seconds) {
    m_nCountdown = seconds;
    m_bCountdown = seconds != 0;
}

// A modal record keeps the caller here until the box ends, while a modeless one returns at once
// with the window open. The flag is cleared before the callback runs, so the callback already sees
// the box as no longer running.
void CDlgMsgBox::ShowRecord() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    if (m_Record.cbModal != 0) {
        m_bRunningModal = TRUE;
        DoModal();
        m_bRunningModal = FALSE;
        if (m_ModalEnded) {
            m_ModalEnded(m_Record, m_nResultAction);
        }
    } else if (Create(IDD_MSGBOX, m_pParentWnd)) {
        // A server's question must not hide under the lobby that comes up after it.
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ShowWindow(SW_SHOW);
    }
}

// During a modal run this is reached from inside the run's own message loop, so the record is only
// stored and the outer call shows it later. There is one slot: if two records arrive during a run,
// the second replaces the first.
void CDlgMsgBox::ShowServerBox(const CMD_LS_MessageBox& record, ISocketLine* link, WORD countdown) {
    if (m_bRunningModal) {
        m_Waiting = Waiting{record, link, countdown};
        return;
    }
    std::optional<Waiting> next = Waiting{record, link, countdown};
    while (next) {
        SetMessageBox(next->record, next->link);
        SetCountdown(next->countdown);
        ShowRecord();
        // Taking the record also empties the slot, so the loop ends unless another record came in
        // while this one was showing.
        next = std::exchange(m_Waiting, std::nullopt);
    }
}

void CDlgMsgBox::CloseBox() {
    // The slot is emptied before the box ends; otherwise the loop in ShowServerBox would show the
    // waiting record right after.
    m_Waiting.reset();
    EndBox();
}

void CDlgMsgBox::EndBox() {
    if (m_hWnd == nullptr) {
        return;
    }
    if (m_bRunningModal) {
        EndDialog(0); // the modal run destroys the window when it ends
        return;
    }
    DestroyWindow();
}

// ---- Layout ----

int CDlgMsgBox::TextHeight(int width, int averageCharWidth, int charHeight, std::size_t textBytes) {
    if (textBytes == 0) {
        return 0;
    }
    // With width 340 and character width 5 a line holds 300 / 6 = 50 bytes, so 120 bytes need 2
    // full lines and 1 partial one, 3 in all. The minimum of 1 keeps the division valid for a box
    // of 40 pixels or less.
    const int perLine = std::max(1, (width - 40) / (averageCharWidth + 1));
    const int lines =
        static_cast<int>(textBytes) / perLine + (static_cast<int>(textBytes) % perLine != 0 ? 1 : 0);
    return lines * charHeight;
}

BOOL CDlgMsgBox::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    CenterWindow();
    SetWindowText(m_Record.szTitle);
    m_stText.SubclassDlgItem(IDC_MSGBOX_TEXT, this);
    // The text control must be attached before this call, which sizes and fills it. The buttons
    // exist once it returns, so the first timer tick finds the default button.
    Layout();
    // The countdown presses the default button: without one there is nothing to count down to.
    if (m_Record.cbDefaultButton >= m_Record.cbButtonCount) {
        m_bCountdown = FALSE;
    }
    if (m_bCountdown) {
        SetTimer(IDT_MSGBOX_COUNTDOWN, 1000, nullptr);
    }
    // A run ended without a button, as CloseBox does, then reports 0 instead of the action left by
    // an earlier record.
    m_nResultAction = 0;
    return TRUE;
}

void CDlgMsgBox::Layout() {
    TEXTMETRIC metrics{};
    const HDC dc = ::GetDC(m_hWnd);
    const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
    // The dialog's own font is selected for measuring, as a fresh device context would report the
    // system font. The old font goes back before the context is released.
    const HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    GetTextMetrics(dc, &metrics);
    if (old != nullptr) {
        SelectObject(dc, old);
    }
    ::ReleaseDC(m_hWnd, dc);
    const int charWidth = std::max<int>(1, metrics.tmAveCharWidth);

    CRect client;
    GetClientRect(&client);
    CRect window;
    GetWindowRect(&window);
    const int n = m_Record.cbButtonCount;
    int buttons = 0;
    for (int i = 0; i < n; ++i) {
        buttons += ButtonWidth(
            charWidth, FieldLength(m_Record.Buttons[i].szCaption, sizeof m_Record.Buttons[i].szCaption));
    }
    // The box never gets narrower than the template made it; it grows when the buttons, 10 pixels
    // for each and 22 more need the room.
    const int width = std::max(client.Width(), buttons + 10 * n + 22);
    const int height =
        TextHeight(width, charWidth, metrics.tmHeight, FieldLength(m_Record.szText, sizeof m_Record.szText));
    // The 60 pixels beyond the text are 20 above it, 10 between text and buttons, 20 for the
    // buttons and 10 below them. The window and client height difference adds the caption and
    // frame.
    SetWindowPos(nullptr, 0, 0, width, (window.Height() - client.Height()) + height + 60,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(&client);
    m_stText.SetWindowPos(nullptr, client.left + 20, 20, width - 40, height, SWP_NOZORDER | SWP_NOACTIVATE);
    m_stText.SetWindowText(m_Record.szText);
    m_stText.ShowWindow(SW_SHOW);
    CreateButtons(charWidth);
}

void CDlgMsgBox::CreateButtons(int charWidth) {
    m_arrButtons.clear();
    CRect client;
    GetClientRect(&client);
    const int n = m_Record.cbButtonCount;
    std::vector<int> widths;
    int total = 0;
    for (int i = 0; i < n; ++i) {
        widths.push_back(ButtonWidth(
            charWidth, FieldLength(m_Record.Buttons[i].szCaption, sizeof m_Record.Buttons[i].szCaption)));
        total += widths.back();
    }
    // The space left over is split into equal gaps before, between and after the buttons. For a
    // client width of 300 and two buttons of 71 the gap is (300 - 142 - 12) / 3 = 48, which puts
    // them at 54 to 125 and 173 to 244. With no buttons the divisor is 1.
    const int gap = (client.Width() - total - 12) / (n + 1);
    int right = 6 - gap;
    for (int i = 0; i < n; ++i) {
        const int left = (i == 0 ? 6 : right) + gap;
        right = left + widths[i];
        const bool isDefault = i == m_Record.cbDefaultButton;
        auto button = std::make_unique<CCoolButtonEx>();
        const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | (isDefault ? BS_DEFPUSHBUTTON : 0);
        if (button->Create(m_Record.Buttons[i].szCaption, style,
                           CRect(left, client.bottom - 30, right, client.bottom - 10), this,
                           static_cast<UINT>(IDC_MSGBOX_FIRST_BUTTON + i))) {
            if (isDefault) {
                // The plain caption is kept because the countdown overwrites the button's text
                // with the caption and the seconds left.
                m_strDefaultCaption = m_Record.Buttons[i].szCaption;
            }
            m_arrButtons.push_back(std::move(button));
        }
    }
}

// ---- Actions ----

void CDlgMsgBox::Answer(int index) {
    if (m_pLink == nullptr) {
        return;
    }
    // Both keys go back as they came, with the zero-based button index beside them.
    CMD_LS_MsgBoxAnswer answer{m_Record.dwKey1, m_Record.dwKey2, static_cast<BYTE>(index)};
    m_pLink->SendCommand(&answer, sizeof answer, LS_MAIN_SYSTEM, LS_SUB_MSGBOX_ANSWER, 0);
}

// An answer is sent before a page opens. The mark action also leaves its code as the result, which
// the modal callback receives. An index outside the record returns early and does not count as a
// press.
void CDlgMsgBox::DoButtonAction(int index) {
    m_nResultAction = 0;
    if (index < 0 || index >= m_Record.cbButtonCount) {
        return;
    }
    const tagMsgBoxButton& button = m_Record.Buttons[index];
    const bool answers = button.cbAction == MSGBOX_ACTION_ANSWER ||
                         button.cbAction == MSGBOX_ACTION_ANSWER_OPEN ||
                         button.cbAction == MSGBOX_ACTION_ANSWER_MARK;
    const bool opens = button.cbAction == MSGBOX_ACTION_OPEN || button.cbAction == MSGBOX_ACTION_ANSWER_OPEN;
    if (answers) {
        Answer(index);
    }
    if (opens && m_PageOpener) {
        m_PageOpener(button.WebInfo);
    }
    if (button.cbAction == MSGBOX_ACTION_ANSWER_MARK) {
        m_nResultAction = MSGBOX_ACTION_ANSWER_MARK;
    }
    m_bButtonPressed = TRUE;
}

void CDlgMsgBox::PressAndClose(int index) {
    // The action must come first: ending the box can destroy the window, and a modal run hands the
    // result set here to its callback.
    DoButtonAction(index);
    EndBox();
}

BOOL CDlgMsgBox::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // Button ids run from 103 to 112, so id 105 is the button at index 2.
    if (id >= IDC_MSGBOX_FIRST_BUTTON && id < IDC_MSGBOX_FIRST_BUTTON + MSGBOX_MAX_BUTTONS) {
        PressAndClose(id - IDC_MSGBOX_FIRST_BUTTON);
        return TRUE;
    }
    if (id == IDOK || id == IDCANCEL) {
        return TRUE; // Enter is handled below; Esc does not close a server's box
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

BOOL CDlgMsgBox::PreTranslateMessage(MSG* pMsg) {
    // Return is caught before the focused control gets it, so it presses the default button even
    // while another button has the focus. The child test is needed because the key is addressed to
    // the focused control, not to the dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        PressAndClose(m_Record.cbDefaultButton);
        return TRUE;
    }
    return CSkinDialog::PreTranslateMessage(pMsg);
}

void CDlgMsgBox::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_MSGBOX_COUNTDOWN) {
        CSkinDialog::OnTimer(nIDEvent);
        return;
    }
    if (!m_bCountdown) {
        return;
    }
    // The number is shown before it is lowered. A countdown of 3 shows 3, 2 and 1 on the first
    // three ticks, and the fourth tick, about four seconds in, presses the button.
    if (m_nCountdown > 0) {
        if (CWnd* button = GetDlgItem(IDC_MSGBOX_FIRST_BUTTON + m_Record.cbDefaultButton)) {
            button->SetWindowText(
                platform::FormatString("%s(%d)", m_strDefaultCaption.c_str(), m_nCountdown).c_str());
        }
        --m_nCountdown;
        return;
    }
    // The timer stops before the action, so no further tick can press the button again if the
    // action handles messages.
    KillTimer(IDT_MSGBOX_COUNTDOWN);
    PressAndClose(m_Record.cbDefaultButton);
}

void CDlgMsgBox::OnClose() {
    // Closing the window counts as pressing the last button, index 2 of three, so the server still
    // gets that button's answer if it has one. A box whose button was already pressed is not
    // answered twice.
    if (!m_bButtonPressed && m_Record.cbButtonCount > 0) {
        DoButtonAction(m_Record.cbButtonCount - 1);
    }
    EndBox();
}

BEGIN_MESSAGE_MAP(CDlgMsgBox, CSkinDialog)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgMsgBox, CSkinDialog)
