/*
 * Shows a user's picture centred on a skinned background and opens a configured web address when
 * it is pressed. OnInitDialog binds the picture control, shows a default face and takes the
 * panel's size from the background image; ShowAvatar then switches to a given user. The panel is
 * the picture's mouse sink, so presses arrive in OnMouseEvent. Painting is composed off screen,
 * and the picture takes its own background from the same canvas.
 */
#include "lobby/services/DlgAvatar.h"

#include "lobby/core/bitmaps/OffscreenCanvas.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

constexpr int kDefaultFace = 1;
constexpr int kAvatarKind = 5;
constexpr UINT kHandCursor = 209;

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_AVATAR;
        t.style = WS_CHILD;
        t.cx = 118;
        t.cy = 124;
        // Without SS_NOTIFY a static control lets mouse messages through to its parent, and the
        // picture would not see the press.
        t.controls = {
            {IDC_AVATAR_PICTURE, "Static", "AVATAR PHOTO", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 20, 20, 78, 84},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgAvatar, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgAvatar::CDlgAvatar() : CDialog(IDD_AVATAR, nullptr) {
    RegisterTemplate();
}

CDlgAvatar::~CDlgAvatar() {
    // Destroyed here, while the picture and background that the size and paint handlers use still
    // exist.
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
}

BOOL CDlgAvatar::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Picture.SubclassDlgItem(IDC_AVATAR_PICTURE, this);
    m_Picture.SetDefaultFace(kDefaultFace);
    m_Picture.SetAvatarType(kAvatarKind);
    m_Picture.ShowAvatar();
    m_Picture.SetMouseSink(this);
    CentrePicture();
    // If the image does not load, the panel keeps the template's size and OnPaint shows only the
    // plain fill.
    if (m_imgBack.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\AVATAR_BG.bmp"))) {
        SetWindowPos(nullptr, 0, 0, m_imgBack.GetWidth(), m_imgBack.GetHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

BOOL CDlgAvatar::ShowAvatar(DWORD userID, LPCSTR avatarUrl, BYTE sex, int extra) {
    // A user given before the window exists is not remembered: the call still answers TRUE and has
    // to be repeated once the panel is there.
    if (GetSafeHwnd() == nullptr) {
        return TRUE;
    }
    m_Picture.SetAvatarUrl(avatarUrl != nullptr ? avatarUrl : "");
    m_Picture.SetAvatarUserID(static_cast<int>(userID));
    m_Picture.SetAvatarSex(sex);
    m_Picture.SetDefaultFace(kDefaultFace);
    m_Picture.SetAvatarType(kAvatarKind);
    m_Picture.SetAvatarParam(extra);
    m_Picture.ShowAvatar();
    CentrePicture();
    return TRUE;
}

// The hand cursor is set for any message passed on, not only for a press.
int CDlgAvatar::OnMouseEvent(UINT message, WPARAM, LPARAM) {
    if (message == WM_LBUTTONDOWN && g_pControlBar != nullptr) {
        char site[260]{};
        // Read again on each press; an empty entry, which is also the default, opens nothing.
        g_GlobalSettings.ReadIniString(site, sizeof(site), INI_KIND_SERVICE, "URL", "UserInfo_Show", "");
        if (site[0] != 0) {
            g_pControlBar->NavigatePlaceWeb(site, 0, 0);
        }
    }
    ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kHandCursor)));
    return 1;
}

POINT CDlgAvatar::CentredAt(SIZE client, SIZE picture) {
    // The top never goes below 2, while the left has no limit: a 98 by 120 picture in a 118 by 100
    // client lands at (10, 2), because (100 - 120) / 2 is -10.
    return POINT{(client.cx - picture.cx) / 2, std::max<LONG>(2, (client.cy - picture.cy) / 2)};
}

void CDlgAvatar::CentrePicture() {
    // WM_SIZE can arrive before OnInitDialog has bound the picture.
    if (m_Picture.GetSafeHwnd() == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(&client);
    RECT picture{};
    m_Picture.GetWindowRect(&picture);
    // The window rectangle is in screen coordinates, so only its differences are used.
    const SIZE size{picture.right - picture.left, picture.bottom - picture.top};
    const POINT at = CentredAt(SIZE{client.right, client.bottom}, size);
    m_Picture.MoveWindow(at.x, at.y, size.cx, size.cy, TRUE);
}

void CDlgAvatar::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    CentrePicture();
    Invalidate(FALSE);
}

void CDlgAvatar::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC screen = BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    const COffscreenCanvas canvas(screen, client);
    const HDC memory = canvas.GetDC();
    FillRect(memory, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (!m_imgBack.IsNull()) {
        CDC target(memory);
        m_imgBack.DrawImage(&target, 0, 0);
        // The CDC only borrows the canvas's handle; without the detach its destructor would delete
        // a DC it does not own.
        target.Detach();
    }
    BitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // Has to happen while the canvas still holds the finished background, which is gone when this
    // method ends.
    if (m_Picture.GetSafeHwnd() != nullptr) {
        m_Picture.CaptureParentBackground(memory);
    }
    EndPaint(m_hWnd, &paint);
}
