/*
 * Moves activation and keyboard focus between windows and sends the messages that announce it. The
 * two are entwined: SetFocus first activates the top-level window, and the default answer to
 * WM_ACTIVATE calls SetFocus in turn. The state lives in Desktop and is reached through short
 * locked reads and swaps, so that messages go out without the table's lock. Handlers may therefore
 * change it in between, and SetFocus reads the focus again after activating.
 */
#include "platform/user/Focus.h"
#include "platform/user/User.h"

#include "platform/user/Desktop.h"
#include "platform/user/Messages.h"
#include "platform/user/Presenter.h"
#include "platform/user/RemoteWindows.h"
#include "platform/user/Styles.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowTable.h"
#include "platform/user/WindowTree.h"

#include <mutex>

using platform::user::Desktop;
using platform::user::WindowTable;

namespace {

// The member pointer picks the handle to swap, such as `&Desktop::focus`; old value and new change
// places under one lock.
HWND Exchange(HWND Desktop::*field, HWND value) {
    std::lock_guard lock(WindowTable::Instance().Mutex());
    HWND old = Desktop::Instance().*field;
    Desktop::Instance().*field = value;
    return old;
}

HWND Read(HWND Desktop::*field) {
    std::lock_guard lock(WindowTable::Instance().Mutex());
    return Desktop::Instance().*field;
}

// A window being destroyed can still be found in the table, but must not gain activation or focus.
bool IsUsable(HWND hwnd) {
    const auto window = WindowTable::Instance().Find(hwnd);
    if (!window) {
        return false;
    }
    std::lock_guard lock(WindowTable::Instance().Mutex());
    return !window->destroying;
}

} // namespace

namespace platform::user {

// Returns the window that was active before, also when nothing changes or `top` is refused. A
// result equal to the root of `top` thus means that it was active already.
HWND Activate(HWND top, WORD how) {
    top = RootOf(top);
    const HWND old = Read(&Desktop::active);
    if (top == old || (top != nullptr && !IsUsable(top))) {
        return old;
    }
    // Stored before any message goes out: handlers already see the new active window, and a nested
    // call for the same one returns at once.
    Exchange(&Desktop::active, top);
    if (old != nullptr && IsWindow(old)) {
        const HWND focus = Read(&Desktop::focus);
        // The focus is taken away just when it lies in the window losing activation.
        if (focus != nullptr && (focus == old || IsChild(old, focus))) {
            Exchange(&Desktop::focus, nullptr);
            SendMessage(focus, WM_KILLFOCUS, 0, 0);
        }
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE,
                    MAKEWPARAM(WA_INACTIVE, (GetWindowLong(old, GWL_STYLE) & WS_MINIMIZE) != 0),
                    reinterpret_cast<LPARAM>(top));
    }
    if (top != nullptr) {
        // Brings the window to the top of the order; SWP_NOACTIVATE keeps this call from starting
        // another activation.
        SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessage(top, WM_NCACTIVATE, TRUE, 0);
        // DefWindowProc answers this by setting the focus, unless the high word says the window is
        // minimised. That SetFocus finds `top` active already and does not activate again.
        SendMessage(top, WM_ACTIVATE, MAKEWPARAM(how, (GetWindowLong(top, GWL_STYLE) & WS_MINIMIZE) != 0),
                    reinterpret_cast<LPARAM>(old));
        if (auto* presenter = CurrentPresenter()) {
            presenter->Raise(top);
        }
    }
    return old;
}

