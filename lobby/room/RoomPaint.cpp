// The room page's own paint: white where no child stands, a frame around the table area below the
// navigation bar with the corner pictures inside its top corners, an opening in the frame's top
// edge under the active navigation button, so that the button looks open into the page, and a
// frame around the talk bar. Everything else is the children's.

#include "lobby/room/RoomPageTop.h"

#include "lobby/core/navigation/NavigationDlg.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/widgets/SolidPaint.h"
#include "lobby/room/DlgTalkBar.h"
#include "lobby/room/RoomPaneLayout.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

namespace {

constexpr COLORREF kTableFrame = 0xE6B965;
constexpr COLORREF kTalkBarFrame = 0xDD8B2C;

} // namespace

void CRoomPageTop::LoadCornerPictures() {
    m_ImageTopLeft.LoadImage(g_GlobalSettings.GetSkinPath("\\GRoom\\BG_TOPLEFT.BMP"));
    m_ImageTopRight.LoadImage(g_GlobalSettings.GetSkinPath("\\GRoom\\BG_TOPRIGHT.BMP"));
}

void CRoomPageTop::Paint() {
    PAINTSTRUCT paint{};
    CDC dc(BeginPaint(m_Window.m_hWnd, &paint));
    if (dc.m_hDC != nullptr) {
        CRect client;
        m_Window.GetClientRect(&client);
        const int right = m_Pane.TableAreaRight(client.Width());
        const int top = NavigationBarHeight();
        // White wherever no child stands: the left area, and above the right pane, where the
        // docked bar leaves what it painted when the splitter moves.
        FillSolid(dc, client, RGB(255, 255, 255));
        FrameSolid(dc, RECT{0, top, right, client.bottom}, kTableFrame);
        if (!m_ImageTopLeft.IsNull()) {
            m_ImageTopLeft.DrawImage(&dc, 1, top + 1);
        }
        if (!m_ImageTopRight.IsNull()) {
            m_ImageTopRight.DrawImage(&dc, right - 1 - m_ImageTopRight.GetWidth(), top + 1);
        }
        int spanLeft = 0;
        int spanRight = 0;
        if (HoldsNavigationBar() && g_pNavigationDlg->GetActiveTabSpan(spanLeft, spanRight)) {
            const CRect bar = m_Pane.RectInRoom(*g_pNavigationDlg);
            FillSolid(
                dc,
                RECT{std::max(bar.left + spanLeft, 0), top, std::min(bar.left + spanRight, right), top + 1},
                RGB(255, 255, 255));
        }
        if (m_Pane.IsRightPaneShown() && m_TalkBar.GetSafeHwnd() != nullptr) {
            CRect talk = m_Pane.RectInRoom(m_TalkBar);
            talk.InflateRect(1, 1);
            FrameSolid(dc, talk, kTalkBarFrame);
        }
    }
    EndPaint(m_Window.m_hWnd, &paint);
}
