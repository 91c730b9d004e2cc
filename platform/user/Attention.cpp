/*
 * Turns the Windows flash and synthetic input calls into requests to the presenter and injected
 * events. FlashWindow only fills a FLASHWINFO for FlashWindowEx, which acts on the root window.
 * mouse_event works out one position and uses it for every event of the call, while keybd_event
 * passes on just the key and its direction.
 */
#include "platform/user/Attention.h"

#include "platform/user/Presenter.h"
#include "platform/user/User.h"
#include "platform/user/WindowModel.h"

BOOL FlashWindow(HWND hwnd, BOOL invert) {
    FLASHWINFO info{sizeof(FLASHWINFO), hwnd, invert ? FLASHW_ALL : FLASHW_STOP, 1, 0};
    return FlashWindowEx(&info);
}

BOOL FlashWindowEx(PFLASHWINFO info) {
    if (info == nullptr || !IsWindow(info->hwnd)) {
        return FALSE;
    }
    const HWND top = platform::user::RootOf(info->hwnd);
    // Read before the request, because the result reports the state before the call. An active
    // window gets a request of false, as does FLASHW_STOP, which has no bits set.
    const bool wasActive = GetActiveWindow() == top;
    if (auto* presenter = platform::user::CurrentPresenter()) {
        // FLASHW_TIMERNOFG ends by itself once the window comes to the front, which the presenter's
        // attention request does too.
        presenter->RequestAttention(top, (info->dwFlags & (FLASHW_ALL | FLASHW_TIMER)) != 0 && !wasActive);
    }
    return wasActive ? TRUE : FALSE;
}

void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR) {
    POINT pt{};
    GetCursorPos(&pt);
    if ((flags & MOUSEEVENTF_ABSOLUTE) != 0) {
        // Widened to 64 bits before multiplying; 32768 on a screen 1920 wide gives 960.
        pt.x = static_cast<LONG>(static_cast<long long>(dx) * GetSystemMetrics(SM_CXSCREEN) / 65536);
        pt.y = static_cast<LONG>(static_cast<long long>(dy) * GetSystemMetrics(SM_CYSCREEN) / 65536);
    } else if ((flags & MOUSEEVENTF_MOVE) != 0) {
        // The cast makes the offset signed: 0xFFFFFFFF moves one pixel left.
        pt.x += static_cast<LONG>(dx);
        pt.y += static_cast<LONG>(dy);
    }
    // The move goes first, so a combined move and click presses the button after the pointer event
    // for the new position.
    if ((flags & (MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE)) != 0) {
        platform::user::InjectMouse(WM_MOUSEMOVE, pt);
    }
    const std::pair<DWORD, UINT> buttons[] = {{MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN},
                                              {MOUSEEVENTF_LEFTUP, WM_LBUTTONUP},
                                              {MOUSEEVENTF_RIGHTDOWN, WM_RBUTTONDOWN},
                                              {MOUSEEVENTF_RIGHTUP, WM_RBUTTONUP}};
    for (const auto& [flag, message] : buttons) {
        if ((flags & flag) != 0) {
            platform::user::InjectMouse(message, pt);
        }
    }
    if ((flags & MOUSEEVENTF_WHEEL) != 0) {
        // The wheel distance is signed, so 0xFFFFFF88 becomes -120.
        platform::user::InjectMouse(WM_MOUSEWHEEL, pt, static_cast<short>(data));
    }
}

void keybd_event(BYTE virtualKey, BYTE, DWORD flags, ULONG_PTR) {
    platform::user::InjectKey(virtualKey, (flags & KEYEVENTF_KEYUP) == 0);
}
