/*
 * Changes the logged-on user's password from three masked boxes. ChangePassword checks the input
 * against the logon record and against itself, and only then hands a request to the place view and
 * closes the card. A refusal shows a message, puts the focus on the box to correct and leaves the
 * card open. The typed passwords are held in local strings that are overwritten on every way out.
 */
#include "lobby/room/DlgUserInfo_Security.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/LobbyStrings.h"
#include "lobby/core/wire/SecurityOption.h"
#include "lobby/logon/PlaceFormView.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/StringTable.h"
#include "platform/user/User.h"

#include <string>

namespace {

constexpr LPCSTR kCaption = "安全设置";
// Serves as the typing limit of all three boxes and as the reading limit in ChangePassword, so
// what is compared is what could be typed.
constexpr int kPasswordLimit = 15;

void RegisterTemplate() {
    static const bool registered = [] {
        using P = CDlgUserInfo_Security;
        platform::DialogTemplate t = CDlgUserInfo_Security::PageTemplate(IDD_USER_INFO_SECURITY);
        const DWORD label = WS_CHILD | WS_VISIBLE;
        const DWORD secret = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL;
        t.controls = {
            {0, "Static", "账    号：", label, 30, 20, 40, 10},
            {P::kAccount, "Static", "", label | SS_NOPREFIX, 72, 20, 110, 10},
            {0, "Static", "旧 密 码：", label, 30, 40, 40, 10},
            {P::kOldPassword, "Edit", "", secret, 72, 38, 100, 13},
            {0, "Static", "新 密 码：", label, 30, 58, 40, 10},
            {P::kNewPassword, "Edit", "", secret, 72, 56, 100, 13},
            {0, "Static", "确认密码：", label, 30, 76, 40, 10},
            {P::kConfirm, "Edit", "", secret, 72, 74, 100, 13},
            {P::kChange, "Button", "修改密码", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 72, 96, 50,
             14},
            {P::kGuardLink, "Static", "申请或修改账号保护", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 30, 130, 80,
             10},
            {P::kCardLink, "Static", "申请密码卡", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 120, 130, 50, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgUserInfo_Security::CDlgUserInfo_Security(CUserItem* user)
    : CDlgUserInfo_Base(IDD_USER_INFO_SECURITY, user) {
    RegisterTemplate();
}

BOOL CDlgUserInfo_Security::OnInitDialog() {
    CDlgUserInfo_Base::OnInitDialog();
    for (int id : {kOldPassword, kNewPassword, kConfirm}) {
        SendDlgItemMessage(id, EM_LIMITTEXT, kPasswordLimit);
    }
    SetDlgItemText(kAccount, g_GlobalSettings.m_LogonUser.szAccount);
    m_GuardLink.SubclassDlgItem(kGuardLink, this);
    m_CardLink.SubclassDlgItem(kCardLink, this);
    char url[256]{};
    g_GlobalSettings.ReadIniString(url, sizeof(url), INI_KIND_SERVICE, "URL", "SafeGuard", "");
    // Both addresses pass through the same buffer, so each link has to receive its own before the
    // next read overwrites it.
    m_GuardLink.SetUrl(url);
    g_GlobalSettings.ReadIniString(url, sizeof(url), INI_KIND_SERVICE, "URL", "PswCard", "");
    m_CardLink.SetUrl(url);
    return TRUE;
}

void CDlgUserInfo_Security::PaintBackground(HDC dc, int width, int height) {
    FillPage(dc, width, height, USER_INFO_PAGE_COLOUR);
}

BOOL CDlgUserInfo_Security::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only a real click on the button counts; other notifications, including the boxes' focus
    // changes, go on to the base.
    if (LOWORD(wParam) == kChange && HIWORD(wParam) == BN_CLICKED) {
        ChangePassword();
        return TRUE;
    }
    return CDlgUserInfo_Base::OnCommand(wParam, lParam);
}

void CDlgUserInfo_Security::Refuse(LPCSTR text, int focus) {
    g_GlobalSettings.ShowMessageBox(m_hWnd, text, kCaption, MB_ICONINFORMATION);
    // The focus is set after the message box has returned, because an open box holds the focus
    // itself.
    if (CWnd* box = GetDlgItem(focus)) {
        box->SetFocus();
    }
}

// The checks run in a fixed order and the first failure decides the message. They only set `send`,
// and there is no early return, so the wiping at the end is reached after a refusal too.
void CDlgUserInfo_Security::ChangePassword() {
    std::string old = ItemText(kOldPassword, kPasswordLimit);
    std::string fresh = ItemText(kNewPassword, kPasswordLimit);
    std::string confirm = ItemText(kConfirm, kPasswordLimit);
    bool send = false;
    if (old != g_GlobalSettings.m_LogonUser.szLogonKey) {
        Refuse("帐号密码错误，请重新输入！", kOldPassword);
    } else if (fresh != confirm) {
        Refuse("新密码与确认密码不相同，请重新输入！", kNewPassword);
    } else if (fresh.empty()) {
        Refuse("密码不能为空，请输入新密码和确认密码！", kNewPassword);
    } else if (fresh.size() < 6) {
        // A password of 1 to 5 bytes is allowed but questioned first: "abcde" asks, "abcdef" is
        // sent at once. Yes takes the user back to the new password box, and any other answer
        // sends the short password as it is.
        char question[512]{};
        LoadString(nullptr, IDS_WEAK_PASSWORD, question, sizeof(question));
        if (g_GlobalSettings.ShowMessageBox(m_hWnd, question, kCaption, MB_ICONQUESTION | MB_YESNO) ==
            IDYES) {
            GetDlgItem(kNewPassword)->SetFocus();
        } else {
            send = true;
        }
    } else {
        send = true;
    }
    if (send) {
        tagSecurityOption option;
        option.bChangePassword = 1;
        // The record has a face field as well, so the present face is sent along with the new
        // password.
        option.wFaceID = g_GlobalSettings.m_LogonUser.wFaceID;
        // This is the word NULL as text, not a null pointer or an empty string.
        platform::CopyGbk(option.szSignature, "NULL");
        platform::CopyGbk(option.szNewPassword, fresh);
        if (g_pControlBar != nullptr && g_pControlBar->GetPlaceView() != nullptr) {
            g_pControlBar->GetPlaceView()->ChangeUserInfo(option);
        }
        platform::WipeSecret(option.szNewPassword, sizeof(option.szNewPassword));
        // The edit controls keep their own copies of the text, which wiping the strings does not
        // reach. They are emptied here because the posted close takes effect only later.
        for (int id : {kOldPassword, kNewPassword, kConfirm}) {
            SetDlgItemText(id, "");
        }
        GetParent()->PostMessage(WM_CLOSE);
    }
    // A string's destructor frees its memory without clearing it, so the three passwords are
    // overwritten first, whether or not a request was sent.
    platform::WipeSecret(old);
    platform::WipeSecret(fresh);
    platform::WipeSecret(confirm);
}
