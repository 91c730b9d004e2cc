/*
 * Edits a tagChatOptions value: OnInitDialog copies m_Options into the controls through Show, and
 * OnOK copies the controls back. In between, the controls alone hold the player's choices, so
 * leaving without OK keeps m_Options as it was. The table kBoxes ties the check boxes to their
 * style flags and serves both directions.
 */
#include "lobby/room/DlgChatColor.h"

#include "platform/controls/ButtonTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

namespace {

// Pairs a check box with a pointer to the tagChatStyle member it edits, so that one loop can serve
// all the boxes.
struct StyleBox {
    int id;
    BOOL tagChatStyle::*value;
};
// A new style flag needs a row here and a control in the template; showing, reading and storing it
// then follow from the loops.
constexpr StyleBox kBoxes[] = {
    {IDC_CHAT_COLOR_BOLD, &tagChatStyle::bBold},           {IDC_CHAT_COLOR_ITALIC, &tagChatStyle::bItalic},
    {IDC_CHAT_COLOR_UNDERLINE, &tagChatStyle::bUnderline}, {IDC_CHAT_COLOR_SCROLL, &tagChatStyle::bScroll},
    {IDC_CHAT_COLOR_FIRE, &tagChatStyle::bFire},           {IDC_CHAT_COLOR_EMBOSS, &tagChatStyle::bEmboss},
};

void RegisterTemplate() {
    // The initialiser of a local static runs once per process, so further dialogs do not register
    // the template again.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_CHAT_COLOR;
        t.caption = "聊天设置";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER;
        t.cx = 180;
        t.cy = 150;
        const DWORD box = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
        const DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
        const DWORD picker = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
        t.controls = {
            {0xFFFF, "Button", "字体", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 6, 22, 80, 64},
            {IDC_CHAT_COLOR_BOLD, "Button", "粗体", box, 14, 34, 60, 12},
            {IDC_CHAT_COLOR_ITALIC, "Button", "斜体", box, 14, 50, 60, 12},
            {IDC_CHAT_COLOR_UNDERLINE, "Button", "下划线", box, 14, 66, 60, 12},
            {0xFFFF, "Button", "特效", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 94, 22, 80, 64},
            {IDC_CHAT_COLOR_SCROLL, "Button", "滚动", box, 102, 34, 60, 12},
            {IDC_CHAT_COLOR_FIRE, "Button", "火焰", box, 102, 50, 60, 12},
            {IDC_CHAT_COLOR_EMBOSS, "Button", "浮雕", box, 102, 66, 60, 12},
            {0xFFFF, "Static", "文字颜色：", label, 10, 96, 50, 10},
            {IDC_CHAT_COLOR_TEXT, "Button", "", picker, 60, 93, 30, 14},
            {0xFFFF, "Static", "背景颜色：", label, 96, 96, 50, 10},
            {IDC_CHAT_COLOR_BACK, "Button", "", picker, 144, 93, 30, 14},
            {IDC_CHAT_COLOR_DEFAULTS, "Button", "默认", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 126, 46, 15},
            {IDOK, "Button", "确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 126, 46, 15},
            {IDCANCEL, "Button", "取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 124, 126, 46, 15},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgChatColor::CDlgChatColor(CWnd* parent) : CSkinDialog(IDD_CHAT_COLOR, parent) {
    RegisterTemplate();
}

tagChatOptions CDlgChatColor::Defaults(const tagChatOptions& current) {
    // Copying first is what carries scroll, fire and emboss through; only the three font flags and
    // the two colours are overwritten below.
    tagChatOptions defaults = current;
    defaults.style.bBold = defaults.style.bItalic = defaults.style.bUnderline = FALSE;
    defaults.crText = 0xFFFFFF;
    defaults.crBack = RGB(35, 112, 162);
    return defaults;
}

BOOL CDlgChatColor::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // Attaches the pickers to the template's owner-drawn buttons before Show gives them their
    // colours.
    m_TextColour.SubclassDlgItem(IDC_CHAT_COLOR_TEXT, this);
    m_BackColour.SubclassDlgItem(IDC_CHAT_COLOR_BACK, this);
    Show(m_Options);
    return TRUE;
}

void CDlgChatColor::Show(const tagChatOptions& options) {
    for (const StyleBox& box : kBoxes) {
        CheckDlgButton(box.id, options.style.*box.value ? BST_CHECKED : BST_UNCHECKED);
    }
    m_TextColour.SetColor(options.crText);
    m_BackColour.SetColor(options.crBack);
}

BOOL CDlgChatColor::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_CHAT_COLOR_DEFAULTS) {
        // Starts from the boxes as they stand on screen, not from m_Options, so an effect ticked
        // but not yet confirmed survives. The colours need no reading because Defaults replaces
        // both.
        tagChatOptions shown;
        for (const StyleBox& box : kBoxes) {
            shown.style.*box.value = IsDlgButtonChecked(box.id) == BST_CHECKED;
        }
        Show(Defaults(shown));
        return TRUE;
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

// The base call comes last because it ends the dialog, and the choices are read from its live
// controls.
void CDlgChatColor::OnOK() {
    for (const StyleBox& box : kBoxes) {
        m_Options.style.*box.value = IsDlgButtonChecked(box.id) == BST_CHECKED;
    }
    m_Options.crText = m_TextColour.GetColor();
    m_Options.crBack = m_BackColour.GetColor();
    CSkinDialog::OnOK();
}
