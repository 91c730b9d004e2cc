/*
 * Lets the logged-on user change his face and signature. The fields are filled from the logon
 * record in g_GlobalSettings, not from the card's user, and the same record later tells Apply what
 * has changed. A face picked in the picker comes back as a window message and alters only the
 * preview; nothing leaves the page until the apply button is clicked.
 */
#include "lobby/room/DlgUserInfo_Modify.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/SecurityOption.h"
#include "lobby/logon/PlaceFormView.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

#include <string>

namespace {

// Used both for typing and for reading the box back, so the two limits stay equal.
constexpr int kSignatureLimit = 127;

void RegisterTemplate() {
    // Registered once, when the first page of this kind is constructed; the static keeps later
    // constructions from repeating it.
    static const bool registered = [] {
        using P = CDlgUserInfo_Modify;
        platform::DialogTemplate t = CDlgUserInfo_Modify::PageTemplate(IDD_USER_INFO_MODIFY);
        const DWORD label = WS_CHILD | WS_VISIBLE;
        const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        t.controls = {
            {0, "Static", "当前头像：", label, 20, 14, 40, 10},
            {P::kFace, "Static", "", label, 64, 10, 32, 32},
            {P::kPickFace, "Button", "更换头像", button, 104, 20, 44, 14},
            {0, "Static", "账    号：", label, 20, 54, 40, 10},
            {P::kAccount, "Static", "", label | SS_NOPREFIX, 64, 54, 120, 10},
            {0, "Static", "个性签名：", label, 20, 72, 40, 10},
            {P::kSignature, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 64,
             70, 130, 13},
            {P::kApply, "Button", "信息修改", button, 64, 94, 50, 14},
            {P::kMoreLink, "Static", "修改更多的资料", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 20, 130, 70, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgUserInfo_Modify::CDlgUserInfo_Modify(CUserItem* user) : CDlgUserInfo_Base(IDD_USER_INFO_MODIFY, user) {
    RegisterTemplate();
}

BOOL CDlgUserInfo_Modify::OnInitDialog() {
    CDlgUserInfo_Base::OnInitDialog();
    const tagLogonUserInfo& own = g_GlobalSettings.m_LogonUser;
    m_Face.SubclassDlgItem(kFace, this);
    m_Face.SetLogo(own.wFaceID);
    SetDlgItemText(kAccount, own.szAccount);
    // EM_LIMITTEXT restrains only what the user enters, not text set by the program, which is why
    // Apply passes the limit to ItemText as well.
    SendDlgItemMessage(kSignature, EM_LIMITTEXT, kSignatureLimit);
    SetDlgItemText(kSignature, own.szSignature);
    m_MoreLink.SubclassDlgItem(kMoreLink, this);
    char url[256]{};
    g_GlobalSettings.ReadIniString(url, sizeof(url), INI_KIND_SERVICE, "URL", "UserInfo_Modify", "");
    m_MoreLink.SetUrl(url);
    return TRUE;
}

void CDlgUserInfo_Modify::PaintBackground(HDC dc, int width, int height) {
    FillPage(dc, width, height, USER_INFO_PAGE_COLOUR);
}

void CDlgUserInfo_Modify::ShowPicker() {
    RECT page{};
    GetWindowRect(&page);
    m_Picker.ShowLeftOf(this, page);
}

BOOL CDlgUserInfo_Modify::OnCommand(WPARAM wParam, LPARAM lParam) {
    // BN_CLICKED is checked along with the id, since a control sends other notifications under the
    // same id. Whatever is not handled here goes on to the base, which looks after focus changes.
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == kPickFace) {
            ShowPicker();
            return TRUE;
        }
        if (LOWORD(wParam) == kApply) {
            Apply();
            return TRUE;
        }
    }
    return CDlgUserInfo_Base::OnCommand(wParam, lParam);
}

LRESULT CDlgUserInfo_Modify::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam carries the chosen face number. Only m_Face keeps it, and Apply reads it from there.
    if (message == WM_LOGO_SELECTED) {
        m_Face.SetLogo(static_cast<int>(wParam));
        return 0;
    }
    return CDlgUserInfo_Base::WindowProc(message, wParam, lParam);
}

// Compares the preview and the box with the logon record and sends one request for both. If
// neither differs, it returns and leaves the card open.
void CDlgUserInfo_Modify::Apply() {
    const tagLogonUserInfo& own = g_GlobalSettings.m_LogonUser;
    const std::string signature = ItemText(kSignature, kSignatureLimit);
    const bool faceChanged = m_Face.GetLogo() != own.wFaceID;
    const bool signatureChanged = signature != own.szSignature;
    if (!faceChanged && !signatureChanged) {
        return;
    }
    tagSecurityOption option;
    option.bChangePassword = 0;
    // Taken from the preview in either case, so a change of signature alone sends the present face
    // again.
    option.wFaceID = static_cast<WORD>(m_Face.GetLogo());
    platform::CopyGbk(option.szSignature, signatureChanged ? signature : std::string());
    platform::CopyGbk(option.szNewPassword, own.szLogonKey);
    if (g_pControlBar != nullptr && g_pControlBar->GetPlaceView() != nullptr) {
        g_pControlBar->GetPlaceView()->ChangeUserInfo(option);
    }
    // The record holds a copy of the logon key, which would otherwise stay in memory after the
    // method returns. The wipe must follow ChangeUserInfo, which still needs the field.
    platform::WipeSecret(option.szNewPassword, sizeof(option.szNewPassword));
    GetParent()->PostMessage(WM_CLOSE);
}
