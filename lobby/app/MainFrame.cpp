/*
 * Runs the lobby's main window and its tray icon. Creation registers the resources and hot keys,
 * then builds the navigation dialog and the control bar; after that most handlers only pass
 * requests on to the bar, the navigation dialog or the instant-messaging thread behind the bar.
 * ShowTrayNotice and OnTrayNotify share the pending flag and the flash timer, so a notice lasts
 * until the icon is double-clicked. Settings, friends and the game tree are saved when the window
 * is destroyed.
 */
#include "lobby/app/MainFrame.h"

#include "components/Zallit/PropertyOperate.h"
#include "lobby/app/ExitPage.h"
#include "lobby/app/LobbyResources.h"
#include "lobby/core/bitmaps/BitmapPixels.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/options/ClickStats.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/LobbyStrings.h"
#include "lobby/core/web/HtmlViewEx.h"
#include "lobby/logon/DlgLogonEx.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/DlgFirendManage.h"
#include "lobby/services/FriendThread.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/HotKeys.h"
#include "platform/user/StringTable.h"
#include "platform/user/User.h"
#include "platform/user/VirtualKeys.h"

namespace {

constexpr LPCSTR kTip = "Vantorio";
constexpr LPCSTR kMessageTip = "接收消息";
constexpr UINT kFlashMs = 500;

// WM_SETICON's kinds of icon.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// Sent to the top-level windows when the tray's host starts again.
const UINT g_uTaskbarCreated = RegisterWindowMessage("TaskbarCreated");

// A 32 x 32 icon of an avatar picture, the key colour outside the face left out; null when the
// picture cannot be read.
HICON AvatarIcon(HBITMAP picture) {
    constexpr int kSide = 32;
    int width = 0, height = 0;
    std::vector<DWORD> pixels = ReadBitmapPixels(picture, width, height);
    // The mask and both bitmaps below are sized for 32 x 32, so a picture of another size is
    // refused here, not scaled.
    if (width != kSide || height != kSide) {
        return nullptr;
    }
    // One bit a pixel, 4 bytes a row; a set bit is transparent.
    BYTE mask[kSide * kSide / 8]{};
    const DWORD key = 0x00008080; // 0x808000 as 0x00RRGGBB
    for (int i = 0; i < kSide * kSide; ++i) {
        if ((pixels[i] & 0x00FFFFFF) == key) {
            // Pixel 33, the second of row 1, sets bit 0x40 of byte 4.
            mask[i / 8] |= static_cast<BYTE>(0x80 >> (i % 8));
            // The colour is cleared as well, so neither colour nor alpha remains under a
            // transparent pixel.
            pixels[i] = 0;
        }
    }
    HBITMAP maskBitmap = CreateBitmap(kSide, kSide, 1, 1, mask);
    HBITMAP colourBitmap = CreateBitmap(kSide, kSide, 1, 32, pixels.data());
    ICONINFO info{TRUE, 0, 0, maskBitmap, colourBitmap};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it made an
    // icon.
    DeleteObject(maskBitmap);
    DeleteObject(colourBitmap);
    return icon;
}

} // namespace

namespace lobby {

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
    for (HICON icon : {m_hNormalIcon, m_hMessageIcon, m_hAvatarIcon}) {
        if (icon != nullptr) {
            DestroyIcon(icon);
        }
    }
}

bool CMainFrame::IsLoggedOn() const {
    return m_ControlBar.IsLoggedOn() != FALSE;
}

void CMainFrame::PostFriendShow(WPARAM how) {
    // Through the bar, which owns the thread; nothing when it does not run.
    m_ControlBar.PostToYixThread(WM_FRIEND_SHOW, how, 0);
}

