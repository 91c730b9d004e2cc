/*
 * Shared drawing helpers, in which a paint reaches the screen as one finished copy from the
 * window's back buffer.
 */
#include "frame/base/FramePaint.h"

#include "platform/gdi/Gdi.h"
#include "platform/skin/BackdropStatic.h"
#include "platform/user/BackBuffer.h"
#include "platform/user/User.h"

namespace frame {

void PaintBuffered(HWND window, const std::function<void(HDC memory, const RECT& client)>& draw) {
    PAINTSTRUCT paint{};
    const HDC screen = BeginPaint(window, &paint);
    RECT client{};
    ::GetClientRect(window, &client);
    // The window's own back buffer, kept between paints and made again when the size changes.
    const HDC memory = platform::user::BackBufferOf(window, client.right, client.bottom);
    // Without a buffer nothing is drawn, but BeginPaint still gets its EndPaint.
    if (memory != nullptr) {
        // The buffer's DC outlives this paint, so what draw selects into it must not stay.
        // Restoring before the copy also drops any clipping or origin that draw left, which would
        // shift or cut the BitBlt.
        const int saved = SaveDC(memory);
        draw(memory, client);
        RestoreDC(memory, saved);
        BitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    }
    EndPaint(window, &paint);
}

void InvalidateChildren(HWND window) {
    // The walk covers direct children only, not their own children.
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::InvalidateRect(child, nullptr, FALSE);
    }
}

void ShowOneOf(HWND dialog, int shown, int hidden) {
    ::ShowWindow(::GetDlgItem(dialog, shown), SW_SHOW);
    ::ShowWindow(::GetDlgItem(dialog, hidden), SW_HIDE);
}

LOGFONT FrameFont(const char* face) {
    return platform::skin::LabelFont(face);
}

} // namespace frame
