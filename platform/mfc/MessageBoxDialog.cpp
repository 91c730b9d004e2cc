/*
 * Lays out a message box as an in-memory dialog template and runs it. The constructor builds the
 * template from the request; once the window exists, OnInitDialog sets the icon and the focus, and
 * OnCommand or OnCancel ends the dialog with the answer. Layout, default button and accepted
 * answers are all derived from the same request flags, so they agree.
 */
#include "platform/mfc/MessageBoxDialog.h"

#include "platform/controls/ButtonTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/GdiImages.h"

#include <algorithm>
#include <sstream>

namespace {

// The & marks the letter that works as the button's access key.
LPCSTR ButtonText(int id) {
    switch (id) {
    case IDOK:
        return "确定";
    case IDCANCEL:
        return "取消";
    case IDABORT:
        return "中止(&A)";
    case IDRETRY:
        return "重试(&R)";
    case IDIGNORE:
        return "忽略(&I)";
    case IDYES:
        return "是(&Y)";
    case IDNO:
        return "否(&N)";
    case IDTRYAGAIN:
        return "重试(&T)";
    case IDCONTINUE:
        return "继续(&C)";
    default:
        return "";
    }
}

// The system icon of the box's MB_ICON* flag; null for none.
LPCSTR IconName(UINT flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

} // namespace

CMessageBoxDialog::CMessageBoxDialog(const platform::MessageBoxRequest& request) : m_request(request) {
    InitModalIndirect(MakeTemplate(request));
}

std::shared_ptr<const platform::DialogTemplate>
CMessageBoxDialog::MakeTemplate(const platform::MessageBoxRequest& request) {
    // In dialog units: a byte of text is about 4 units wide (a double-byte character 8), a line 9
    // high; long lines wrap in a text at most 300 units wide.
    constexpr int kMargin = 10, kButtonWidth = 50, kButtonHeight = 14, kButtonGap = 6, kLineHeight = 9;
    constexpr int kMaxTextWidth = 300;
    // The icon (32 pixels) takes about 22 by 20 units at the left, the text beside it.
    constexpr int kIconWidth = 22, kIconHeight = 20;
    const bool icon = IconName(request.flags) != nullptr;
    // With an icon the text starts at 10 + 22 + 10 = 42, without one at 10.
    const int textLeft = icon ? kMargin + kIconWidth + kMargin : kMargin;
    int longest = 0;
    int lines = 0;
    std::istringstream stream(request.text);
    for (std::string line; std::getline(stream, line);) {
        const int width = static_cast<int>(line.size()) * 4;
        // Rounds up to whole rows: 100 bytes are 400 units, and (400 + 299) / 300 gives 2. An
        // empty line computes to 0 and is raised to 1, so blank lines keep their height.
        lines += std::max(1, (width + kMaxTextWidth - 1) / kMaxTextWidth);
        longest = std::max(longest, std::min(width, kMaxTextWidth));
    }
    // Empty text yields no line at all, yet still gets one row.
    lines = std::max(lines, 1);
    const std::vector<int> buttons = platform::MessageBoxButtons(request.flags);
    // No gap follows the last button: two buttons take 2 * 56 - 6 = 106 units.
    const int buttonsWidth = static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    // The wider of text and button row decides, the text counted with its icon column. Two buttons
    // under a 12-unit text without icon give 106 + 20 = 126.
    const int width = std::max(textLeft - kMargin + longest, buttonsWidth) + 2 * kMargin;
    // A single 9-unit line beside an icon still gets the icon's 20 units, so the buttons stay
    // clear of it.
    const int textHeight = std::max(lines * kLineHeight, icon ? kIconHeight : 0);

    auto t = std::make_shared<platform::DialogTemplate>();
    t->caption = request.caption;
    t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    if ((request.flags & (MB_TOPMOST | MB_SYSTEMMODAL)) != 0) {
        t->exStyle |= WS_EX_TOPMOST;
    }
    t->cx = static_cast<short>(width);
    t->cy = static_cast<short>(kMargin + textHeight + kMargin + kButtonHeight + kMargin);
    if (icon) {
        t->controls.push_back(
            {kIconId, "Static", "", SS_ICON | WS_VISIBLE, kMargin, kMargin, kIconWidth, kIconHeight});
    }
    t->controls.push_back({kTextId, "Static", request.text, SS_LEFT | WS_VISIBLE,
                           static_cast<short>(textLeft), kMargin,
                           static_cast<short>(width - textLeft - kMargin), static_cast<short>(textHeight)});
    // Centres the button row: at width 126 with 106 units of buttons it starts at 10.
    int x = (width - buttonsWidth) / 2;
    const int defaultButton = platform::MessageBoxDefaultButton(request.flags);
    for (int id : buttons) {
        const DWORD style =
            (id == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_VISIBLE | WS_TABSTOP;
        t->controls.push_back({id, "Button", ButtonText(id), style, static_cast<short>(x),
                               static_cast<short>(kMargin + textHeight + kMargin), kButtonWidth,
                               kButtonHeight});
        x += kButtonWidth + kButtonGap;
    }
    return t;
}

BOOL CMessageBoxDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // The template's icon control has no picture; it can be given one only now that its window
    // exists.
    if (LPCSTR icon = IconName(m_request.flags)) {
        ::SendMessage(::GetDlgItem(m_hWnd, kIconId), STM_SETICON,
                      reinterpret_cast<WPARAM>(::LoadIcon(nullptr, icon)), 0);
    }
    const int defaultButton = platform::MessageBoxDefaultButton(m_request.flags);
    SetDefID(static_cast<UINT>(defaultButton));
    const HWND button = ::GetDlgItem(m_hWnd, defaultButton);
    if (button != nullptr) {
        ::SetFocus(button);
    }
    return FALSE; // the focus is set
}

BOOL CMessageBoxDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const std::vector<int> buttons = platform::MessageBoxButtons(m_request.flags);
    // IDCANCEL is left to the base class, so that the Cancel button and Esc share the path through
    // OnCancel.
    if (id != IDCANCEL && std::find(buttons.begin(), buttons.end(), id) != buttons.end()) {
        EndDialog(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CMessageBoxDialog::OnCancel() {
    const int answer = platform::MessageBoxCancelButton(m_request.flags);
    // With 0 the box stays open: a Yes/No or Abort/Retry/Ignore box must be answered by one of its
    // buttons. A box with OK alone ends with IDOK.
    if (answer != 0) {
        EndDialog(answer);
    }
}
