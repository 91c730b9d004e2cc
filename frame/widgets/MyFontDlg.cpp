/*
 * Runs a font dialog on a template built in code, offering style, underline and colour while face,
 * size and character set have a single entry each. The constructors register the template and keep
 * the starting values, OnInitDialog puts those into the controls, and OnOK reads the choices back
 * into the members for the caller.
 */
#include "frame/widgets/MyFontDlg.h"

#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/DialogTypes.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

namespace {

constexpr int kPointSize = 9;

void RegisterTemplate() {
    // A local static is initialised once, so the template is registered by the first dialog
    // constructed and later ones reuse it. It has to be there before the dialog is run by its id.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CMyFontDlg::kTemplateId;
        t.caption = "字体选择";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        t.cx = 236;
        t.cy = 179;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        const DWORD list = shown | WS_TABSTOP | CBS_DROPDOWNLIST;
        t.controls = {
            {1400, "Static", "字体(F)", shown, 7, 7, 80, 9},
            {CMyFontDlg::kFace, "ComboBox", "", list, 7, 17, 80, 12},
            {1401, "Static", "字形(Y)", shown, 94, 7, 70, 9},
            {CMyFontDlg::kStyle, "ComboBox", "", list, 94, 17, 70, 12},
            {1402, "Static", "大小(pt)", shown, 171, 7, 58, 9},
            {CMyFontDlg::kSize, "ComboBox", "", list, 171, 17, 58, 12},
            {1403, "Button", "效果", shown | BS_GROUPBOX, 7, 38, 80, 70},
            {CMyFontDlg::kUnderline, "Button", "下划线", shown | WS_TABSTOP | BS_AUTOCHECKBOX, 14, 52, 60,
             10},
            {1404, "Static", "颜色(C)", shown, 14, 70, 60, 9},
            {CMyFontDlg::kColour, "ComboBox", "", list | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 14, 81, 68, 14},
            {1405, "Button", "示例", shown | BS_GROUPBOX, 94, 38, 135, 70},
            {1406, "Static", "", shown, 100, 50, 122, 50},
            {1407, "Static", "字符集(R)", shown, 94, 114, 135, 9},
            {CMyFontDlg::kCharset, "ComboBox", "", list, 94, 124, 135, 12},
            {IDOK, "Button", "确定", shown | WS_TABSTOP | BS_DEFPUSHBUTTON, 122, 156, 50, 14},
            {IDCANCEL, "Button", "取消", shown | WS_TABSTOP | BS_PUSHBUTTON, 179, 156, 50, 14},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CMyFontDlg::CMyFontDlg(CWnd* parent) : CDialog(kTemplateId, parent) {
    RegisterTemplate();
}

// The unnamed int is ignored: the size comes from kPointSize when OK is pressed.
CMyFontDlg::CMyFontDlg(CWnd* parent, BOOL italic, BOOL underline, BOOL bold, int, COLORREF colour)
    : CDialog(kTemplateId, parent), m_bUnderline(underline), m_bBold(bold), m_bItalic(italic),
      m_crColour(colour) {
    RegisterTemplate();
}

int CMyFontDlg::StyleOf(BOOL bold, BOOL italic) {
    if (bold && italic) {
        return kBoldItalic;
    }
    return bold ? kBold : italic ? kItalic : kRegular;
}

void CMyFontDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Ties m_ColourList to its combo box. The exchange runs inside CDialog::OnInitDialog, so the
    // list can be used only after that call.
    DDX_Control(pDX, kColour, m_ColourList);
}

BOOL CMyFontDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_ColourList.InitializeDefaultColors();
    // The colours are filled in first, so that the starting one can be found among them.
    m_ColourList.SelectColour(m_crColour);
    const auto fill = [this](int id, std::initializer_list<const char*> entries, int selected) {
        for (const char* entry : entries) {
            SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        }
        SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(selected));
    };
    fill(kFace, {"宋体"}, 0);
    fill(kCharset, {"西方"}, 0);
    fill(kSize, {"9"}, 0);
    // The entries must stand in the order of the style constants, because StyleOf's result serves
    // directly as the zero-based list position and OnOK compares the position with the same
    // constants.
    fill(kStyle, {"常规", "斜体", "粗体", "粗斜体"}, StyleOf(m_bBold, m_bItalic));
    CheckDlgButton(kUnderline, m_bUnderline ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CMyFontDlg::OnOK() {
    // The controls are read before CDialog::OnOK ends the dialog. One list position yields both
    // flags: kBoldItalic sets bold and italic, kRegular neither. Face and character set are not
    // read back.
    const int style = static_cast<int>(SendDlgItemMessage(kStyle, CB_GETCURSEL));
    m_bBold = style == kBold || style == kBoldItalic ? TRUE : FALSE;
    m_bItalic = style == kItalic || style == kBoldItalic ? TRUE : FALSE;
    m_bUnderline = IsDlgButtonChecked(kUnderline) == BST_CHECKED ? TRUE : FALSE;
    m_nSize = kPointSize;
    m_crColour = m_ColourList.GetSelectedColour();
    CDialog::OnOK();
}
