/*
 * Turns mouse, key and text input into messages on the queue of the window that should get them. A
 * mouse event updates the cursor and buttons, then goes to a running drag, the focus window for
 * the wheel, the capture holder or the window found by hit testing. Keys try hot keys first, then
 * a tracked menu, the focus and the active window. One mutex keeps injected mouse, key and text
 * input in order. Capture, drag, click and tracking state lives in Desktop, reached under the
 * window table's lock.
 */
#include "platform/user/Input.h"
#include "platform/user/User.h"

#include "platform/sys/Time.h"
#include "platform/user/Desktop.h"
#include "platform/user/Focus.h"
#include "platform/user/Frame.h"
#include "platform/user/KeyboardState.h"
#include "platform/user/Messages.h"
#include "platform/user/Presenter.h"
#include "platform/user/Rects.h"
#include "platform/user/Styles.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowScrollBars.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTable.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

using platform::user::Desktop;
using platform::user::WindowTable;

namespace {

std::mutex& InjectMutex() {
    static std::mutex* mutex = new std::mutex; // one piece of input at a time, in order
    return *mutex;
}

// Runs `f` on the shared desktop state under the window table's lock. The callers copy out what
// they need and send or post afterwards, so no window procedure runs with the lock held.
template <typename F> auto WithDesktop(F f) {
    std::lock_guard lock(WindowTable::Instance().Mutex());
    return f(Desktop::Instance());
}

WPARAM MouseKeyState() {
    WPARAM keys = 0;
    keys |= GetKeyState(VK_LBUTTON) < 0 ? MK_LBUTTON : 0;
    keys |= GetKeyState(VK_RBUTTON) < 0 ? MK_RBUTTON : 0;
    keys |= GetKeyState(VK_MBUTTON) < 0 ? MK_MBUTTON : 0;
    keys |= GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0;
    keys |= GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0;
    return keys;
}

// Records presses and releases so that GetKeyState answers for the buttons. Moves and the wheel
// change nothing.
void TrackButtons(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        platform::user::SetKeyDown(VK_LBUTTON, message == WM_LBUTTONDOWN);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        platform::user::SetKeyDown(VK_RBUTTON, message == WM_RBUTTONDOWN);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        platform::user::SetKeyDown(VK_MBUTTON, message == WM_MBUTTONDOWN);
        break;
    default:
        break;
    }
}

bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

void PostInputTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT screen) {
    const auto window = WindowTable::Instance().Find(hwnd);
    // The window holds its queue weakly. If the window or its queue is gone, the input is dropped
    // without an error.
    auto queue = window ? window->queue.lock() : nullptr;
    if (!queue) {
        return;
    }
    MSG msg{hwnd, message, wParam, lParam, GetTickCount(), screen};
    queue->PostInput(msg);
}