// Makes the log-on window topmost and at once ordinary again, which lifts it over other programs'
// windows without pinning it there. Does nothing while there is no place view or the dialog has no
// window.
void CMainFrame::BringLogonWindowForward() {
    CPlaceFormView* view = m_ControlBar.GetPlaceView();
    CDlgLogonEx* logon = view != nullptr ? view->GetLogonDialog() : nullptr;
    if (logon == nullptr || logon->m_hWnd == nullptr) {
        return;
    }
    ::SetWindowPos(logon->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(logon->m_hWnd);
    ::SetWindowPos(logon->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(logon->m_hWnd);
    logon->ShowWindow(logon->IsIconic() ? SW_RESTORE : SW_SHOW);
}

void CMainFrame::ShowNormalTrayIcon() {
    m_TrayIcon.SetIcon(m_hNormalIcon, kTip);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSkinFrameWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    // Has to come before the LoadIcon and LoadString calls below, which look up by ID what is
    // registered here.
    RegisterLobbyResources();
    LoadCaptionSkin(g_GlobalSettings.GetSkinPath(""));
    m_hNormalIcon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hNormalIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hNormalIcon));
    m_hMessageIcon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_MESSAGE));

    char title[64]{};
    LoadString(AfxGetInstanceHandle(), IDS_APPLICATION_TITLE, title, sizeof(title));
    SetWindowText(title);

    // Alt+F12 always hides the lobby; a combination of the user's options acts as well.
    RegisterHotKey(m_hWnd, BOSS_KEY_ID, MOD_ALT, VK_F12);
    // Without entries in the user's INI this gives modifier 1 and key 123, which is Alt+F12 again.
    const UINT modifiers =
        static_cast<UINT>(g_GlobalSettings.ReadIniInt(INI_KIND_USER, "HotKey", "KeyModifiers", 1));
    const UINT key =
        static_cast<UINT>(g_GlobalSettings.ReadIniInt(INI_KIND_USER, "HotKey", "KeyVirtual", 123));
    RegisterHotKey(m_hWnd, BOSS_KEY_ID, modifiers, key);

    // The control bar makes the lobby view, which opens the log-on window; the main window stays
    // hidden until the game list has arrived.
    m_NavigationDlg.Create(this);
    // The bar receives a pointer to the navigation dialog, which is therefore created first.
    m_ControlBar.CreateBar(this, &m_NavigationDlg);

    // Binding comes before the icon is first shown; from then on its mouse events arrive as
    // WM_TRAY_NOTIFY in OnTrayNotify.
    m_TrayIcon.Bind(m_hWnd, WM_TRAY_NOTIFY);
    ShowNormalTrayIcon();

    CenterWindow();
    BringWindowToTop(m_hWnd);
    SetActiveWindow(m_hWnd);
    m_ControlBar.ShowWindow(SW_SHOW);
    return 0;
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    lpMMI->ptMinTrackSize = POINT{800, 540};
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
    CSkinFrameWnd::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED) {
        return; // nothing shows: the pages keep their layout for the window's return
    }
    int barHeight = 0;
    // A size message can arrive before OnCreate has made the bar. The bar height then counts as 0
    // and the page takes the whole client area.
    if (m_ControlBar.m_hWnd != nullptr) {
        RECT bar{};
        m_ControlBar.GetWindowRect(&bar);
        barHeight = bar.bottom - bar.top;
        m_ControlBar.SetWindowPos(nullptr, 0, 0, cx, barHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // With a bar 90 high in a client area of 1000 x 700 the page is {0, 90, 1000, 700}.
    m_rcPage = RECT{0, barHeight, cx, cy};
    m_ControlBar.SetViewRect(m_rcPage);
    Invalidate(FALSE);
}

// Toggles the lobby. A visible window is hidden together with its tray icon, the friend window and
// the rooms; a hidden one comes back maximised with all of them, provided that a log-on exists.
void CMainFrame::OnHotKey(UINT, UINT, UINT) {
    if (IsWindowVisible()) {
        // With the icon removed and the window hidden, OnTaskbarCreated does not add the icon
        // again.
        m_TrayIcon.Remove();
        ShowWindow(SW_HIDE);
        PostFriendShow(0);
        m_ControlBar.NotifyRoomsHidden(TRUE);
        return;
    }
    if (!IsLoggedOn()) {
        m_ControlBar.NotifyRoomsHidden(FALSE); // before the log-on the window stays hidden
        return;
    }
    ShowNormalTrayIcon();
    ShowWindow(SW_SHOWMAXIMIZED);
    PostFriendShow(5);
    m_ControlBar.NotifyRoomsHidden(FALSE);
}

// The mouse message is in lParam. A double click shows the main window or, before the log-on, the
// log-on window; a right click is answered with 1 but has no effect.
LRESULT CMainFrame::OnTrayNotify(WPARAM, LPARAM lParam) {
    switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONDBLCLK:
        if (IsLoggedOn()) {
            ShowWindow(SW_SHOWMAXIMIZED);
        } else {
            BringLogonWindowForward();
        }
        // Ends what ShowTrayNotice began: the flashing stops, the normal icon returns and the
        // thread is asked to show the message. Without a pending notice the double click only
        // brings up a window.
        if (m_bNoticePending) {
            KillTimer(TIMER_TRAY_FLASH);
            ShowNormalTrayIcon();
            m_ControlBar.PostToYixThread(WM_FRIEND_SHOW_MESSAGE, 0, 0);
            m_bNoticePending = 0;
        }
        return 1;
    case WM_RBUTTONUP:
        return 1;
    default:
        return 0;
    }
}

