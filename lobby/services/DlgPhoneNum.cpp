/*
 * Asks for a phone number through an edit and an on-screen keypad. Keypad clicks arrive in
 * OnCommand, which reads the edit, adds or removes one character and writes the text back, so the
 * edit holds the number while the dialog is open. OnOK then copies the digits to m_strNumber and
 * closes the dialog.
 */
#include "lobby/services/DlgPhoneNum.h"

#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

namespace {

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgPhoneNum::kTemplateId;
        t.caption = "输入电话号码";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER;
        t.cx = 130;
        t.cy = 150;
        const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        t.controls = {
            {CDlgPhoneNum::kNumber, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER,
             10, 26, 110, 14},
        };
        for (int digit = 1; digit <= 9; ++digit) {
            const int row = (digit - 1) / 3;
            const int column = (digit - 1) % 3;
            // Digits fill rows of three, and their control IDs run on from kOne, which DigitOf
            // relies on. Digit 5 has row 1 and column 1, so it sits at x 48, y 66.
            t.controls.push_back(
                {CDlgPhoneNum::kOne + digit - 1, "Button", std::string(1, static_cast<char>('0' + digit)),
                 button, static_cast<short>(10 + column * 38), static_cast<short>(46 + row * 20), 34, 16});
        }
        t.controls.push_back({CDlgPhoneNum::kZero, "Button", "0", button, 10, 106, 34, 16});
        t.controls.push_back({CDlgPhoneNum::kBack, "Button", "<--", button, 48, 106, 34, 16});
        t.controls.push_back({IDOK, "Button", "OK", button | BS_DEFPUSHBUTTON, 86, 106, 34, 16});
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgPhoneNum::CDlgPhoneNum(CWnd* parent) : CSkinDialog(kTemplateId, parent) {
    RegisterTemplate();
}

// Maps a control ID to the character it types: kOne + 4 gives '5'. The result 0 means no digit key
// and differs from the character '0', so the zero key still passes the test in OnCommand.
char CDlgPhoneNum::DigitOf(int id) {
    if (id >= kOne && id < kOne + 9) {
        return static_cast<char>('1' + (id - kOne));
    }
    return id == kZero ? '0' : 0;
}

BOOL CDlgPhoneNum::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    SendDlgItemMessage(kNumber, EM_LIMITTEXT, kLongest);
    for (int i = 0; i < 9; ++i) {
        // Slots 0 to 8 take the digits 1 to 9, slot 9 the zero and slot 10 the back key.
        m_Buttons[static_cast<std::size_t>(i)].SubclassDlgItem(kOne + i, this);
    }
    m_Buttons[9].SubclassDlgItem(kZero, this);
    m_Buttons[10].SubclassDlgItem(kBack, this);
    m_btOK.SubclassDlgItem(IDOK, this);
    return TRUE;
}

std::string CDlgPhoneNum::NumberText() const {
    // Two bytes beyond kLongest leave room for the terminator and one extra character; longer text
    // is cut.
    char text[kLongest + 2] = {};
    GetDlgItemText(kNumber, text, sizeof text);
    return text;
}

BOOL CDlgPhoneNum::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (DigitOf(id) != 0 || id == kBack)) {
        std::string number = NumberText();
        if (id == kBack) {
            if (!number.empty()) {
                // pop_back on an empty string is undefined, so the back key does nothing more when
                // the edit is empty.
                number.pop_back();
            }
        } else if (number.size() < static_cast<std::size_t>(kLongest)) {
            // The length is tested here because EM_LIMITTEXT restricts what the user enters, not
            // text set by SetDlgItemText.
            number += DigitOf(id);
        }
        SetDlgItemText(kNumber, number.c_str());
        return TRUE;
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CDlgPhoneNum::OnOK() {
    // Only the digits count, whatever reached the edit.
    m_strNumber.clear();
    for (char c : NumberText()) {
        if (c >= '0' && c <= '9' && m_strNumber.size() < static_cast<std::size_t>(kLongest)) {
            m_strNumber += c;
        }
    }
    // The dialog closes with IDOK even when no digit was entered, so the caller may find
    // m_strNumber empty.
    EndDialog(IDOK);
}
