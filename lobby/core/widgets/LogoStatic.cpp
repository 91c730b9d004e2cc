/*
 * Keeps an avatar index and paints that avatar in the middle of the control, the frame last so
 * that it lies over the picture.
 */
#include "lobby/core/widgets/LogoStatic.h"

#include "lobby/core/loaders/LogoResourceHelper.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

BEGIN_MESSAGE_MAP(CLogoStatic, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CLogoStatic::SetLogo(int index) {
    m_nLogo = index;
    // Before the window exists the index is only stored, and the first paint uses it.
    if (GetSafeHwnd() != nullptr) {
        Invalidate(FALSE);
    }
    return TRUE;
}

void CLogoStatic::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (g_pLogoResource != nullptr) {
        // In a control smaller than the avatar these offsets turn negative, and the picture is
        // clipped on both sides.
        g_pLogoResource->DrawAvatar(dc, (width - LOGO_AVATAR_SIZE) / 2, (height - LOGO_AVATAR_SIZE) / 2,
                                    m_nLogo);
    }
    HBRUSH frame = CreateSolidBrush(LOGO_STATIC_FRAME);
    FrameRect(dc, &client, frame);
    DeleteObject(frame);
    ::EndPaint(m_hWnd, &ps);
}
