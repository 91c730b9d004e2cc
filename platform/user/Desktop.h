#pragma once
// The window model's state beyond single windows: the active window, the focus, the capture, mouse
// tracking, a window being dragged and the last click (for double clicks). Guarded by the window
// table's lock.

#include "platform/base/Types.h"

namespace platform::user {

struct Desktop {
    static Desktop& Instance();

    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    // TrackMouseEvent(TME_LEAVE).
    HWND tracked = nullptr;
    DWORD trackFlags = 0;
    // A window moved or sized with the mouse: the hit code that started it, where the pointer and the
    // window were then.
    HWND dragged = nullptr;
    int dragHit = 0;
    POINT dragStart{0, 0};
    RECT dragRect{};
    // The last button press, for double clicks.
    HWND lastClickWindow = nullptr;
    UINT lastClickMessage = 0;
    DWORD lastClickTime = 0;
    POINT lastClickPoint{0, 0};
    HCURSOR cursor = nullptr;
    int cursorShowCount = 0;
};

// Clears the capture if `hwnd` holds it, whichever thread asks, and tells `hwnd`: a window that is
// destroyed or disabled loses it. True if it held it.
bool ReleaseCaptureOf(HWND hwnd);

} // namespace platform::user
