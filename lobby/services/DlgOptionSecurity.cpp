/*
 * Edits the logged-on user's password, signature and face in a copy of the security record.
 * SetSecurityOption loads the copy, OnInitDialog fills the controls, and SaveOptions checks the
 * password first and then takes over signature and face. m_bChanged collects whether one of the
 * three was replaced, and GetSecurityOption returns it along with the record. The password edits
 * stay disabled until the check box is ticked, and reading them also empties them. The record
 * itself holds a password after a save, which is why the destructor wipes it.
 */
#include "lobby/services/DlgOptionSecurity.h"

#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/LobbyStrings.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/StringTable.h"
#include "platform/user/User.h"

#include <cstring>

namespace {

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgOptionSecurity::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 209;
        t.cy = 172;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        const DWORD secret = shown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD;
        // The face and the link are static controls, which get mouse clicks only with SS_NOTIFY;
        // without it the clicks would pass to the window below.
        t.controls = {
            {COptionFaceChooser::kFace, "Static", "", shown | SS_NOTIFY, 14, 24, 28, 28},
            {COptionFaceChooser::kFaceButton, "Button", "", shown | WS_TABSTOP | BS_PUSHBUTTON, 45, 24, 14,
             14},
            {1330, "Static", "帐号：", shown, 64, 28, 26, 10},
            {CDlgOptionSecurity::kAccount, "Static", "", shown, 92, 28, 100, 10},
            {1331, "Static", "签名：", shown, 64, 44, 26, 10},
            {CDlgOptionSecurity::kSignature, "Edit", "", shown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 92,
             42, 100, 12},
            {CDlgOptionSecurity::kChangePassword, "Button", "修改密码", shown | WS_TABSTOP | BS_AUTOCHECKBOX,
             14, 62, 80, 10},
            {1332, "Static", "原密码：", shown, 14, 78, 60, 10},
            {CDlgOptionSecurity::kOldPassword, "Edit", "", secret, 82, 76, 110, 12},
            {1333, "Static", "新密码：", shown, 14, 94, 60, 10},
            {CDlgOptionSecurity::kNewPassword, "Edit", "", secret, 82, 92, 110, 12},
            {1334, "Static", "确认密码：", shown, 14, 110, 60, 10},
            {CDlgOptionSecurity::kConfirmPassword, "Edit", "", secret, 82, 108, 110, 12},
            {CDlgOptionSecurity::kMoreLink, "Static", "修改更多的资料", shown | SS_NOTIFY, 14, 130, 80, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgOptionSecurity::CDlgOptionSecurity() : CDlgOptionBase(kTemplateId) {
    RegisterTemplate();
}

// SaveOptions leaves a password in szNewPassword even when the user changes none, so the buffer is
// cleared before its memory is released.
CDlgOptionSecurity::~CDlgOptionSecurity() {
    platform::WipeSecret(m_Option.szNewPassword, sizeof m_Option.szNewPassword);
}

int CDlgOptionSecurity::SetSecurityOption(const tagSecurityOption& option) {
    // A user ID of 0 means nobody is logged on. The page then keeps its old record, and m_bEnabled
    // is not set here.
    if (g_GlobalSettings.m_LogonUser.dwUserID == 0) {
        return 0;
    }
    m_Option = option;
    m_bEnabled = TRUE;
    return 1;
}

BOOL CDlgOptionSecurity::GetSecurityOption(tagSecurityOption& option) const {
    if (!m_bCreated) {
        return FALSE;
    }
    // The record is copied even when nothing changed, so the caller has to go by the return value
    // and not by whether its record was filled.
    option = m_Option;
    return m_bChanged;
}

BOOL CDlgOptionSecurity::OnInitDialog() {
    CDlgOptionBase::OnInitDialog();
    // Each showing of the page starts unchanged; after that SaveOptions only ever sets the flag,
    // so a second save without edits does not lose an earlier change.
    m_bChanged = FALSE;
    SendDlgItemMessage(kOldPassword, EM_LIMITTEXT, 15);
    SendDlgItemMessage(kNewPassword, EM_LIMITTEXT, 15);
    SendDlgItemMessage(kConfirmPassword, EM_LIMITTEXT, 15);
    SendDlgItemMessage(kSignature, EM_LIMITTEXT, 127);
    m_MoreLink.SubclassDlgItem(kMoreLink, this);
    m_MoreLink.SetBkColor(kBackColour); // the label's own white would stand out of the page
    char page[256] = {};
    g_SettingsFiles.ReadIniString(page, sizeof page, INI_KIND_SERVICE, "URL", "UserInfo_Modify", "");
    m_MoreLink.SetUrl(page);
    SetDlgItemText(kAccount, g_GlobalSettings.m_LogonUser.szAccount);
    SetDlgItemText(kSignature, m_Option.szSignature);
    // This matches the check box, which starts unticked in a new dialog.
    EnablePasswords(FALSE);
    ScaleChildrenForDpi(this);
    m_FaceChooser.Bind(*this, m_Option.wFaceID);
    return TRUE;
}

LRESULT CDlgOptionSecurity::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The face chooser sees each message first. One it reports as handled ends here with 0 and
    // does not reach the base class.
    if (m_FaceChooser.OnMessage(message, wParam)) {
        return 0;
    }
    return CDlgOptionBase::WindowProc(message, wParam, lParam);
}

void CDlgOptionSecurity::EnablePasswords(BOOL enable) {
    for (int id : {kOldPassword, kNewPassword, kConfirmPassword}) {
        if (CWnd* edit = GetDlgItem(id)) {
            edit->EnableWindow(enable);
        }
    }
}

BOOL CDlgOptionSecurity::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == COptionFaceChooser::kFaceButton && HIWORD(wParam) == BN_CLICKED) {
        m_FaceChooser.ShowPicker();
        return TRUE;
    }
    if (LOWORD(wParam) == kChangePassword && HIWORD(wParam) == BN_CLICKED) {
        // An auto check box flips its state before it sends BN_CLICKED, so this reads the new
        // state.
        const BOOL enable = GetCheck(kChangePassword);
        EnablePasswords(enable);
        if (enable) {
            GetDlgItem(kOldPassword)->SetFocus();
        }
        return TRUE;
    }
    return CDlgOptionBase::OnCommand(wParam, lParam);
}

