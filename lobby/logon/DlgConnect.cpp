/*
 * Runs the small window that is shown while a connection is being made. The first text creates it
 * without a parent and later texts only replace the wording, so callers need no separate create
 * step. Cancelling does not close the window: it posts WM_CONNECT_CANCEL to the window held in
 * g_pConnectOwner, which SetConnectOwner must have set beforehand.
 */
#include "lobby/logon/DlgConnect.h"

#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/logon/LogonTypes.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ProgressTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/WinApp.h"
#include "platform/skin/SkinResource.h"
#include "platform/sys/Process.h"
#include "platform/user/User.h"

// Shared by the whole process and not owned: it must be cleared or replaced before that CWnd
// object dies, since OnCancelButton reads its m_hWnd.
CWnd* g_pConnectOwner = nullptr;

BOOL SetConnectOwner(CWnd* owner) {
    g_pConnectOwner = owner;
    return 1;
}

namespace {

constexpr COLORREF kBackColour = RGB(240, 240, 240);

void RegisterTemplate() {
    // The static's initialiser runs once per process, so further dialog objects do not register
    // the template again.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_CONNECT;
        t.caption = "连接服务器"; // not drawn: the window has no caption bar
        t.style = WS_POPUP | WS_BORDER;
        t.cx = 206;
        t.cy = 66;
        // The strip and the bar share one place; only the strip is created visible.
        t.controls = {
            {IDC_CONNECT_BANNER, "Static", "", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY, 0, 0, 205, 31},
            {IDC_CONNECT_TEXT, "Static", "正在连接游戏服务器与验证用户信息...",
             WS_CHILD | WS_VISIBLE | SS_LEFT, 5, 46, 150, 12},
            {IDC_CONNECT_CANCEL, "Button", "取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 160,
             44, 40, 14},
            {IDC_CONNECT_STRIP, "Static", "", WS_CHILD | WS_VISIBLE, 5, 37, 196, 4},
            {IDC_CONNECT_BAR, "msctls_progress32", "", WS_CHILD, 5, 37, 196, 4},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgConnect::CDlgConnect() : CDialog(IDD_CONNECT, nullptr) {
    RegisterTemplate();
}

CDlgConnect::~CDlgConnect() {
    // The window must go while this object's overrides and child controls still exist; the base
    // destructor runs after they are gone.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    if (m_hBackBrush != nullptr) {
        DeleteObject(m_hBackBrush);
    }
}

BOOL CDlgConnect::ShowConnecting(LPCSTR text) {
    ShowText(text);
    return 1;
}

BOOL CDlgConnect::ShowText(LPCSTR text) {
    if (m_hWnd == nullptr) {
        if (!Create(IDD_CONNECT, nullptr)) {
            // The result is 1 even when Create fails; the text is then dropped.
            return 1;
        }
        m_Progress.StartAnimation();
        ShowWindow(SW_SHOW);
        // Paints at once instead of waiting for the message loop.
        UpdateWindow();
    }
    SetDlgItemText(IDC_CONNECT_TEXT, text != nullptr ? text : "");
    return 1;
}

BOOL CDlgConnect::OnInitDialog() {
    CDialog::OnInitDialog();
    // This runs again whenever the same object makes a new window, so an existing brush is kept
    // rather than leaked.
    if (m_hBackBrush == nullptr) {
        m_hBackBrush = CreateSolidBrush(kBackColour);
    }
    m_BannerImage.DestroyImage();
    // The skin's picture wins; the built-in bitmap serves when that file does not load.
    if (!m_BannerImage.LoadImage(g_GlobalSettings.GetSkinPath("\\Common\\BG_ENTER_TITLE.bmp"))) {
        m_BannerImage.LoadImage(IDB_LOGON_BANNER, AfxGetInstanceHandle());
    }
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_CONNECT_BANNER), STM_SETIMAGE, IMAGE_BITMAP,
                  reinterpret_cast<LPARAM>(m_BannerImage.GetBitmap()));
    m_Progress.SubclassDlgItem(IDC_CONNECT_STRIP, this);
    m_Progress.Init();
    m_CancelButton.SubclassDlgItem(IDC_CONNECT_CANCEL, this);
    // From here on sizes are in pixels and override the template's dialog units.
    SetWindowPos(nullptr, 0, 0, 310, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (CWnd* banner = GetDlgItem(IDC_CONNECT_BANNER)) {
        banner->SetWindowPos(nullptr, 1, 1, 308, 47, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_Progress.SetWindowPos(nullptr, 8, 56, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const UINT scaled[] = {IDC_CONNECT_TEXT, IDC_CONNECT_CANCEL};
    ScaleControlsForDpi(this, scaled, 2, TRUE);
    CSkinResource::LoadSkinResource();
    for (UINT id : scaled) {
        ::SendMessage(::GetDlgItem(m_hWnd, static_cast<int>(id)), WM_SETFONT,
                      reinterpret_cast<WPARAM>(CSkinResource::m_HFont), TRUE);
    }
    // Last, because centring needs the final size.
    CenterWindow();
    return 1;
}

void CDlgConnect::OnCancelButton() {
    if (g_pConnectOwner != nullptr && g_pConnectOwner->m_hWnd != nullptr) {
        g_pConnectOwner->PostMessage(WM_CONNECT_CANCEL, 0, 0);
    }
}

void CDlgConnect::OnBanner() {
    char address[260]{};
    g_SettingsFiles.ReadIniString(address, sizeof(address), INI_KIND_SERVICE, "URL", "Corvane_EnterAD",
                                  g_GlobalSettings.GetServicePage("").c_str());
    if (IsWebAddress(address)) {
        ShellExecute(nullptr, "open", address, nullptr, nullptr, SW_SHOWMAXIMIZED);
    }
}

void CDlgConnect::OnPaint() {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(m_hWnd, &ps);
    FillRect(hdc, &ps.rcPaint, m_hBackBrush);
    EndPaint(m_hWnd, &ps);
}

BOOL CDlgConnect::OnEraseBkgnd(CDC*) {
    // Claims the erase as done: OnPaint fills the background itself, which avoids a flash.
    return TRUE;
}

HBRUSH CDlgConnect::OnCtlColor(CDC* pDC, CWnd*, UINT) {
    ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    ::SetTextColor(pDC->m_hDC, RGB(0, 0, 0));
    // The same brush as in OnPaint, so the text shows no box around it.
    return m_hBackBrush;
}

BOOL CDlgConnect::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (pWnd != nullptr && pWnd->GetDlgCtrlID() == IDC_CONNECT_BANNER) {
        ::SetCursor(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_LOGON_HAND)));
        return TRUE;
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

BEGIN_MESSAGE_MAP(CDlgConnect, CDialog)
ON_BN_CLICKED(IDC_CONNECT_CANCEL, &CDlgConnect::OnCancelButton)
ON_STN_CLICKED(IDC_CONNECT_BANNER, &CDlgConnect::OnBanner)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgConnect, CDialog)
