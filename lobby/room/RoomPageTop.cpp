// The top of a room page: the navigation bar docked at its top left, the room's title below it and
// the system-message strip beside the title.

#include "lobby/room/RoomPageTop.h"

#include "lobby/core/navigation/NavigationDlg.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/RoomPaneLayout.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

constexpr int kTitleLeft = 10;
constexpr int kTitleWidth = 250;
constexpr int kTitleHeight = 14;
constexpr int kStripLeft = 280;
constexpr int kStripHeight = 15;

} // namespace

// The bar is one global window that can sit in another parent, so its present parent decides, not
// a flag kept here. Without a bar, a bar window or a room window the answer is false.
bool CRoomPageTop::HoldsNavigationBar() const {
    return g_pNavigationDlg != nullptr && g_pNavigationDlg->GetSafeHwnd() != nullptr &&
           m_Window.m_hWnd != nullptr && ::GetParent(g_pNavigationDlg->GetSafeHwnd()) == m_Window.m_hWnd;
}

// Without a bar this is 0, and the title, the strip and the tables move up by the bar's height.
int CRoomPageTop::NavigationBarHeight() {
    return g_pNavigationDlg != nullptr ? g_pNavigationDlg->GetBarHeight() : 0;
}

void CRoomPageTop::CreatePageTop() {
    if (g_GlobalSettings.ReadIniInt(INI_KIND_SERVICE, "RoomOpt", "ShowTopAd", 0) > 0) {
        // Made before the layout below, which skips a strip that has no window yet.
        m_AdBar.CreateBar(&m_Window);
    }
    RECT client{};
    m_Window.GetClientRect(&client);
    // Places the title and strip even when there is no bar to dock; DockNavigationBar then returns
    // without a layout of its own.
    LayOutPageTop(client.right);
    DockNavigationBar();
}

void CRoomPageTop::LayOutPageTop(int cx) {
    const int bar = NavigationBarHeight();
    const int left = m_Pane.TableAreaRight(cx);
    if (CWnd* title = m_Window.GetDlgItem(IDC_ROOM_TITLE)) {
        // The title ends at bar + 20, four pixels above TablesTop().
        title->MoveWindow(kTitleLeft, bar + 6, kTitleWidth, kTitleHeight);
    }
    if (m_AdBar.GetSafeHwnd() != nullptr) {
        // With the table area ending at 596 the strip is 316 wide; an area narrower than 280 gives
        // width 0, not a negative one.
        m_AdBar.MoveWindow(kStripLeft, bar + 5, std::max(left - kStripLeft, 0), kStripHeight);
    }
    if (HoldsNavigationBar()) {
        g_pNavigationDlg->MoveWindow(0, 0, left, bar);
        g_pNavigationDlg->SetLayout(left, FALSE, FALSE);
    }
}

void CRoomPageTop::DockNavigationBar() {
    if (g_pNavigationDlg == nullptr || g_pNavigationDlg->GetSafeHwnd() == nullptr ||
        m_Window.m_hWnd == nullptr) {
        return;
    }
    g_pNavigationDlg->SetParentWnd(&m_Window);
    RECT client{};
    m_Window.GetClientRect(&client);
    // Laid out again after the re-parenting, since LayOutPageTop moves the bar only once
    // HoldsNavigationBar() finds it in this window.
    LayOutPageTop(client.right);
    g_pNavigationDlg->ShowWindow(SW_SHOW);
}

void CRoomPageTop::ReleaseNavigationBar() {
    // A room's window goes with its children: the bar goes back to the main window first.
    if (HoldsNavigationBar()) {
        g_pNavigationDlg->ShowWindow(SW_HIDE);
        CWinApp* app = AfxGetApp();
        g_pNavigationDlg->SetParentWnd(app != nullptr ? app->GetMainWnd() : nullptr);
    }
}
