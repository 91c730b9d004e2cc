/*
 * Builds a modal dialog in memory and sizes it from the number of buttons and the byte length of
 * the text. The setters fill fixed buffers before DoModal; OnInitDialog then copies them into the
 * controls, places the buttons in use and centres the box. A press comes back through OnCommand,
 * which ends the dialog with the button's index plus one. When the box is unseen,
 * PressChosenButton asks the platform for an answer and posts the matching message, so the result
 * takes the same path as a real press.
 */
#include "frame/widgets/MessageBoxEx.h"

#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/MessageBoxResponder.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr char kDefaultCaption[] = "提示";
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 21;
constexpr int kButtonPitch = 125;
constexpr int kLineHeight = 22;

// The template the box starts from; it lays its controls out itself once it is up.
std::shared_ptr<const platform::DialogTemplate> BoxTemplate() {
    auto t = std::make_shared<platform::DialogTemplate>();
    t->id = CMessageBoxEx::kTemplateId;
    t->caption = "MessageBoxEx";
    t->fontFace = "新宋体";
    t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t->cx = 200;
    t->cy = 80;
    t->controls.push_back(
        {CMessageBoxEx::kTextId, "Static", "Content", SS_LEFT | WS_VISIBLE, 10, 10, 180, 20});
    // All ten buttons are in the template without WS_VISIBLE; OnInitDialog shows just those within
    // the count. Their ids run on from kFirstButtonId, and the code turns an id into an index by
    // subtraction, so they must stay consecutive.
    for (int i = 0; i < static_cast<int>(CMessageBoxEx::kMaxButtons); ++i) {
        t->controls.push_back({CMessageBoxEx::kFirstButtonId + i, "Button",
                               platform::FormatString("Button%d", i + 1), BS_PUSHBUTTON | WS_TABSTOP,
                               static_cast<short>(10 + i * 20), 50, 18, 14});
    }
    t->controls.push_back({IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON, 10, 66, 18, 14});
    return t;
}

// Wide enough for the text's margins and, from six buttons on, for the row of buttons itself,
// which would otherwise reach past the box's edges.
int BoxWidth(UINT count) {
    const int n = static_cast<int>(count);
    // Two buttons give max(360, 200, 240) = 360. At five both formulas give 615, and at six the
    // row wins with 740 against 700.
    const int row = n > 0 ? kButtonPitch * (n - 1) + kButtonWidth + 40 : 0;
    return std::max({85 * n + 190, 200, row});
}

int ExtraLines(UINT count, std::size_t textBytes) {
    // Takes 6 pixels for each byte and drops the part line: 100 bytes in a box of 360 give 600 /
    // 300 = 2. Line breaks in the text are not counted. The width is at least 200, so the divisor
    // is never zero.
    return static_cast<int>(textBytes * 6 / static_cast<std::size_t>(BoxWidth(count) - 60));
}

} // namespace

CMessageBoxEx::CMessageBoxEx(CWnd* parent) : CSkinDialog(kTemplateId, parent) {
    platform::CopyGbk(m_szCaption, sizeof(m_szCaption), kDefaultCaption);
}

void CMessageBoxEx::SetCaption(const char* caption) {
    if (caption != nullptr && caption[0] != '\0') {
        platform::CopyGbk(m_szCaption, sizeof(m_szCaption), caption);
    }
}

void CMessageBoxEx::SetText(const char* text) {
    if (text != nullptr) {
        platform::CopyGbk(m_szText, sizeof(m_szText), text);
    }
}

void CMessageBoxEx::SetMessage(const char* caption, const char* text) {
    SetCaption(caption);
    SetText(text);
}

void CMessageBoxEx::SetButtonCount(UINT count) {
    if (count >= 1 && count <= kMaxButtons) {
        m_nButtonCount = count;
    }
}

// The count must be set first, since it starts at 0 and every index is then refused. A FALSE
// makeDefault leaves the present default as it is.
void CMessageBoxEx::SetButtonText(UINT index, const char* caption, BOOL makeDefault) {
    if (caption == nullptr || index >= m_nButtonCount) {
        return;
    }
    platform::CopyGbk(m_szButtons[index], sizeof(m_szButtons[index]), caption);
    if (makeDefault) {
        m_nDefaultIndex = index;
    }
}

SIZE CMessageBoxEx::BoxSize(UINT count, std::size_t textBytes) {
    return SIZE{BoxWidth(count), kLineHeight * ExtraLines(count, textBytes) + 126};
}

