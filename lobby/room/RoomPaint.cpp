// The room page's own paint: white where no child stands, a frame around the table area and one
// around the talk bar. Everything else is the children's.

#include "lobby/room/RoomFormView.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/user/WindowGeometry.h"

namespace {

constexpr COLORREF kTableFrame = 0xE6B965;
constexpr COLORREF kTalkBarFrame = 0xDD8B2C;

void Frame(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

void CRoomFormView::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        CRect client;
        GetClientRect(&client);
        const int right = TableAreaRight(client.Width());
        // White wherever no child stands: the left area, and above the right pane, where the
        // docked bar leaves what it painted when the splitter moves.
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &client, white);
        DeleteObject(white);
        Frame(dc, RECT{0, TablesTop() - 1, right, client.bottom}, kTableFrame);
        if (m_bRightPaneShown && m_TalkBar.GetSafeHwnd() != nullptr) {
            CRect talk;
            m_TalkBar.GetWindowRect(&talk);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&talk), 2);
            talk.InflateRect(1, 1);
            Frame(dc, talk, kTalkBarFrame);
        }
    }
    EndPaint(m_hWnd, &paint);
}

BOOL CRoomFormView::OnEraseBkgnd(CDC*) {
    return TRUE;
}
