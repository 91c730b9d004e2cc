/*
 * Shows a page from the SMS web host in a browser control that fills a small dialog. A request to
 * show a page first builds the address from the settings, then creates the window if there is
 * none, and finally navigates and shows it. Closing destroys the window, and the last window
 * message decides whether the object is freed too.
 */
#include "lobby/services/DlgMobileMessage.h"

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Format.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/User.h"

namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 320;

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_MOBILE_MESSAGE;
        t.caption = "手机短信：";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 289;
        t.cy = 215;
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

std::string SmsHost() {
    char host[MAX_PATH]{};
    g_GlobalSettings.ReadIniString(host, sizeof(host), INI_KIND_SERVICE, "Service", "SmsSite", "");
    std::string text = host[0] != 0 ? std::string(host) : g_GlobalSettings.GetServicePage("");
    // Page paths begin with a slash, so trailing ones are cut: a host ending in "//" loses both
    // and joins with a single slash.
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

} // namespace

CDlgMobileMessage::CDlgMobileMessage(BYTE deleteOnClose, CWnd* parent)
    : CSkinDialog(IDD_MOBILE_MESSAGE, parent), m_bDeleteOnClose(deleteOnClose) {
    RegisterTemplate();
}

CDlgMobileMessage::~CDlgMobileMessage() {
    if (m_hWnd != nullptr) {
        m_bDeleteOnClose = 0; // already being deleted
        DestroyWindow();
    }
}

std::string CDlgMobileMessage::ShortMessagePage(int messageID) {
    return platform::FormatString("%s/SmsSystem/smsGetPieceSmsBySmsID2.aspx?shortMessageID=%ld",
                                  SmsHost().c_str(), static_cast<long>(messageID));
}

std::string CDlgMobileMessage::FriendsListPage() {
    return SmsHost() + "/SmsSystem/smsFriendsList2.aspx";
}

BOOL CDlgMobileMessage::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // On a 1920 x 1080 screen this gives x = 960 - 220 = 740 and y = 540 - 160 = 380. The resize
    // comes before the browser is created, so the client rectangle it fills is the final one.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - kWidth / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2 - kHeight / 2;
    SetWindowPos(nullptr, x, y, kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(&client);
    if (m_Browser.Create("", WS_CHILD | WS_VISIBLE, client, this, IDC_MOBILE_MESSAGE_BROWSER)) {
        m_Browser.SetSilent(TRUE);
    }
    return TRUE;
}

BOOL CDlgMobileMessage::EnsureWindow() {
    if (m_hWnd != nullptr) {
        return TRUE;
    }
    CWinApp* app = AfxGetApp();
    return Create(IDD_MOBILE_MESSAGE, app != nullptr ? app->GetMainWnd() : nullptr);
}

// With an empty host the page builders return the bare path, so a leading slash is the sign that
// no host is set.
void CDlgMobileMessage::ShowPage(const std::string& page, int show) {
    // Without an SMS host there is no page: no window either (a hidden one would never close).
    if (page.empty() || page.front() == '/' || !EnsureWindow()) {
        return;
    }
    m_Browser.Navigate(page.c_str());
    ShowWindow(show);
}

void CDlgMobileMessage::ShowShortMessage(int messageID) {
    ShowPage(ShortMessagePage(messageID), SW_SHOWNOACTIVATE);
}

void CDlgMobileMessage::ShowFriendsList() {
    ShowPage(FriendsListPage(), SW_SHOW);
}

void CDlgMobileMessage::OnCancel() {
    DestroyWindow();
}

void CDlgMobileMessage::OnClose() {
    DestroyWindow();
}

// The object may be gone after the delete, so nothing may touch a member past it, and a caller
// that made it with new must not keep using its pointer once the window closes.
void CDlgMobileMessage::PostNcDestroy() {
    CSkinDialog::PostNcDestroy();
    if (m_bDeleteOnClose == 1) {
        delete this;
    }
}