RECT CMessageBoxEx::ButtonRect(UINT count, std::size_t textBytes, UINT index) {
    const SIZE box = BoxSize(count, textBytes);
    const int n = static_cast<int>(count);
    // The row is centred a little left of the middle.
    const int first = n % 2 != 0 ? box.cx / 2 - 47 - kButtonPitch * ((n - 1) / 2)
                                 : box.cx / 2 + 15 - kButtonPitch * (n / 2);
    const int left = first + kButtonPitch * static_cast<int>(index);
    const int top = box.cy - 63;
    return RECT{left, top, left + kButtonWidth, top + kButtonHeight};
}

INT_PTR CMessageBoxEx::DoModal() {
    // The template must be handed over before the base class runs the dialog, as it is built here
    // for each call.
    InitModalIndirect(BoxTemplate());
    return CSkinDialog::DoModal();
}

BOOL CMessageBoxEx::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    SetWindowText(m_szCaption);
    CWnd* label = GetDlgItem(kTextId);
    if (label != nullptr) {
        label->SetWindowText(m_szText);
    }
    const std::size_t textBytes = std::strlen(m_szText);
    const SIZE box = BoxSize(m_nButtonCount, textBytes);
    if (label != nullptr) {
        // The label uses the same line count as BoxSize, so the two heights grow together and the
        // text stays above the button row.
        label->MoveWindow(30, 21, box.cx - 60, kLineHeight * ExtraLines(m_nButtonCount, textBytes) + 15,
                          FALSE);
    }
    for (UINT i = 0; i < kMaxButtons; ++i) {
        m_Buttons[i].SubclassDlgItem(static_cast<UINT>(kFirstButtonId) + i, this);
    }
    for (UINT i = 0; i < m_nButtonCount; ++i) {
        CWnd* button = GetDlgItem(kFirstButtonId + static_cast<int>(i));
        if (button == nullptr) {
            continue;
        }
        const RECT place = ButtonRect(m_nButtonCount, textBytes, i);
        button->SetWindowText(m_szButtons[i]);
        button->MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
        button->ShowWindow(SW_SHOW);
    }
    if (m_nButtonCount > 0) {
        SetDefID(static_cast<UINT>(kFirstButtonId) + m_nDefaultIndex);
    }
    // The final size has to be set before centring, which works from the window's current size.
    MoveWindow(0, 0, box.cx, box.cy, TRUE);
    CenterWindow();
    if (platform::IsMessageBoxUnseen()) {
        PressChosenButton();
    }
    return TRUE;
}

void CMessageBoxEx::PressChosenButton() {
    platform::MessageBoxRequest request;
    CWnd* owner = GetOwner();
    request.owner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    request.caption = m_szCaption;
    request.text = m_szText;
    request.flags = MB_OK;
    for (UINT i = 0; i < m_nButtonCount; ++i) {
        request.buttons.emplace_back(m_szButtons[i]);
    }
    // A box without buttons has nothing to choose: it ends as cancelled.
    const int answer = m_nButtonCount > 0 ? platform::AnswerUnseenMessageBox(request) : 0;
    // Answers are counted from 1, so 2 means the button with id 1105. Anything outside the range
    // cancels the box.
    CWnd* button = answer >= 1 && answer <= static_cast<int>(m_nButtonCount)
                       ? GetDlgItem(kFirstButtonId + answer - 1)
                       : nullptr;
    // The messages are posted, not sent, because the dialog is still being initialised; they wait
    // in the queue until its message loop runs.
    if (button != nullptr) {
        // The chosen button is clicked as a player would, once the box runs.
        button->PostMessage(BM_CLICK);
    } else {
        PostMessage(WM_COMMAND, IDCANCEL);
    }
}

BOOL CMessageBoxEx::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= kFirstButtonId &&
        id < kFirstButtonId + static_cast<int>(m_nButtonCount)) {
        // With three buttons, id 1106 ends the dialog with 3. Ids beyond the count go to the base
        // class.
        EndDialog(id - kFirstButtonId + 1);
        return TRUE;
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CMessageBoxEx::OnOK() {
    // Enter presses the default button; a box without buttons ends only by cancelling.
}

// IDCANCEL is itself 2, the number that pressing the second button returns.
void CMessageBoxEx::OnCancel() {
    // Cancelling chooses no button, so that it is never taken for the second one.
    EndDialog(static_cast<int>(kNoButton));
}
