/*
 * Changes and reports a window's show state, enabled state and text. ShowWindow takes a snapshot
 * of the style, updates the minimise and maximise bits, and leaves moving, showing and activating
 * to SetWindowPos; the rectangle saved when a window leaves its normal state is the one a later
 * restore uses. The table's mutex is held for short reads and writes of the window's record and
 * let go before messages are sent.
 */
#include "platform/user/WindowState.h"
#include "platform/user/Desktop.h"
#include "platform/user/RemoteWindows.h"
#include "platform/user/User.h"

#include "platform/base/CurrentThread.h"
#include "platform/base/Gbk.h"
#include "platform/base/LastError.h"
#include "platform/user/Messages.h"
#include "platform/user/Presenter.h"
#include "platform/user/Styles.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowTable.h"
#include "platform/user/WorkArea.h"

#include <algorithm>
#include <mutex>

using platform::user::Window;
using platform::user::WindowTable;

namespace {

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

// Clears first, then sets, so a bit named in both ends up set. Only the stored style changes: the
// caller must follow with a SetWindowPos or a message for the window to notice.
void SetStyleBits(Window& window, DWORD set, DWORD clear) {
    std::lock_guard lock(WindowTable::Instance().Mutex());
    window.style = (window.style & ~clear) | set;
}

// Where a maximised window goes: the area its parent or the screen offers, frame outside.
RECT MaximizedRect(const Window& window) {
    // A child fills its parent's client area. The client rectangle starts at (0,0), and a child is
    // placed in those same coordinates.
    if (window.parent != nullptr) {
        RECT client{};
        GetClientRect(window.parent, &client);
        return client;
    }
    // The whole window, its frame and caption buttons too, stays on the screen's work area: there is
    // no desktop here that hides a maximised window's frame past the screen's edges.
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// A top-level window restored to its normal place never exceeds the work area: as large as it at
// most, and moved back onto it.
RECT RestoredRect(const Window& window, RECT normal) {
    if (window.parent != nullptr) {
        return normal;
    }
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    // Only the size is capped here. With a work area from 0 to 1024, a window from 100 to 1300 is
    // 1200 wide, is cut to 1024 and now ends at 1124; KeptInWorkArea then deals with the position.
    normal.right = normal.left + std::min(normal.right - normal.left, area.right - area.left);
    normal.bottom = normal.top + std::min(normal.bottom - normal.top, area.bottom - area.top);
    return platform::user::KeptInWorkArea(normal);
}

void Place(HWND hwnd, const RECT& rect, UINT flags) {
    // SWP_NOZORDER makes the null insert-after handle ignored, and SWP_FRAMECHANGED has the frame
    // worked out again for the style bits the caller has just changed.
    SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 flags | SWP_NOZORDER | SWP_FRAMECHANGED);
}

} // namespace

