/*
 * Brings a new window into use and takes a dying one out of it. After creation the window is asked
 * for its minimum size, told its first size and position and shown as its style asks; before
 * destruction it is hidden and stripped of capture and focus, and then the remaining references to
 * its handle are cleared. Window and desktop fields are written under the table's lock, which
 * these functions let go before they call a window procedure, the listener or the presenter.
 */
#include "platform/user/WindowLifecycle.h"
#include "platform/user/User.h"

#include "platform/user/BackBuffer.h"
#include "platform/user/Desktop.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Presenter.h"
#include "platform/user/RemoteWindows.h"
#include "platform/user/Styles.h"
#include "platform/user/TrayIcons.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowSurfaceStore.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <atomic>

namespace platform::user {

// The structure is filled with screen-based defaults, and the window procedure may overwrite them.
// A rect smaller than the answer grows to the right and downwards: left 10, right 110 and a
// minimum width of 150 give right 160.
void ApplyMinMaxInfo(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return;
    }
    const ScreenInfo screen = Screen();
    MINMAXINFO info{};
    info.ptMaxSize = POINT{screen.width, screen.height};
    info.ptMaxTrackSize = POINT{screen.width + 12, screen.height + 12};
    info.ptMinTrackSize = POINT{0, 0};
    CallWindowProcOf(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    std::lock_guard lock(table.Mutex());
    window->minTrack =
        POINT{std::max<LONG>(info.ptMinTrackSize.x, 0), std::max<LONG>(info.ptMinTrackSize.y, 0)};
    RECT& r = window->rect;
    r.right = std::max(r.right, r.left + window->minTrack.x);
    r.bottom = std::max(r.bottom, r.top + window->minTrack.y);
}

void NotifyWindowCreated(HWND hwnd, DWORD style) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return;
    }
    RECT rect{};
    SIZE client{};
    {
        std::lock_guard lock(table.Mutex());
        rect = window->rect;
        client = ClientSizeLocked(*window);
        // Taken before ShowWindow below can maximise or minimise, so it holds the placement the
        // window was created with.
        window->normalRect = rect;
    }
    CallWindowProcOf(hwnd, WM_SIZE, 0, MAKELPARAM(client.cx, client.cy));
    CallWindowProcOf(hwnd, WM_MOVE, 0,
                     MAKELPARAM(rect.left + window->clientInsets.left, rect.top + window->clientInsets.top));
    if (window->parent == nullptr) {
        RemoteWindows::Instance().StartEndpoint(); // other processes may look for it
    }
    PresentTopLevel(hwnd);
    if ((style & WS_MAXIMIZE) != 0) {
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    } else if ((style & WS_MINIMIZE) != 0) {
        ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
    }
    // The calls above run the window's own code, which may have destroyed it by now.
    if ((style & WS_VISIBLE) != 0 && IsWindow(hwnd)) {
        ShowWindow(hwnd, SW_SHOW);
    }
}

void PrepareDestroy(HWND hwnd) {
    if (IsWindowVisible(hwnd)) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The capture may sit on a descendant, which goes along with this window.
    const HWND capture = GetCapture();
    if (capture != nullptr && (capture == hwnd || IsChild(hwnd, capture))) {
        ReleaseCaptureOf(capture);
    }
    ForgetActiveAndFocus(hwnd, true);
}

namespace {
std::atomic<WindowGoneListener> g_windowGoneListener{nullptr};
} // namespace

void SetWindowGoneListener(WindowGoneListener listener) {
    g_windowGoneListener = listener;
}

void NotifyWindowGone(HWND hwnd) {
    if (const WindowGoneListener listener = g_windowGoneListener.load()) {
        listener(hwnd);
    }
    DropHotKeys(hwnd);
    DropTrayIcons(hwnd);
    DropBackBuffer(hwnd);
    bool topLevel = false;
    {
        WindowTable& table = WindowTable::Instance();
        std::lock_guard lock(table.Mutex());
        Desktop& d = Desktop::Instance();
        // None of these may go on naming a handle whose window is gone.
        for (HWND* field : {&d.active, &d.focus, &d.capture, &d.tracked, &d.dragged, &d.lastClickWindow}) {
            if (*field == hwnd) {
                *field = nullptr;
            }
        }
        // Found out under the lock, used after it. A handle not in the table counts as not
        // top-level, so its surface and presenter steps are skipped.
        const auto window = table.Find(hwnd);
        topLevel = window && window->parent == nullptr;
    }
    if (topLevel) {
        WindowSurfaceStore::Instance().Drop(hwnd);
        if (auto* presenter = CurrentPresenter()) {
            presenter->WindowGone(hwnd);
        }
    }
}

} // namespace platform::user