void CDlgOptionSecurity::OnLinkClick(CSkinHyperLink*) {
    if (CWnd* options = GetParent()) {
        // Posting lets the click handler return before the parent handles the close; sending it
        // would run the close while the link is still inside its own click.
        options->PostMessage(WM_CLOSE);
    }
}

std::string CDlgOptionSecurity::TakeSecret(int id) {
    std::string secret = ControlText(id, 15);
    SetDlgItemText(id, "");
    return secret;
}

// Decides whether the typed passwords may replace the stored one, and copies the new one into the
// record only on acceptance. The checks run in order: old password, equality of the two new ones,
// not empty, then length. All branches meet at the end so that the three local strings are wiped
// whatever the outcome.
BOOL CDlgOptionSecurity::CheckNewPassword() {
    // All three edits are read and emptied before the first check, so after any refusal the user
    // types all three again.
    std::string old = TakeSecret(kOldPassword);
    std::string fresh = TakeSecret(kNewPassword);
    std::string confirm = TakeSecret(kConfirmPassword);
    BOOL accepted = FALSE;
    if (old != g_GlobalSettings.m_LogonUser.szLogonKey) {
        Refuse("帐号密码错误，请重新输入！", kOldPassword);
    } else if (fresh != confirm) {
        Refuse("新密码与确认密码不相同，请重新输入！", kNewPassword);
    } else if (fresh.empty()) {
        // Both new entries are equal at this point, so testing one of them covers both.
        Refuse("密码不能为空，请输入新密码和确认密码！", kNewPassword);
    } else if (fresh.size() <= 5 && fresh != m_Option.szNewPassword &&
               g_GlobalSettings.ShowSystemMessageID("系统配置：", IDS_WEAK_PASSWORD,
                                                    MB_ICONQUESTION | MB_YESNO) == IDYES) {
        // Up to five bytes brings up the question: "abc" is asked about, "abcdef" is not. Yes goes
        // back to the edit without accepting; any other answer accepts the short password. One
        // equal to the password already in the record skips the question.
        GetDlgItem(kNewPassword)->SetFocus();
    } else {
        platform::CopyGbk(m_Option.szNewPassword, fresh);
        m_bChanged = TRUE;
        accepted = TRUE;
    }
    platform::WipeSecret(old);
    platform::WipeSecret(fresh);
    platform::WipeSecret(confirm);
    return accepted;
}

BOOL CDlgOptionSecurity::SaveOptions(int) {
    m_Option.bChangePassword = GetCheck(kChangePassword);
    if (m_Option.bChangePassword) {
        // Leaving here keeps signature and face as they were, though bChangePassword already holds
        // the state of the check box.
        if (!CheckNewPassword()) {
            return FALSE;
        }
    } else {
        // Without a change the record carries the current log-on password, and m_bChanged is left
        // alone.
        platform::CopyGbk(m_Option.szNewPassword, g_GlobalSettings.m_LogonUser.szLogonKey);
    }
    const std::string signature = ControlText(kSignature, 127);
    if (signature != m_Option.szSignature) {
        platform::CopyGbk(m_Option.szSignature, signature);
        m_bChanged = TRUE;
    }
    // Comparing with the record first means that picking another face and then the old one again
    // does not count as a change.
    if (m_FaceChooser.GetFace() != m_Option.wFaceID) {
        m_Option.wFaceID = static_cast<WORD>(m_FaceChooser.GetFace());
        m_bChanged = TRUE;
    }
    return TRUE;
}
