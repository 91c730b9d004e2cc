/*
 * Shows a web address in a browser control that fills one page of the user card. Navigate stores
 * the address before it tests the window and the address itself, and RefreshPage opens the stored
 * one again whenever the page is visible.
 */
#include "lobby/room/DlgUserInfo_Web.h"

#include "lobby/core/wire/WebAddress.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

namespace {

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t = CDlgUserInfo_Web::PageTemplate(IDD_USER_INFO_WEB);
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgUserInfo_Web::CDlgUserInfo_Web(CUserItem* user) : CDlgUserInfo_Base(IDD_USER_INFO_WEB, user) {
    RegisterTemplate();
}

BOOL CDlgUserInfo_Web::OnInitDialog() {
    RECT client{};
    GetClientRect(&client);
    m_Browser.Create("", WS_CHILD | WS_VISIBLE, client, this, IDC_USER_INFO_BROWSER);
    return CDlgUserInfo_Base::OnInitDialog();
}

void CDlgUserInfo_Web::Navigate(const std::string& url) {
    m_strUrl = url;
    // Before OnInitDialog has made the browser only the stored address changes, and RefreshPage
    // can open it later.
    if (m_Browser.GetSafeHwnd() != nullptr && IsWebAddress(url.c_str())) {
        m_Browser.Navigate(url.c_str());
    }
}

void CDlgUserInfo_Web::OnPageSize(int width, int height) {
    if (m_Browser.GetSafeHwnd() != nullptr) {
        // FALSE asks for no repaint with the move.
        m_Browser.MoveWindow(0, 0, width, height, FALSE);
    }
}

void CDlgUserInfo_Web::PaintBackground(HDC dc, int width, int height) {
    FillPage(dc, width, height, RGB(255, 255, 255));
}

BOOL CDlgUserInfo_Web::RefreshPage() {
    if (GetSafeHwnd() != nullptr && IsWindowVisible()) {
        Navigate(m_strUrl);
    }
    return TRUE;
}
