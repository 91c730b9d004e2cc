#include "platform/user/WindowLifecycle.h"

#include "platform/user/Messages.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowTable.h"

#include <algorithm>

namespace platform::user {

void ApplyMinMaxInfo(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return;
    }
    MINMAXINFO info{};
    info.ptMaxSize = POINT{1366, 768};
    info.ptMaxTrackSize = POINT{1366 + 12, 768 + 12};
    CallWindowProcOf(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    std::lock_guard lock(table.Mutex());
    window->minTrack =
        POINT{std::max<LONG>(info.ptMinTrackSize.x, 0), std::max<LONG>(info.ptMinTrackSize.y, 0)};
    RECT& r = window->rect;
    r.right = std::max(r.right, r.left + window->minTrack.x);
    r.bottom = std::max(r.bottom, r.top + window->minTrack.y);
}

void NotifyWindowCreated(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return;
    }
    RECT rect{};
    RECT insets{};
    {
        std::lock_guard lock(table.Mutex());
        rect = window->rect;
        insets = window->clientInsets;
    }
    const LONG width = rect.right - rect.left - insets.left - insets.right;
    const LONG height = rect.bottom - rect.top - insets.top - insets.bottom;
    CallWindowProcOf(hwnd, WM_SIZE, 0, MAKELPARAM(width, height));
    CallWindowProcOf(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left + insets.left, rect.top + insets.top));
}

void PrepareDestroy(HWND) {}

void NotifyWindowGone(HWND) {}

} // namespace platform::user