// Kind 0 flashes the message icon, kind 2 shows the avatar of the given index, and other kinds
// show the normal icon. The index matters for kind 2 alone.
void CMainFrame::ShowTrayNotice(int kind, int avatarIndex) {
    if (kind == 0) {
        m_TrayIcon.SetIcon(m_hMessageIcon, kMessageTip);
        // The message icon is already showing, so the first tick must switch to the normal one. A
        // further notice during the flashing restarts the same timer and adds no second one.
        m_bFlashToggle = true;
        SetTimer(TIMER_TRAY_FLASH, kFlashMs, nullptr);
    } else if (kind == 2) {
        const tagLogoImage* picture =
            g_pLogoResource ? g_pLogoResource->GetAvatarImage(avatarIndex) : nullptr;
        if (HICON icon = picture ? AvatarIcon(picture->hBitmap) : nullptr) {
            if (m_hAvatarIcon != nullptr) {
                DestroyIcon(m_hAvatarIcon);
            }
            m_hAvatarIcon = icon;
            m_TrayIcon.SetIcon(m_hAvatarIcon, kMessageTip);
        }
    } else {
        ShowNormalTrayIcon();
    }
    // Set for each kind, even when no avatar icon could be made and the tray still shows the
    // former one, so the next double click still asks for the message.
    m_bNoticePending = 1;
}

void CMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CSkinFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    // Losing the activation also arrives here and is left to the base class.
    if (nState != WA_ACTIVE && nState != WA_CLICKACTIVE) {
        return;
    }
    if (IPropertyOperate* props = g_GlobalSettings.GetPropsClient()) {
        props->OnWindowActivated();
    }
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != TIMER_TRAY_FLASH) {
        CSkinFrameWnd::OnTimer(nIDEvent);
        return;
    }
    // The icons alternate every 500 ms while the tip stays that of a message; OnTrayNotify kills
    // the timer.
    m_TrayIcon.SetIcon(m_bFlashToggle ? m_hNormalIcon : m_hMessageIcon, kMessageTip);
    m_bFlashToggle = !m_bFlashToggle;
}

LRESULT CMainFrame::OnCopyData(WPARAM, LPARAM) {
    return FALSE; // the main window takes no data transfers; rooms do
}

LRESULT CMainFrame::OnTaskbarCreated(WPARAM, LPARAM) {
    // The tray came back (its host restarted): the icon is added again, unless the boss key hid it.
    if (m_TrayIcon.IsShown() || IsWindowVisible()) {
        ShowNormalTrayIcon();
    }
    return 1;
}

// Tells the instant-messaging thread where the page area lies on the screen: a point on its right
// edge and a height. Without that thread nothing is calculated.
LRESULT CMainFrame::OnDockFriends(WPARAM, LPARAM) {
    if (!m_ControlBar.IsYixThreadRunning()) {
        return 0;
    }
    RECT page{};
    GetClientRect(&page);
    RECT bar{};
    if (m_ControlBar.m_hWnd != nullptr) {
        m_ControlBar.GetWindowRect(&bar);
    }
    // The bar's rectangle is in screen coordinates, so only its height is used; without a bar it
    // adds 0.
    page.top += bar.bottom - bar.top;
    ClientToScreen(&page);
    const LONG height = page.bottom - page.top;
    // The high word is y, the low word x; the masks keep a negative coordinate on a second monitor
    // from spilling into the other half. A page from 100 to 700 with its right edge at 1000 gives
    // y = 300 + 100 + 60 = 460, x = 1000 and a height of 479.
    const WPARAM where = (static_cast<WPARAM>((height / 2 + page.top + 60) & 0xFFFF) << 16) |
                         static_cast<WPARAM>(page.right & 0xFFFF);
    m_ControlBar.PostToYixThread(WM_FRIEND_MOVE, where, height - 121);
    return 0;
}

LRESULT CMainFrame::OnQuitRequest(WPARAM, LPARAM) {
    m_ControlBar.CloseCurrentView(TRUE);
    return 0;
}

