/*
 * Keeps one browser control filling a caption window, and treats storing an address and loading it
 * as separate steps. SetUrl only copies the text; the page is loaded when Show is called with a
 * nonzero value, so the address has to be set first. Closing hides the window and leaves the
 * browser and the address in place for the next Show.
 */
#include "frame/panels/UserAvatarDialog.h"

#include "platform/base/Gbk.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

namespace {

constexpr UINT kBrowser = 1219;

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CUserAvatarDialog::kTemplateId;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.caption = "Vanto秀";
        t.cx = 218;
        t.cy = 161;
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CUserAvatarDialog::CUserAvatarDialog() : CDialog(kTemplateId, nullptr) {
    RegisterTemplate();
}

void CUserAvatarDialog::SetUrl(LPCSTR url) {
    platform::CopyGbk(m_szUrl, url != nullptr ? url : "");
}

BOOL CUserAvatarDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    m_Browser.Create("", WS_CHILD | WS_VISIBLE, client, this, kBrowser);
    return TRUE;
}

void CUserAvatarDialog::Show(BOOL show) {
    if (m_hWnd == nullptr) {
        return;
    }
    if (show) {
        if (m_Browser.GetSafeHwnd() != nullptr) {
            m_Browser.Navigate(m_szUrl);
        }
        ShowWindow(SW_SHOW);
    } else {
        ShowWindow(SW_HIDE);
    }
}

void CUserAvatarDialog::OnClose() {
    ShowWindow(SW_HIDE);
}

void CUserAvatarDialog::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has created the browser, so the handle is
    // tested first.
    if (m_Browser.GetSafeHwnd() != nullptr) {
        m_Browser.MoveWindow(0, 0, cx, cy, TRUE);
    }
}
