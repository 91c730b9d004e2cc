#pragma once

// A hidden window that only carries notices posted to it (socket events, a worker's progress) to its
// owner on the thread that made it. Its class is registered on first use; the owner rides in the
// window's user data, read back with NotifyWindowOwner in the class's window procedure.

#include "platform/user/WindowApi.h"

namespace platform::user {

// Nullptr when the class cannot be registered or the window cannot be made.
HWND CreateNotifyWindow(LPCSTR className, WNDPROC proc, void* owner, UINT_PTR id = 0);

template <class Owner> Owner* NotifyWindowOwner(HWND hwnd) {
    return reinterpret_cast<Owner*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

} // namespace platform::user