// A second press of the same button on the same window, soon and near, is a double click when the
// window's class asks for them.
UINT AsDoubleClick(HWND hwnd, UINT message, POINT screen) {
    const auto window = WindowTable::Instance().Find(hwnd);
    const bool wants = window && (window->windowClass->style & CS_DBLCLKS) != 0;
    const DWORD now = GetTickCount();
    return WithDesktop([&](Desktop& d) {
        // The time difference is unsigned, so it stays right when the tick count wraps to 0. The
        // metrics give the full size of the box around the first press, hence half of it to each
        // side.
        const bool twice = wants && d.lastClickWindow == hwnd && d.lastClickMessage == message &&
                           now - d.lastClickTime <= GetDoubleClickTime() &&
                           std::abs(screen.x - d.lastClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                           std::abs(screen.y - d.lastClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        if (twice) {
            // Forgetting the first press makes a quick third press a single click again and not a
            // second double click.
            d.lastClickWindow = nullptr;
            // Each button's double-click message lies the same distance above its press message,
            // so one offset serves all three.
            return message + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
        }
        d.lastClickWindow = hwnd;
        d.lastClickMessage = message;
        d.lastClickTime = now;
        d.lastClickPoint = screen;
        return message;
    });
}

void EndTrackingUnless(HWND hwnd, LRESULT hit) {
    HWND tracked = nullptr;
    WithDesktop([&](Desktop& d) {
        const bool nonClient = (d.trackFlags & TME_NONCLIENT) != 0;
        // Tracking ends when the pointer is on another window, or on the same one but in the wrong
        // part: client tracking ends on a hit outside the client area, and non-client tracking
        // ends on HTCLIENT.
        if (d.tracked != nullptr && (d.tracked != hwnd || (hit == HTCLIENT) == nonClient)) {
            tracked = d.tracked;
            d.tracked = nullptr;
            d.trackFlags = 0;
        }
        return 0;
    });
    // The tracking was cleared before this, so one request gives a single WM_MOUSELEAVE, and the
    // window must ask again for the next.
    if (tracked != nullptr) {
        PostMessage(tracked, WM_MOUSELEAVE, 0, 0);
    }
}

// Moves or sizes the dragged window with the pointer.
bool ContinueDrag(UINT message, POINT screen) {
    HWND dragged = nullptr;
    int hit = 0;
    POINT start{};
    RECT rect{};
    // Works on a copy of the drag state, because the calls below send messages and must not run
    // under the lock.
    WithDesktop([&](Desktop& d) {
        dragged = d.dragged;
        hit = d.dragHit;
        start = d.dragStart;
        rect = d.dragRect;
        return 0;
    });
    if (dragged == nullptr) {
        return false;
    }
    // Releasing the left button, or the loss of the window, ends the drag. WM_EXITSIZEMOVE pairs
    // with the WM_ENTERSIZEMOVE that BeginDrag sent. The release itself is used up and reaches no
    // window as a button message.
    if (!IsWindow(dragged) || message == WM_LBUTTONUP) {
        WithDesktop([](Desktop& d) { return d.dragged = nullptr; });
        if (IsWindow(dragged)) {
            SendMessage(dragged, WM_EXITSIZEMOVE, 0, 0);
        }
        return true;
    }
    // During a drag other mouse messages, the wheel included, are swallowed.
    if (message != WM_MOUSEMOVE) {
        return true;
    }
    // The distance is taken from where the drag began and applied to the rectangle of that moment,
    // so a size that SetWindowPos limits does not add up to an error over many moves.
    const LONG dx = screen.x - start.x;
    const LONG dy = screen.y - start.y;
    if (hit == HTCAPTION) {
        OffsetRect(&rect, dx, dy);
    } else {
        // A corner takes part in two of these tests. Dragging HTTOPLEFT by (-10, 5) turns {100,
        // 100, 300, 200} into {90, 105, 300, 200}, with the opposite corner fixed.
        if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) {
            rect.left += dx;
        }
        if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) {
            rect.right += dx;
        }
        if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) {
            rect.top += dy;
        }
        if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) {
            rect.bottom += dy;
        }
    }
    const HWND parent =
        (GetWindowLong(dragged, GWL_STYLE) & WS_CHILD) != 0 ? GetAncestor(dragged, GA_PARENT) : nullptr;
    // The rectangle is in screen coordinates, and a child is placed in its parent's client area.
    // For a top-level window `parent` is null, which maps screen to screen and changes nothing.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    SetWindowPos(dragged, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (hit == HTCAPTION ? SWP_NOSIZE : 0));
    return true;
}

} // namespace

