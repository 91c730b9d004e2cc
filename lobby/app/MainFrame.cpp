#include "lobby/app/MainFrame.h"

#include "components/Zallit/PropertyOperate.h"
#include "lobby/app/ExitPage.h"
#include "lobby/app/LobbyResources.h"
#include "lobby/core/bitmaps/BitmapPixels.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/settings/GlobalSettings.h"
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
    if (width != kSide || height != kSide) {
        return nullptr;
    }
    // One bit a pixel, 4 bytes a row; a set bit is transparent.
    BYTE mask[kSide * kSide / 8]{};
    const DWORD key = 0x00008080; // 0x808000 as 0x00RRGGBB
    for (int i = 0; i < kSide * kSide; ++i) {
        if ((pixels[i] & 0x00FFFFFF) == key) {
            mask[i / 8] |= static_cast<BYTE>(0x80 >> (i % 8));
            pixels[i] = 0;
        }
    }
    HBITMAP maskBitmap = CreateBitmap(kSide, kSide, 1, 1, mask);
    HBITMAP colourBitmap = CreateBitmap(kSide, kSide, 1, 32, pixels.data());
    ICONINFO info{TRUE, 0, 0, maskBitmap, colourBitmap};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(maskBitmap);
    DeleteObject(colourBitmap);
    return icon;
}

} // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
    for (HICON icon : {m_hNormalIcon, m_hMessageIcon, m_hAvatarIcon}) {
        if (icon != nullptr) {
            DestroyIcon(icon);
        }
    }
}

bool CMainFrame::IsLoggedOn() {
    return g_GlobalSettings.m_LogonUser.dwUserID != 0;
}

void CMainFrame::ShowNormalTrayIcon() {
    m_TrayIcon.SetIcon(m_hNormalIcon, kTip);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSkinFrameWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    RegisterLobbyResources();
    m_hNormalIcon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hNormalIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hNormalIcon));
    m_hMessageIcon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_MESSAGE));

    char title[64]{};
    LoadString(AfxGetInstanceHandle(), IDR_MAINFRAME, title, sizeof(title));
    SetWindowText(title);

    // Alt+F12 always hides the lobby; a combination of the user's options acts as well.
    RegisterHotKey(m_hWnd, BOSS_KEY_ID, MOD_ALT, VK_F12);
    const UINT modifiers =
        static_cast<UINT>(g_GlobalSettings.ReadIniInt(INI_KIND_USER, "HotKey", "KeyModifiers", 1));
    const UINT key =
        static_cast<UINT>(g_GlobalSettings.ReadIniInt(INI_KIND_USER, "HotKey", "KeyVirtual", 123));
    RegisterHotKey(m_hWnd, BOSS_KEY_ID, modifiers, key);

    m_TrayIcon.Bind(m_hWnd, WM_TRAY_NOTIFY);
    ShowNormalTrayIcon();

    CenterWindow();
    BringWindowToTop(m_hWnd);

    // The log-on window opens once the main window is made; the main window stays hidden until
    // the game list has arrived.
    m_pLogonRoad = std::make_unique<CLogonRoadWnd>();
    if (m_pLogonRoad->CreateRoad()) {
        m_pLogonRoad->PostMessage(WM_COMMAND, IDM_SHOW_LOGON, 0);
    }
    return 0;
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    lpMMI->ptMinTrackSize = POINT{800, 540};
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
    CSkinFrameWnd::OnSize(nType, cx, cy);
    // The control bar's strip at the top is empty until the bar exists; the page is the rest.
    m_rcPage = RECT{0, 0, cx, cy};
    Invalidate(FALSE);
}

void CMainFrame::OnHotKey(UINT, UINT, UINT) {
    if (IsWindowVisible()) {
        m_TrayIcon.Remove();
        ShowWindow(SW_HIDE);
        return;
    }
    if (!IsLoggedOn()) {
        return; // before the log-on the window stays hidden
    }
    ShowNormalTrayIcon();
    ShowWindow(SW_SHOWMAXIMIZED);
}

LRESULT CMainFrame::OnTrayNotify(WPARAM, LPARAM lParam) {
    switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONDBLCLK:
        if (IsLoggedOn()) {
            ShowWindow(SW_SHOWMAXIMIZED);
        }
        if (m_bNoticePending) {
            KillTimer(TIMER_TRAY_FLASH);
            ShowNormalTrayIcon();
            m_bNoticePending = 0;
        }
        return 1;
    case WM_RBUTTONUP:
        return 1;
    default:
        return 0;
    }
}

void CMainFrame::ShowTrayNotice(int kind, int avatarIndex) {
    if (kind == 0) {
        m_TrayIcon.SetIcon(m_hMessageIcon, kMessageTip);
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
    m_bNoticePending = 1;
}

void CMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CSkinFrameWnd::OnActivate(nState, pWndOther, bMinimized);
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

void CMainFrame::OnClose() {
    if (g_GlobalSettings.m_bExitPage) {
        ShowExitPage(g_GlobalSettings);
    }
    UploadClickStats();
    CSkinFrameWnd::OnClose();
}

void CMainFrame::OnNcDestroy() {
    m_pLogonRoad.reset();
    g_GlobalSettings.SaveOnExit();
    m_TrayIcon.Remove();
    UnregisterHotKey(m_hWnd, BOSS_KEY_ID);
    CSkinFrameWnd::OnNcDestroy();
}

BEGIN_MESSAGE_MAP(CMainFrame, CSkinFrameWnd)
ON_MESSAGE(WM_TRAY_NOTIFY, &CMainFrame::OnTrayNotify)
ON_MESSAGE(WM_COPYDATA, &CMainFrame::OnCopyData)
ON_REGISTERED_MESSAGE(g_uTaskbarCreated, &CMainFrame::OnTaskbarCreated)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CMainFrame, CSkinFrameWnd)