BOOL ShowWindow(HWND hwnd, int command) {
    // The window's procedure has to run on the thread that owns the window, so the whole call is
    // repeated there and its result handed back.
    if (platform::user::IsOtherThreadsWindow(hwnd)) {
        return static_cast<BOOL>(platform::user::OnWindowThread(
            hwnd, [=] { return static_cast<LRESULT>(ShowWindow(hwnd, command)); }, FALSE));
    }
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        if (platform::user::RemoteWindows::Instance().Exists(hwnd)) {
            return platform::user::RemoteWindows::Instance().Show(hwnd, command);
        }
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Taken once, before anything changes: the cases below decide on these values, and the return
    // value reports the visibility found here, not the new one.
    const DWORD style = StyleOf(hwnd);
    const bool wasVisible = (style & WS_VISIBLE) != 0;
    const bool iconic = (style & WS_MINIMIZE) != 0;
    const bool zoomed = (style & WS_MAXIMIZE) != 0;
    const bool child = (style & WS_CHILD) != 0;
    RECT current{};
    {
        std::lock_guard lock(table.Mutex());
        current = window->rect;
    }
    // Saves the rectangle only from the normal state. When a maximised window is minimised, the
    // maximised rectangle must not replace the normal one, or a restore would have no normal place
    // to go back to.
    auto saveNormal = [&] {
        if (!iconic && !zoomed) {
            std::lock_guard lock(table.Mutex());
            window->normalRect = current;
        }
    };
    // Besides building flags this sends WM_SHOWWINDOW to a hidden window, so it must be called
    // just once per show, and before the SetWindowPos that makes the window visible.
    auto showFlags = [&](bool activate) {
        if (!wasVisible) {
            platform::user::CallWindowProcOf(hwnd, WM_SHOWWINDOW, TRUE, 0);
        }
        // A child keeps its place among its siblings; a top-level window shown active comes to the front.
        return SWP_SHOWWINDOW | (activate ? 0u : SWP_NOACTIVATE) | (child || !activate ? SWP_NOZORDER : 0u);
    };
    RECT normal{};
    {
        std::lock_guard lock(table.Mutex());
        normal = window->normalRect;
    }
    switch (command) {
    case SW_HIDE:
        // Already hidden: no message is sent, and FALSE is the previous visibility, not an error.
        if (!wasVisible) {
            return FALSE;
        }
        platform::user::CallWindowProcOf(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        if (!iconic) {
            saveNormal();
            SetStyleBits(*window, WS_MINIMIZE, WS_MAXIMIZE);
            // A minimised window stays visible by its style but is parked far off the screen, 160
            // by 28 in size: from (-32000,-32000) to (-31840,-31972).
            Place(hwnd, RECT{-32000, -32000, -32000 + 160, -32000 + 28}, showFlags(false) | SWP_NOACTIVATE);
            // The window can no longer be seen, so it must not go on receiving the keyboard.
            platform::user::ForgetActiveAndFocus(hwnd, false);
        } else if (!wasVisible) {
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         showFlags(false) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        }
        break;
    case SW_SHOWMAXIMIZED:
        if (!zoomed) {
            saveNormal();
            SetStyleBits(*window, WS_MAXIMIZE, WS_MINIMIZE);
            Place(hwnd, MaximizedRect(*window), showFlags(true));
        } else {
            // Already maximised: its rectangle stays, and it is only shown, raised and activated.
            SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, showFlags(true) | SWP_NOMOVE | SWP_NOSIZE);
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        if (iconic || zoomed) {
            // The state bits go before the window is placed, so that messages sent on the way
            // already find the normal style. `normal` was read before the switch.
            SetStyleBits(*window, 0, WS_MINIMIZE | WS_MAXIMIZE);
            Place(hwnd, RestoredRect(*window, normal), showFlags(true));
            break;
        }
        [[fallthrough]];
    case SW_SHOW:
        // SW_SHOW leaves a minimised window minimised, and so does not activate it.
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, showFlags(!iconic) | SWP_NOMOVE | SWP_NOSIZE);
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        // SW_SHOWNOACTIVATE also restores a minimised or maximised window; SW_SHOWNA shows it in
        // the state it has.
        if (command == SW_SHOWNOACTIVATE && (iconic || zoomed)) {
            SetStyleBits(*window, 0, WS_MINIMIZE | WS_MAXIMIZE);
            Place(hwnd, RestoredRect(*window, normal), showFlags(false));
            break;
        }
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, showFlags(false) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return wasVisible ? TRUE : FALSE;
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        // A handle this table does not know may belong to a remote window.
        return platform::user::RemoteWindows::Instance().IsVisible(hwnd) ? TRUE : FALSE;
    }
    std::lock_guard lock(table.Mutex());
    return platform::user::IsVisibleLocked(*window) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    return (StyleOf(hwnd) & WS_MINIMIZE) != 0 ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    return (StyleOf(hwnd) & WS_MAXIMIZE) != 0 ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return FALSE;
    }
    bool wasDisabled = false;
    {
        std::lock_guard lock(table.Mutex());
        wasDisabled = (window->style & WS_DISABLED) != 0;
    }
    // No change, no message. Enabling an enabled window compares false with false and returns
    // FALSE; any non-zero `enable` counts as true.
    if (wasDisabled == !enable) {
        return wasDisabled ? TRUE : FALSE;
    }
    SetStyleBits(*window, enable ? 0 : WS_DISABLED, enable ? WS_DISABLED : 0);
    if (!enable) {
        // A disabled window keeps neither the focus nor the capture.
        auto& desktop = platform::user::Desktop::Instance();
        HWND focus = nullptr;
        {
            std::lock_guard lock(table.Mutex());
            focus = desktop.focus;
        }
        // The focus may be on a control inside the disabled window, so descendants count as well.
        if (focus != nullptr && table.IsSelfOrDescendant(focus, hwnd)) {
            SetFocus(nullptr);
        }
        platform::user::ReleaseCaptureOf(hwnd);
    }
    // Sent last, when the style is already changed and focus and capture are released, so a
    // handler sees the final state.
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    // The handle is checked first; otherwise a style of 0 would pass for an enabled window.
    return IsWindow(hwnd) && (StyleOf(hwnd) & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The window's procedure decides whether the text is taken; null is sent as an empty string.
    const LRESULT result = SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    platform::user::PresentTopLevel(hwnd);
    return result ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
    if (buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        buffer[0] = '\0';
        return 0;
    }
    // On its own thread the window answers through WM_GETTEXT, so a procedure that supplies its
    // own text is respected.
    if (window->threadId == GetCurrentThreadId()) {
        return static_cast<int>(
            SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
    }
    // Another thread's window: its text as kept, without waiting for that thread.
    std::lock_guard lock(table.Mutex());
    return static_cast<int>(platform::CopyGbk(buffer, static_cast<std::size_t>(maxCount), window->text));
}

int GetWindowTextLength(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return 0;
    }
    if (window->threadId == GetCurrentThreadId()) {
        return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
    }
    // As in GetWindowText, another thread's window is not asked: the length is that of the stored
    // text.
    std::lock_guard lock(table.Mutex());
    return static_cast<int>(window->text.size());
}