namespace platform::user {

// Names the part of the window at a screen point. The order of the tests settles overlaps: client
// area, scroll bars, sizing edges, caption, and HTBORDER for whatever remains.
LRESULT DefaultHitTest(HWND hwnd, POINT screen) {
    RECT window{};
    if (!GetWindowRect(hwnd, &window) || !PtInRect(&window, screen)) {
        return HTNOWHERE;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT inClient = screen;
    ScreenToClient(hwnd, &inClient);
    if (PtInRect(&client, inClient)) {
        return HTCLIENT;
    }
    if (const LRESULT bar = HitTestScrollBars(hwnd, screen); bar != HTNOWHERE) {
        return bar;
    }
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    // A maximised or minimised window has no sizing edges, so its rim falls through to the caption
    // and border tests.
    if ((style & WS_THICKFRAME) != 0 && (style & (WS_MAXIMIZE | WS_MINIMIZE)) == 0) {
        const int edge = GetSystemMetrics(SM_CXFRAME);
        const bool left = screen.x < window.left + edge;
        const bool right = screen.x >= window.right - edge;
        const bool top = screen.y < window.top + edge;
        const bool bottom = screen.y >= window.bottom - edge;
        // Top and bottom are tested with their corners before the plain sides; testing left first
        // would hide both left corners.
        if (top) {
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        }
        if (bottom) {
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        }
        if (left) {
            return HTLEFT;
        }
        if (right) {
            return HTRIGHT;
        }
    }
    POINT clientTop{0, 0};
    ClientToScreen(hwnd, &clientTop);
    if ((style & WS_CAPTION) == WS_CAPTION && screen.y < clientTop.y) {
        const DWORD exStyle = static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE));
        const POINT at{screen.x - window.left, screen.y - window.top};
        const CaptionButton button = CaptionButtonAt(style, exStyle, window.right - window.left, at);
        // A point on no button, or on one shown without its own style box, counts as caption.
        if (CaptionButtonEnabled(style, button)) {
            return button == CaptionButton::Close      ? HTCLOSE
                   : button == CaptionButton::Maximize ? HTMAXBUTTON
                                                       : HTMINBUTTON;
        }
        return HTCAPTION;
    }
    return HTBORDER;
}

void BeginDrag(HWND hwnd, int hit, POINT screen) {
    RECT rect{};
    if (!GetWindowRect(hwnd, &rect) || GetKeyState(VK_LBUTTON) >= 0) {
        return; // the button is up again: nothing to drag with
    }
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    // A maximised window is neither moved nor sized by dragging, and sizing needs a thick frame;
    // moving by the caption does not.
    if ((style & WS_MAXIMIZE) != 0 || (hit != HTCAPTION && (style & WS_THICKFRAME) == 0)) {
        return;
    }
    // Sent before the drag is recorded and outside the lock. Once the state is set, ContinueDrag
    // takes each mouse event until the release.
    SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    WithDesktop([&](Desktop& d) {
        d.dragged = hwnd;
        d.dragHit = hit;
        d.dragStart = screen;
        d.dragRect = rect;
        return 0;
    });
}

// The client area uses the class cursor, or keeps the current one if the class has none. Sizing
// edges get the arrow for their direction and other parts the plain arrow. The result is false in
// every case.
bool DefaultSetCursor(HWND hwnd, int hit) {
    LPCSTR shape = IDC_ARROW;
    switch (hit) {
    case HTCLIENT: {
        const auto window = WindowTable::Instance().Find(hwnd);
        if (window && window->windowClass->cursor != nullptr) {
            SetCursor(window->windowClass->cursor);
        }
        return false;
    }
    case HTLEFT:
    case HTRIGHT:
        shape = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        shape = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        shape = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        shape = IDC_SIZENESW;
        break;
    default:
        break;
    }
    SetCursor(LoadCursor(nullptr, shape));
    return false;
}

namespace {
// Above 0 while a left release is on its way through InjectMouse.
std::atomic<int> g_leftReleasesInFlight{0};

// Counts a left-button release from before its key state changes until it is posted (or dropped).
struct LeftReleaseRouting {
    explicit LeftReleaseRouting(UINT message) : counted(message == WM_LBUTTONUP) {
        if (counted) {
            g_leftReleasesInFlight.fetch_add(1, std::memory_order_acq_rel);
        }
    }
    ~LeftReleaseRouting() {
        if (counted) {
            g_leftReleasesInFlight.fetch_sub(1, std::memory_order_acq_rel);
        }
    }
    // A copy would count the same release down twice, so copying is ruled out.
    LeftReleaseRouting(const LeftReleaseRouting&) = delete;
    LeftReleaseRouting& operator=(const LeftReleaseRouting&) = delete;
    const bool counted;
};
} // namespace

// Tells a caller who sees the left button up that the matching message may not be in its queue
// yet.
bool LeftReleaseInFlight() {
    return g_leftReleasesInFlight.load(std::memory_order_acquire) > 0;
}

