/*
 * Lets the user type the code seen in a picture that the owning CVerifyCode draws during OnPaint.
 * The prompt may be set before or after the window exists, since SetPrompt stores it and
 * OnInitDialog applies it. OnOK copies the edit into m_szCode before ending the dialog, so GetCode
 * still works once the window is gone.
 */
#include "lobby/logon/DlgVCode.h"

#include "lobby/logon/VerifyCode.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/user/User.h"

namespace {

// Dialog units of its 9-point font, 1.5 pixels each; the picture sits at (40, 15).
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_VCODE;
        t.caption = "验证码";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 280;
        t.cy = 100;
        t.controls = {
            {IDC_VCODE_PROMPT, "Static", "请输入验证码:", WS_CHILD | WS_VISIBLE | SS_LEFT, 26, 58, 230, 12},
            {IDC_VCODE_EDIT, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 26,
             72, 150, 14},
            {IDOK, "Button", "确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 190, 71, 50, 16},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgVCode::CDlgVCode(CVerifyCode* owner, CWnd* parent) : CSkinDialog(IDD_VCODE, parent), m_pOwner(owner) {
    RegisterTemplate();
}

CDlgVCode::~CDlgVCode() {
    // The typed code outlives the window for the caller's sake, so it is wiped with the object.
    platform::WipeSecret(m_szCode, sizeof(m_szCode));
}

void CDlgVCode::SetPrompt(LPCSTR text) {
    platform::CopyGbk(m_szPrompt, text != nullptr ? text : "");
    // Without a window the text is only stored. An empty prompt at opening leaves the template's
    // own text; on an open window it blanks the label.
    if (m_hWnd != nullptr) {
        SetDlgItemText(IDC_VCODE_PROMPT, m_szPrompt);
    }
}

BOOL CDlgVCode::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    if (m_szPrompt[0] != 0) {
        SetDlgItemText(IDC_VCODE_PROMPT, m_szPrompt);
    }
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_VCODE_EDIT), EM_LIMITTEXT, sizeof(m_szCode) - 1, 0);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_VCODE_EDIT));
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose the
    // control itself.
    return FALSE;
}

// Focus given to the dialog itself is passed on to the edit, so typing always lands there.
void CDlgVCode::OnSetFocus(CWnd*) {
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_VCODE_EDIT));
}

// An empty entry ends the dialog with IDOK as well, so the caller has to expect an empty code.
void CDlgVCode::OnOK() {
    GetDlgItemText(IDC_VCODE_EDIT, m_szCode, sizeof(m_szCode));
    EndDialog(IDOK);
}

void CDlgVCode::OnPaint() {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    HBRUSH grey = CreateSolidBrush(RGB(240, 240, 240));
    HGDIOBJ oldBrush = SelectObject(hdc, grey);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    // With the null pen no outline is drawn and the shape comes out one pixel smaller each way;
    // the + 1 makes up for it.
    RoundRect(hdc, client.left, client.top, client.right + 1, client.bottom + 1, 5, 5);
    // The brush has to be out of the device context before DeleteObject can free it.
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(grey);
    // Drawn after the background, which would otherwise cover the picture.
    if (m_pOwner != nullptr) {
        m_pOwner->Draw(hdc, 40, 15);
    }
    EndPaint(m_hWnd, &ps);
}
