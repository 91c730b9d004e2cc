/*
 * Fills its client area with white and a centred notice, and stretches each direct child window
 * over the whole area, so the notice is seen only while no visible child covers it.
 */
#include "frame/panels/ChatBackWnd.h"

#include "frame/base/FramePaint.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace frame {

BOOL CChatBackWnd::Create(CWnd* parent, UINT id) {
    return CWnd::CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, RECT{},
                          parent, id);
}

void CChatBackWnd::OnPaint() {
    frame::PaintBuffered(m_hWnd, [](HDC memory, const RECT& client) {
        FillRect(memory, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(memory, TRANSPARENT);
        ::SetTextColor(memory, RGB(0, 0, 0));
        RECT text = client;
        // DT_VCENTER takes effect only together with DT_SINGLELINE.
        DrawText(memory, kMissingText, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    });
}

// OnPaint fills the whole client area itself, so a separate erase would only add flicker.
BOOL CChatBackWnd::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CChatBackWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::MoveWindow(child, 0, 0, cx, cy, TRUE);
    }
}

} // namespace frame