// Delivers one mouse event. `wheelDelta` matters for WM_MOUSEWHEEL alone.
void InjectMouse(UINT message, POINT screen, short wheelDelta) {
    std::lock_guard inject(InjectMutex());
    // Must come before TrackButtons, or another thread could see the button up while no release is
    // counted. Its destructor ends the count on every return path.
    const LeftReleaseRouting routing(message);
    WindowTable::Instance().SetCursorPos(screen);
    TrackButtons(message);
    if (ContinueDrag(message, screen)) {
        return;
    }
    if (message == WM_MOUSEWHEEL) {
        // The wheel goes to the focus window, or else the active one, and not to the window under
        // the pointer. Its position stays in screen coordinates.
        HWND target = GetFocus();
        target = target ? target : GetActiveWindow();
        if (target != nullptr) {
            PostInputTo(target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyState(), static_cast<WORD>(wheelDelta)),
                        MAKELPARAM(screen.x, screen.y), screen);
        }
        return;
    }
    // A captured pointer goes straight to its window as a client hit, with no hit test, cursor or
    // activation message, so client coordinates may be negative or beyond the window.
    HWND target = GetCapture();
    LRESULT hit = HTCLIENT;
    const bool captured = target != nullptr;
    if (!captured) {
        HWND skip = nullptr;
        // A window that answers HTTRANSPARENT passes the point to what lies below it. The limit of
        // 64 ends the search even if windows keep answering so. A disabled window is not asked.
        for (int tries = 0; tries < 64; ++tries) {
            target = HitTestAt(screen, skip);
            if (target == nullptr || !IsWindowEnabled(target)) {
                break;
            }
            hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
            if (hit != HTTRANSPARENT) {
                break;
            }
            skip = target; // look at what lies below it
        }
    }
    // Runs before the early returns, so that moving onto no window or a disabled one still ends
    // the tracking.
    EndTrackingUnless(target, hit);
    if (target == nullptr || hit == HTTRANSPARENT) {
        return;
    }
    if (!captured && !IsWindowEnabled(target)) {
        return; // a disabled window (the owner of a modal dialog) takes no mouse input
    }
    if (!captured) {
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(static_cast<WORD>(hit), message));
    }
    if (!captured && IsButtonDown(message)) {
        const HWND top = RootOf(target);
        if (top != GetActiveWindow()) {
            // A press in an inactive top-level window asks first. The answer settles two separate
            // things: whether to activate, and whether the press is eaten. MA_NOACTIVATEANDEAT,
            // for example, does not activate and drops the press.
            const LRESULT how = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                            MAKELPARAM(static_cast<WORD>(hit), message));
            if (how != MA_NOACTIVATE && how != MA_NOACTIVATEANDEAT) {
                Activate(top, WA_CLICKACTIVE);
            }
            if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT) {
                return;
            }
        }
    }
    UINT final = message;
    if (IsButtonDown(message)) {
        // Comes after the activation step, so a press that was eaten is not remembered as the
        // first half of a double click.
        final = AsDoubleClick(target, message, screen);
    }
    if (hit == HTCLIENT) {
        POINT client = screen;
        ScreenToClient(target, &client);
        PostInputTo(target, final, MouseKeyState(), MAKELPARAM(client.x, client.y), screen);
    } else {
        // Non-client messages follow WM_NCMOUSEMOVE in the same order as client ones follow
        // WM_MOUSEMOVE, so WM_LBUTTONDOWN, one above the move, becomes WM_NCLBUTTONDOWN. They
        // carry the hit code and screen coordinates.
        PostInputTo(target, final - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit),
                    MAKELPARAM(screen.x, screen.y), screen);
    }
}

namespace {
// The window of a tracked menu while it holds the pointer and the keys.
std::atomic<HWND> g_keysHeldBy{nullptr};
} // namespace

