/*
 * A colour dialog built in memory, with three number boxes for red, green and blue and a preview
 * square. OnInitDialog fills the boxes from m_crColor, and TypedColour reads them back both for
 * the preview and for OnOK. An edit only invalidates the preview; its repaint asks OnCtlColor for
 * a brush of the colour typed so far.
 */
#include "platform/mfc/ColorDialog.h"

#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <string>

namespace {

std::shared_ptr<const platform::DialogTemplate> MakeTemplate() {
    auto t = std::make_shared<platform::DialogTemplate>();
    t->caption = "颜色";
    t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t->cx = 150;
    t->cy = 96;
    const DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const DWORD number = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL;
    // The labels share the id 0xFFFF, since no code here looks them up.
    t->controls = {
        {IDC_COLOR_DIALOG_PREVIEW, "Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT | WS_BORDER, 90, 10, 50, 50},
        {0xFFFF, "Static", "红(&R)：", label, 10, 12, 34, 10},
        {IDC_COLOR_DIALOG_RED, "Edit", "", number, 46, 10, 34, 12},
        {0xFFFF, "Static", "绿(&G)：", label, 10, 30, 34, 10},
        {IDC_COLOR_DIALOG_GREEN, "Edit", "", number, 46, 28, 34, 12},
        {0xFFFF, "Static", "蓝(&U)：", label, 10, 48, 34, 10},
        {IDC_COLOR_DIALOG_BLUE, "Edit", "", number, 46, 46, 34, 12},
        {IDOK, "Button", "确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 20, 72, 50, 14},
        {IDCANCEL, "Button", "取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 80, 72, 50, 14},
    };
    return t;
}

} // namespace

// Drops the top byte of the COLORREF, so m_crColor holds just the three colour bytes.
CColorDialog::CColorDialog(COLORREF initial, DWORD, CWnd* pParentWnd) : m_crColor(initial & 0xFFFFFF) {
    m_pParentWnd = pParentWnd;
    InitModalIndirect(MakeTemplate());
}

BOOL CColorDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    const int ids[3] = {IDC_COLOR_DIALOG_RED, IDC_COLOR_DIALOG_GREEN, IDC_COLOR_DIALOG_BLUE};
    const int values[3] = {GetRValue(m_crColor), GetGValue(m_crColor), GetBValue(m_crColor)};
    for (int i = 0; i < 3; ++i) {
        ::SendMessage(::GetDlgItem(m_hWnd, ids[i]), EM_LIMITTEXT, 3, 0);
        SetDlgItemText(ids[i], std::to_string(values[i]).c_str());
    }
    return TRUE;
}

COLORREF CColorDialog::TypedColour() const {
    int values[3]{};
    const int ids[3] = {IDC_COLOR_DIALOG_RED, IDC_COLOR_DIALOG_GREEN, IDC_COLOR_DIALOG_BLUE};
    for (int i = 0; i < 3; ++i) {
        char text[8]{};
        GetDlgItemText(ids[i], text, sizeof text);
        // Three digits can exceed a colour byte, so a typed 300 becomes 255. An empty box reads as
        // 0, which keeps the preview working while a number is being retyped.
        values[i] = std::clamp(std::atoi(text), 0, 255);
    }
    return RGB(values[0], values[1], values[2]);
}

void CColorDialog::OnOK() {
    // Read before the base class closes the dialog, while the edit boxes still exist. No other
    // step after construction changes m_crColor here.
    m_crColor = TypedColour();
    CDialog::OnOK();
}

BOOL CColorDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The notification is not consumed: it still goes on to the base class after the preview is
    // invalidated.
    if (HIWORD(wParam) == EN_CHANGE) {
        if (HWND preview = ::GetDlgItem(m_hWnd, IDC_COLOR_DIALOG_PREVIEW); preview != nullptr) {
            ::InvalidateRect(preview, nullptr, TRUE);
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

HBRUSH CColorDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (pWnd == nullptr || pWnd->GetDlgCtrlID() != IDC_COLOR_DIALOG_PREVIEW) {
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    // The returned brush is used by the caller after this method ends, so it stays in m_hPreview
    // and is freed at the next request or in the destructor. The dialog keeps ownership, and at
    // most one such brush exists at a time.
    if (m_hPreview != nullptr) {
        DeleteObject(m_hPreview);
    }
    m_hPreview = CreateSolidBrush(TypedColour());
    return m_hPreview;
}

CColorDialog::~CColorDialog() {
    if (m_hPreview != nullptr) {
        DeleteObject(m_hPreview);
    }
}

BEGIN_MESSAGE_MAP(CColorDialog, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)
