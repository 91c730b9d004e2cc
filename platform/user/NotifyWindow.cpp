/*
 * Creates a popup of no size, without WS_VISIBLE, on the calling thread and ties it to its owner.
 */
#include "platform/user/NotifyWindow.h"

namespace platform::user {

namespace {

bool EnsureClass(LPCSTR className, WNDPROC proc) {
    WNDCLASS wc{};
    // A class already registered under this name is used as it is, and `proc` is ignored.
    if (GetClassInfo(nullptr, className, &wc)) {
        return true;
    }
    wc.lpfnWndProc = proc;
    wc.lpszClassName = className;
    // Another thread may have registered it between the look and here.
    return RegisterClass(&wc) != 0 || GetClassInfo(nullptr, className, &wc);
}

} // namespace

HWND CreateNotifyWindow(LPCSTR className, WNDPROC proc, void* owner, UINT_PTR id) {
    if (!EnsureClass(className, proc)) {
        return nullptr;
    }
    HWND hwnd = CreateWindowEx(0, className, "", WS_POPUP, 0, 0, 0, 0, nullptr, reinterpret_cast<HMENU>(id),
                               nullptr, nullptr);
    if (hwnd != nullptr) {
        // Set after creation, so the procedure sees a null owner in messages sent during
        // CreateWindowEx.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    return hwnd;
}

} // namespace platform::user