void InjectKey(int virtualKey, bool down, const std::string& text) {
    std::lock_guard inject(InjectMutex());
    // Read before the state changes, since it tells a repeat from a first press.
    const bool wasDown = GetKeyState(virtualKey) < 0;
    SetKeyDown(virtualKey, down);
    // The left and right variants also set the general key, which is what the modifier tests in
    // this file read.
    if (virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT) {
        SetKeyDown(VK_SHIFT, down);
    } else if (virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL) {
        SetKeyDown(VK_CONTROL, down);
    } else if (virtualKey == VK_LMENU || virtualKey == VK_RMENU) {
        SetKeyDown(VK_MENU, down);
    }
    // A press that fires a hot key reaches no window; the release is still delivered.
    if (down && DeliverHotKey(virtualKey)) {
        return;
    }
    // A tracked menu takes the keys (Escape closes it) even when the keyboard was another
    // program's before the menu opened, so that no window of ours has the focus.
    const HWND menu = g_keysHeldBy.load();
    HWND target = menu != nullptr && IsWindow(menu) ? menu : GetFocus();
    target = target ? target : GetActiveWindow();
    if (target == nullptr) {
        return;
    }
    const bool alt = GetKeyState(VK_MENU) < 0;
    // Keys pressed with Alt, F10 and Alt itself are system keys. The test for VK_MENU is needed on
    // release, when Alt already reads as up.
    const bool system = alt || virtualKey == VK_F10 || virtualKey == VK_MENU;
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // The display's text for Delete is DEL (0x7F); the key deletes and types nothing, so it carries
    // no text, as no character message follows it on the desktop either.
    const bool typesNothing = virtualKey == VK_DELETE || text == "\x7f";
    // A message has no room for the text, so it is remembered under a slot number that travels in
    // bits 16 to 23; 0 means no text.
    const BYTE slot = down && !typesNothing ? RememberKeyText(text) : 0;
    // The low word is a repeat count of 1, bit 29 is Alt, bit 30 the earlier state and bit 31 a
    // release. A repeated press with slot 5 gives 0x40050001, and a plain release 0xC0000001.
    DWORD lParam = 1 | (static_cast<DWORD>(slot) << 16);
    lParam |= alt ? (1u << 29) : 0;
    lParam |= wasDown ? (1u << 30) : 0;
    lParam |= down ? 0 : (1u << 31);
    PostInputTo(target, message, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(lParam),
                WindowTable::Instance().CursorPos());
}

void InjectText(const std::string& text) {
    std::lock_guard inject(InjectMutex());
    HWND target = GetFocus();
    target = target ? target : GetActiveWindow();
    if (target == nullptr) {
        return;
    }
    const POINT at = WindowTable::Instance().CursorPos();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The text is in a double-byte encoding. A lead byte and the one after it form one
        // character, so 0xB0 0xA1 is posted once as 0xB0A1; the increment in the next line skips
        // the trail byte. A lead byte at the very end is posted alone as WM_CHAR.
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < text.size()) {
            const auto trail = static_cast<unsigned char>(text[++i]);
            PostInputTo(target, WM_IME_CHAR, static_cast<WPARAM>(lead << 8 | trail), 1, at);
        } else {
            PostInputTo(target, WM_CHAR, lead, 1, at);
        }
    }
}

bool InputWaiting() {
    return ThreadQueue::InputWaiting();
}

void InjectPointerLeft(HWND topLevel) {
    std::lock_guard inject(InjectMutex());
    if (GetCapture() != nullptr) {
        return; // the captured window follows the pointer wherever it goes
    }
    HWND tracked = nullptr;
    WithDesktop([&](Desktop& d) {
        tracked = d.tracked;
        return 0;
    });
    // A leave that comes after the pointer already reached another of our windows ends nothing.
    if (tracked != nullptr && RootOf(tracked) == topLevel) {
        // A null window differs from any tracked one, so this ends the tracking without regard to
        // client or non-client.
        EndTrackingUnless(nullptr, HTNOWHERE);
    }
}