void ForgetActiveAndFocus(HWND hwnd, bool destroying) {
    const HWND focus = Read(&Desktop::focus);
    if (focus != nullptr && (focus == hwnd || IsChild(hwnd, focus))) {
        // A child's focus goes back to its parent; a top-level window's goes with its activation.
        HWND parent = destroying ? nullptr : GetAncestor(hwnd, 1);
        const bool topLevel = RootOf(hwnd) == hwnd;
        Exchange(&Desktop::focus, nullptr);
        if (IsWindow(focus)) {
            SendMessage(focus, WM_KILLFOCUS, 0, 0);
        }
        if (!topLevel && !destroying && parent != nullptr && IsWindow(parent)) {
            SetFocus(parent);
        }
    }
    if (Read(&Desktop::active) == hwnd) {
        // Activation passes to the owner when it can take it, else to the first shown top-level window.
        HWND next = reinterpret_cast<HWND>(GetWindowLongPtr(hwnd, GWLP_HWNDPARENT));
        if (next == nullptr || !IsWindowVisible(next) || !IsWindowEnabled(next)) {
            next = nullptr;
            WindowTable& table = WindowTable::Instance();
            std::lock_guard lock(table.Mutex());
            for (HWND h : table.TopLevels()) {
                const auto w = table.Find(h);
                if (h != hwnd && w && !w->destroying && (w->style & WS_VISIBLE) != 0 &&
                    (w->style & (WS_DISABLED | WS_MINIMIZE)) == 0) {
                    next = h;
                    break;
                }
            }
        }
        // The lock of the search has ended by now, as Activate sends messages.
        if (next != nullptr) {
            Activate(next, WA_ACTIVE);
        } else {
            // With no successor Activate is not called, so the messages that tell the window it is
            // inactive are sent from here.
            Exchange(&Desktop::active, nullptr);
            if (IsWindow(hwnd)) {
                SendMessage(hwnd, WM_NCACTIVATE, FALSE, 0);
                SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            }
        }
    }
}

} // namespace platform::user

HWND SetFocus(HWND hwnd) {
    const HWND old = Read(&Desktop::focus);
    // Null takes the focus away and leaves the activation as it is.
    if (hwnd == nullptr) {
        if (old != nullptr) {
            SendMessage(old, WM_KILLFOCUS, 0, 0);
            Exchange(&Desktop::focus, nullptr);
        }
        return old;
    }
    if (!IsUsable(hwnd) || !IsWindowEnabled(hwnd)) {
        // Null also comes back on success when no window had the focus, so it does not prove a
        // refusal.
        return nullptr;
    }
    const HWND top = platform::user::RootOf(hwnd);
    if (Read(&Desktop::active) != top) {
        platform::user::Activate(top, WA_ACTIVE);
        // Activating a top-level window may already have given it the focus through WM_ACTIVATE;
        // going on would add nothing.
        if (Read(&Desktop::focus) == hwnd) {
            return old;
        }
    }
    // Read anew because activation may have moved the focus. For an edit field in an inactive
    // dialog, the dialog can get the focus first; it is then the one that receives WM_KILLFOCUS
    // and is returned.
    const HWND current = Read(&Desktop::focus);
    if (current == hwnd) {
        return current;
    }
    // WM_KILLFOCUS goes out while GetFocus still names the loser, WM_SETFOCUS once it names the
    // new window.
    if (current != nullptr && IsWindow(current)) {
        SendMessage(current, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    Exchange(&Desktop::focus, hwnd);
    SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(current), 0);
    return current;
}

HWND GetFocus() {
    return Read(&Desktop::focus);
}

HWND SetActiveWindow(HWND hwnd) {
    return platform::user::Activate(hwnd, WA_ACTIVE);
}

HWND GetActiveWindow() {
    return Read(&Desktop::active);
}

BOOL SetForegroundWindow(HWND hwnd) {
    // A handle missing from this process's table is passed on to RemoteWindows.
    if (!WindowTable::Instance().Find(hwnd)) {
        return platform::user::RemoteWindows::Instance().SetForeground(hwnd);
    }
    const HWND top = platform::user::RootOf(hwnd);
    // Activate returns early for a window that is active already, without raising it.
    if (platform::user::Activate(hwnd, WA_ACTIVE) == top) {
        // Already active here, it still comes in front of the other programs' windows.
        if (auto* presenter = platform::user::CurrentPresenter()) {
            presenter->Raise(top);
        }
    }
    return TRUE;
}

// Gives the same value as GetActiveWindow.
HWND GetForegroundWindow() {
    return Read(&Desktop::active);
}
