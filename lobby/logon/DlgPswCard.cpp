/*
 * Puts a card challenge to the user and holds the typed answer until it is wiped. SetChallenge has
 * to run before the dialog opens, because OnInitDialog builds the label from the stored display
 * form. OnOK, OnClose and EndRefused settle the accepted and showing flags before they call
 * EndDialog, so the flags agree with the result the caller gets. After IDOK the answer stays
 * readable through GetAnswer; a refusal wipes it at once.
 */
#include "lobby/logon/DlgPswCard.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/User.h"

#include <cstring>

namespace {

// The static initialiser runs the lambda on the first call only, so constructing further cards
// does not register the template again.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_PSWCARD;
        t.caption = "密码卡验证";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 200;
        t.cy = 96;
        t.controls = {
            {IDC_PSWCARD_LABEL, "Static", "请在下面输入对应坐标的数值", WS_CHILD | WS_VISIBLE | SS_LEFT, 12,
             24, 176, 14},
            {IDC_PSWCARD_ANSWER, "Edit", "",
             WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, 12, 44, 176, 14},
            {IDOK, "Button", "确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 74, 68, 52, 16},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgPswCard::CDlgPswCard() : CSkinDialog(IDD_PSWCARD, nullptr) {
    RegisterTemplate();
}

CDlgPswCard::~CDlgPswCard() {
    Clear();
}

// "A1B2C3" becomes "A1 B2 C3": a blank goes before a capital unless it is the first character.
// Null gives an empty string, and at most 32 characters are read.
std::string CDlgPswCard::DisplayForm(LPCSTR challenge) {
    std::string display;
    for (std::size_t i = 0; challenge != nullptr && challenge[i] != 0 && i < 32; ++i) {
        if (i > 0 && challenge[i] >= 'A' && challenge[i] <= 'Z') {
            display += ' ';
        }
        display += challenge[i];
    }
    return display;
}

BOOL CDlgPswCard::SetChallenge(LPCSTR text) {
    if (text == nullptr) {
        return 0;
    }
    platform::CopyGbk(m_szChallenge, text);
    // Built from the stored copy, not from the argument, so label and challenge agree even when
    // the text was cut. The worst case, 31 capitals, takes 31 + 30 = 61 characters and fits the
    // 64-byte buffer.
    platform::CopyGbk(m_szDisplay, DisplayForm(m_szChallenge).c_str());
    return 1;
}

void CDlgPswCard::Clear() {
    platform::WipeSecret(m_szAnswer, sizeof(m_szAnswer));
    std::memset(m_szChallenge, 0, sizeof(m_szChallenge));
    std::memset(m_szDisplay, 0, sizeof(m_szDisplay));
}

BOOL CDlgPswCard::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // The object can be shown again, so the acceptance and the answer of an earlier run are
    // dropped before the window appears; OnClose would otherwise take the old acceptance for a new
    // one.
    m_bAccepted = 0;
    m_bShowing = 1;
    platform::WipeSecret(m_szAnswer, sizeof(m_szAnswer));
    SetDlgItemText(IDC_PSWCARD_LABEL, platform::FormatString("您的密码卡坐标是:%s", m_szDisplay).c_str());
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_PSWCARD_ANSWER), EM_LIMITTEXT, 15, 0);
    m_OkButton.SubclassDlgItem(IDOK, this);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CenterWindow();
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CDlgPswCard::OnOK() {
    GetDlgItemText(IDC_PSWCARD_ANSWER, m_szAnswer, sizeof(m_szAnswer));
    // An empty answer keeps the dialog open with its flags unchanged, so the user can type again.
    if (m_szAnswer[0] == 0) {
        g_GlobalSettings.ShowMessageBox(m_hWnd, "请输入您的密码卡号码!", "提示", MB_ICONINFORMATION);
        return;
    }
    m_bAccepted = 1;
    m_bShowing = 0;
    EndDialog(IDOK);
}

// Escape is a refusal, as the close box is: the caller sends an answer only for IDOK.
void CDlgPswCard::OnCancel() {
    EndRefused();
}

void CDlgPswCard::OnClose() {
    // A close that arrives after OnOK has accepted keeps the acceptance and its answer; any other
    // close is a refusal.
    if (m_bAccepted) {
        m_bShowing = 0;
        EndDialog(IDOK);
        return;
    }
    EndRefused();
}

void CDlgPswCard::EndRefused() {
    m_bAccepted = 0;
    m_bShowing = 0;
    platform::WipeSecret(m_szAnswer, sizeof(m_szAnswer));
    // The flags and the answer are reset even without a window; only ending the dialog needs one.
    if (m_hWnd != nullptr) {
        EndDialog(IDCANCEL);
    }
}

BEGIN_MESSAGE_MAP(CDlgPswCard, CSkinDialog)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgPswCard, CSkinDialog)