// Posted, not sent, so the caller does not wait while the window handles the close.
void InjectClose(HWND hwnd) {
    PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Changes neither the z-order nor the activation.
void InjectMoveSize(HWND hwnd, const RECT& rect) {
    SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void InjectActivate(HWND hwnd, bool active) {
    if (active) {
        Activate(hwnd, WA_ACTIVE);
    } else if (GetActiveWindow() == RootOf(hwnd)) {
        Activate(nullptr, WA_INACTIVE);
    }
}

} // namespace platform::user

// Null clears the capture. Null is also the result when nothing held it before or when `hwnd`
// names no window.
HWND SetCapture(HWND hwnd) {
    if (hwnd != nullptr && !IsWindow(hwnd)) {
        return nullptr;
    }
    const HWND old = WithDesktop([&](Desktop& d) {
        HWND previous = d.capture;
        d.capture = hwnd;
        return previous;
    });
    // The swap is already done, so the old holder sees the new capture if it asks. Setting the
    // capture to its present holder sends nothing.
    if (old != nullptr && old != hwnd && IsWindow(old)) {
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return old;
}

bool platform::user::ReleaseCaptureOf(HWND hwnd) {
    if (hwnd == nullptr) {
        return false;
    }
    // The comparison and the clearing share one lock, so a capture that another window has just
    // taken is left alone.
    const bool released = WithDesktop([&](Desktop& d) {
        if (d.capture != hwnd) {
            return false;
        }
        d.capture = nullptr;
        return true;
    });
    if (released && IsWindow(hwnd)) {
        SendMessage(hwnd, WM_CAPTURECHANGED, 0, 0);
    }
    return released;
}

BOOL ReleaseCapture() {
    // The capture belongs to the thread whose window holds it: a thread that holds none leaves
    // another thread's press alone (a window thread's close box held down while the lobby's thread
    // ends a drag of its own). A capture left by a window already gone is anyone's to clear.
    const HWND held = GetCapture();
    if (held != nullptr &&
        (!IsWindow(held) || GetWindowThreadProcessId(held, nullptr) == GetCurrentThreadId())) {
        platform::user::ReleaseCaptureOf(held);
    }
    return TRUE;
}

void platform::user::HoldPointer(HWND hwnd, bool on) {
    // Set even without a presenter, so InjectKey sends keys to `hwnd` from here on, or stops doing
    // so when `on` is false.
    g_keysHeldBy.store(on ? hwnd : nullptr);
    if (auto* presenter = CurrentPresenter()) {
        presenter->HoldPointer(hwnd, on);
    }
}

HWND GetCapture() {
    return WithDesktop([](Desktop& d) { return d.capture; });
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT event) {
    if (event == nullptr || event->cbSize < sizeof(TRACKMOUSEEVENT)) {
        return FALSE;
    }
    // A query comes before the window check because hwndTrack is an output here; with nothing
    // tracked it returns null and no flags.
    if ((event->dwFlags & TME_QUERY) != 0) {
        return WithDesktop([&](Desktop& d) {
            event->hwndTrack = d.tracked;
            event->dwFlags = d.tracked ? d.trackFlags : 0;
            return TRUE;
        });
    }
    if (!IsWindow(event->hwndTrack)) {
        return FALSE;
    }
    if ((event->dwFlags & TME_CANCEL) != 0) {
        return WithDesktop([&](Desktop& d) {
            // Cancelling for a window that is not the tracked one succeeds and leaves the other's
            // tracking in place.
            if (d.tracked == event->hwndTrack) {
                d.tracked = nullptr;
                d.trackFlags = 0;
            }
            return TRUE;
        });
    }
    if ((event->dwFlags & TME_LEAVE) == 0) {
        return TRUE;
    }
    // Tracking starts only while the pointer is over the window; otherwise the leave comes at once.
    const POINT pt = WindowTable::Instance().CursorPos();
    const HWND under = platform::user::HitTestAt(pt);
    bool inside = under == event->hwndTrack;
    if (inside) {
        RECT client{};
        GetClientRect(event->hwndTrack, &client);
        POINT local = pt;
        ScreenToClient(event->hwndTrack, &local);
        // The pointer must be in the part being tracked: over the client area for plain tracking,
        // outside it with TME_NONCLIENT.
        inside = (PtInRect(&client, local) != FALSE) == ((event->dwFlags & TME_NONCLIENT) == 0);
    }
    if (!inside) {
        PostMessage(event->hwndTrack, WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    return WithDesktop([&](Desktop& d) {
        // There is one tracked window at a time; a new request replaces the former one without
        // sending it a leave.
        d.tracked = event->hwndTrack;
        d.trackFlags = event->dwFlags & (TME_LEAVE | TME_NONCLIENT);
        return TRUE;
    });
}

BOOL GetCursorPos(LPPOINT pt) {
    if (pt == nullptr) {
        return FALSE;
    }
    *pt = WindowTable::Instance().CursorPos();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    WindowTable::Instance().SetCursorPos(POINT{x, y});
    return TRUE;
}