LRESULT CMainFrame::OnWebMenu(WPARAM, LPARAM lParam) {
    // Posted, not sent, so this handler returns before the navigation dialog acts on the command;
    // lParam goes along unchanged.
    m_NavigationDlg.PostMessage(WM_COMMAND, IDC_NAV_WEB_MENU, lParam);
    CountClick("A19");
    return 0;
}

LRESULT CMainFrame::OnServiceMenu(WPARAM, LPARAM lParam) {
    m_NavigationDlg.PostMessage(WM_COMMAND, IDC_NAV_SERVICE_MENU, lParam);
    CountClick("A18");
    return 0;
}

LRESULT CMainFrame::OnMyInfo(WPARAM, LPARAM) {
    m_ControlBar.ShowMyInfo();
    return 0;
}

LRESULT CMainFrame::OnPageEnterRoom(WPARAM wParam, LPARAM lParam) {
    // As the instant-messaging module's enter request: the server must be in the game list.
    if (m_ControlBar.m_hWnd != nullptr) {
        m_ControlBar.PostMessage(WM_YIX_ENTER_ROOM, wParam, lParam);
    }
    return 0;
}

LRESULT CMainFrame::OnDeferredDelete(WPARAM wParam, LPARAM) {
    auto* room = reinterpret_cast<CRoomFormView*>(wParam);
    // The pointer travelled in a message and the room may be gone by now, so it is looked up
    // before anything touches it.
    if (CRoomFormView::IsValidRoom(room)) {
        delete room;
    }
    return 1;
}

LRESULT CMainFrame::OnYixNewMessage(WPARAM, LPARAM) {
    // A new message of the instant-messaging module: the message icon, flashing until the tray's
    // double click.
    ShowTrayNotice(0, 0);
    return 0;
}

void CMainFrame::OnMove(int x, int y) {
    CSkinFrameWnd::OnMove(x, y);
    if (CPlaceFormView* view = m_ControlBar.GetPlaceView()) {
        view->HideFindGameList();
    }
}

// The exit page and the upload come before the base handler, which carries on with the closing.
// The page is shown only if m_bExitPage was set.
void CMainFrame::OnClose() {
    if (g_GlobalSettings.m_bExitPage) {
        ShowExitPage(g_GlobalSettings);
    }
    UploadClickStats();
    CSkinFrameWnd::OnClose();
}

// This is the last message a window receives, so the saving also happens when the window is
// destroyed without passing through OnClose. The base call stays at the end because MFC detaches
// the window handle there, and the hot key is released through that handle.
void CMainFrame::OnNcDestroy() {
    g_GlobalSettings.SaveOnExit();
    g_FirendManage.SaveConnectionFile();
    if (CPlaceFormView* view = m_ControlBar.GetPlaceView()) {
        view->GetTree().SaveKindFile();
    }
    m_TrayIcon.Remove();
    UnregisterHotKey(m_hWnd, BOSS_KEY_ID);
    CSkinFrameWnd::OnNcDestroy();
}

// The TaskbarCreated number is assigned at run time by RegisterWindowMessage, so it needs
// ON_REGISTERED_MESSAGE, which reads it from the variable.
BEGIN_MESSAGE_MAP(CMainFrame, CSkinFrameWnd)
ON_MESSAGE(WM_TRAY_NOTIFY, &CMainFrame::OnTrayNotify)
ON_MESSAGE(WM_COPYDATA, &CMainFrame::OnCopyData)
ON_REGISTERED_MESSAGE(g_uTaskbarCreated, &CMainFrame::OnTaskbarCreated)
ON_MESSAGE(WM_MAIN_DOCK_FRIENDS, &CMainFrame::OnDockFriends)
ON_MESSAGE(WM_MAIN_QUIT, &CMainFrame::OnQuitRequest)
ON_MESSAGE(WM_MAIN_WEB_MENU, &CMainFrame::OnWebMenu)
ON_MESSAGE(WM_MAIN_SERVICE_MENU, &CMainFrame::OnServiceMenu)
ON_MESSAGE(WM_MAIN_MY_INFO, &CMainFrame::OnMyInfo)
ON_MESSAGE(WM_PAGE_ENTER_ROOM, &CMainFrame::OnPageEnterRoom)
ON_MESSAGE(WM_ROOM_DELETE, &CMainFrame::OnDeferredDelete)
ON_MESSAGE(WM_YIX_NEW_MESSAGE, &CMainFrame::OnYixNewMessage)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CMainFrame, CSkinFrameWnd)

} // namespace lobby
