/*
 * Opens a small modeless browser window on the invitation page. Show creates the window on first
 * use, reads the address anew and navigates, so calling it again reloads the page in the same
 * window. Closing destroys the window, and PostNcDestroy then decides whether the object goes too.
 */
#include "lobby/services/DlgStartLirr.h"

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/services/WebPopupTemplate.h"
#include "platform/user/User.h"

namespace {

constexpr int kWidth = 390;
constexpr int kHeight = 250;
constexpr char kInvitationPath[] = "/Lirr/LirrFriendsCall.aspx";

} // namespace

CDlgStartLirr::CDlgStartLirr(BOOL deleteOnClose, CWnd* parent)
    : CSkinDialog(IDD_START_LIRR, parent), m_cbDeleteOnClose(deleteOnClose ? 1 : 0) {
    RegisterWebPopupTemplate(IDD_START_LIRR, "发起Tellisk：");
}

// Destroying the window here runs PostNcDestroy, which would delete the object a second time if
// the flag were still set.
CDlgStartLirr::~CDlgStartLirr() {
    if (m_hWnd != nullptr) {
        m_cbDeleteOnClose = 0; // the object is going already
        DestroyWindow();
    }
}

std::string CDlgStartLirr::InvitationPage() {
    char host[256]{};
    g_GlobalSettings.ReadIniString(host, sizeof(host), INI_KIND_SERVICE, "URL", "Lirr_Host", "");
    std::string page = host;
    // The path begins with a slash, so any number of trailing slashes is removed from the host to
    // leave exactly one at the joint.
    while (!page.empty() && page.back() == '/') {
        page.pop_back();
    }
    page += kInvitationPath;
    return IsWebAddress(page.c_str()) ? page : std::string();
}

BOOL CDlgStartLirr::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // Half the window is taken from half the screen: on 1920 x 1080 this gives 960 - 195 = 765 and
    // 540 - 125 = 415.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - kWidth / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2 - kHeight / 2;
    SetWindowPos(nullptr, x, y, kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    GetClientRect(&client);
    client.top = GetYExcursionPos();
    if (m_Browser.Create("", WS_CHILD | WS_VISIBLE, client, this, IDC_START_LIRR_BROWSER)) {
        m_Browser.SetSilent(TRUE);
    }
    return TRUE;
}

void CDlgStartLirr::Show() {
    if (m_hWnd == nullptr && !Create(IDD_START_LIRR, ThreadMainWindow())) {
        return;
    }
    const std::string page = InvitationPage();
    if (!page.empty() && m_Browser.GetSafeHwnd() != nullptr) {
        m_Browser.Navigate(page.c_str());
    }
    ShowWindow(SW_SHOW);
}

// The window is modeless, so it is destroyed directly; the base handler would end a modal loop
// that does not exist.
void CDlgStartLirr::OnCancel() {
    DestroyWindow();
}

void CDlgStartLirr::PostNcDestroy() {
    CSkinDialog::PostNcDestroy();
    // Deleting comes last, as no member may be touched afterwards.
    if (m_cbDeleteOnClose == 1) {
        delete this;
    }
}

BEGIN_MESSAGE_MAP(CDlgStartLirr, CSkinDialog)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgStartLirr, CSkinDialog)
