/*
 * Draws window frames and captions and follows a press on a caption button. Painting works from a
 * copy of the window's state taken under the table's lock, so the drawing itself runs without it.
 * BeginCaptionButton records a press for the thread and captures the mouse;
 * TrackCaptionButtonMouse then takes that window's mouse messages, redraws the caption as the
 * pointer leaves or returns, and sends the command on release. DrawCaption reads the same record
 * to show the button pressed, so the record must be changed before the caption is redrawn.
 */
#include "platform/user/NonClientPaint.h"

#include "platform/gdi/Gdi.h"
#include "platform/sys/Time.h"
#include "platform/user/Frame.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/Styles.h"
#include "platform/user/User.h"
#include "platform/user/Window.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowScrollBars.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <string>

namespace platform::user {

namespace {

// What the frame is drawn from, read under the table's lock.
struct FrameState {
    DWORD style = 0;
    DWORD exStyle = 0;
    int width = 0;
    int height = 0;
    bool active = false;
    bool topLevel = false;
    bool visible = false;
    std::string text;
};

// Fills the snapshot in one go under the lock, so that size, style and text belong together.
// Returns false and leaves `out` alone when the window is not in the table.
bool StateOf(HWND hwnd, FrameState& out) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return false;
    }
    std::lock_guard lock(table.Mutex());
    out.style = window->style;
    out.exStyle = window->exStyle;
    out.width = window->rect.right - window->rect.left;
    out.height = window->rect.bottom - window->rect.top;
    out.active = window->ncActive;
    out.topLevel = window->parent == nullptr;
    out.visible = IsVisibleLocked(*window);
    out.text = window->text;
    return true;
}

bool HasCaption(DWORD style) {
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared: a
    // window with just a border has no caption.
    return (style & WS_CAPTION) == WS_CAPTION;
}

// The caption button being pressed on this thread.
struct Pressing {
    HWND hwnd = nullptr;
    CaptionButton button = CaptionButton::None;
    bool over = false; // the pointer is on the button: it shows pressed
};
// One press per thread; a null hwnd means that none is going on.
thread_local Pressing t_pressing;

void FillColour(HDC dc, const RECT& rect, int sysColor) {
    ::FillRect(dc, &rect, ::GetSysColorBrush(sysColor));
}

void Dot(HDC dc, int x, int y, COLORREF ink) {
    ::SetPixelV(dc, x, y, ink);
}

void Bar(HDC dc, int left, int top, int width, int height, COLORREF ink) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            Dot(dc, x, y, ink);
        }
    }
}

// A window outline `width` by `height` at (left, top) with the thick title line of a window.
void WindowMark(HDC dc, int left, int top, int width, int height, COLORREF ink) {
    Bar(dc, left, top, width, 2, ink);
    Bar(dc, left, top + height - 1, width, 1, ink);
    Bar(dc, left, top, 1, height, ink);
    Bar(dc, left + width - 1, top, 1, height, ink);
}

// The button's mark, centred in `face`.
void DrawMark(HDC dc, const RECT& face, CaptionButton button, bool zoomed, COLORREF ink) {
    const int cx = (face.left + face.right) / 2;
    const int cy = (face.top + face.bottom) / 2;
    switch (button) {
    case CaptionButton::Close: {
        // Two crossing diagonals in a square three pixels smaller than the face's shorter side. A
        // face 12 by 10 at the origin gives n = 7, left = 3 and top = 2; the strokes are two
        // pixels wide, so the mark covers columns 3 to 10 and rows 2 to 8.
        const int n = std::min(face.right - face.left, face.bottom - face.top) - 3;
        const int left = cx - n / 2;
        const int top = cy - n / 2;
        for (int i = 0; i < n; ++i) {
            Bar(dc, left + i, top + i, 2, 1, ink);
            Bar(dc, left + n - 1 - i, top + i, 2, 1, ink);
        }
        break;
    }
    case CaptionButton::Minimize:
        Bar(dc, cx - 3, face.bottom - 3, 6, 2, ink);
        break;
    case CaptionButton::Maximize:
        if (zoomed) {
            WindowMark(dc, cx - 2, cy - 4, 6, 5, ink); // the window behind
            WindowMark(dc, cx - 4, cy - 1, 6, 5, ink);
        } else {
            // A single outline, 9 by 8, offers to maximize; the two smaller overlapping ones above
            // stand for restoring.
            WindowMark(dc, cx - 4, cy - 4, 9, 8, ink);
        }
        break;
    default:
        break;
    }
}

// `rect` is taken by value because drawing the edge narrows it to the face and a press shifts it;
// the caller's rectangle stays as it was.
void DrawCaptionButton(HDC dc, RECT rect, CaptionButton button, bool pressed, bool enabled, bool zoomed) {
    ::DrawEdge(dc, &rect, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    // The face's content moves one pixel right and down with the press.
    if (pressed) {
        ::OffsetRect(&rect, 1, 1);
    }
    if (!enabled) {
        // A disabled mark is drawn twice: a highlight copy one pixel right and down, then the grey
        // mark over it, which makes it look engraved. The order matters, as the grey must stay on
        // top.
        RECT raised = rect;
        ::OffsetRect(&raised, 1, 1);
        DrawMark(dc, raised, button, zoomed, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    DrawMark(dc, rect, button, zoomed, ::GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

HFONT CaptionFont() {
    // Made on the first call and kept for the life of the process, so callers must not delete it.
    // The initialisation of a local static is thread-safe, so threads that paint at the same time
    // share one font.
    static const HFONT font = [] {
        LOGFONT face{};
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
        face.lfWeight = FW_BOLD;
        return ::CreateFontIndirect(&face);
    }();
    return font;
}

void DrawCaption(HWND hwnd, HDC dc, const FrameState& state) {
    const RECT strip = CaptionRect(state.style, state.exStyle, state.width);
    if (strip.right <= strip.left) {
        return;
    }
    FillColour(dc, strip, state.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The line between the caption and what lies below it.
    FillColour(dc, RECT{strip.left, strip.bottom, strip.right, strip.bottom + 1}, COLOR_BTNFACE);
    // The text ends two pixels before the leftmost button shown. With the strip ending at 200 and
    // buttons starting at 182, 166 and 150, the limit goes from 198 to 180, 164 and 148.
    int textRight = strip.right - 2;
    const bool zoomed = (state.style & WS_MAXIMIZE) != 0;
    for (const CaptionButton button :
         {CaptionButton::Close, CaptionButton::Maximize, CaptionButton::Minimize}) {
        RECT rect{};
        if (!CaptionButtonRect(state.style, state.exStyle, state.width, button, rect)) {
            continue;
        }
        // The button looks raised again while the pointer is off it, though the press is still
        // going on.
        const bool pressed = t_pressing.hwnd == hwnd && t_pressing.button == button && t_pressing.over;
        DrawCaptionButton(dc, rect, button, pressed, CaptionButtonEnabled(state.style, button), zoomed);
        textRight = std::min<int>(textRight, rect.left - 2);
    }
    RECT text{strip.left + 2, strip.top, textRight, strip.bottom};
    // No room is left between the buttons and the left edge, or there is nothing to write.
    if (text.right <= text.left || state.text.empty()) {
        return;
    }
    // The font, background mode and text colour are put back below, so the device context leaves
    // here as it came.
    const HGDIOBJ oldFont = ::SelectObject(dc, CaptionFont());
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour =
        ::SetTextColor(dc, ::GetSysColor(state.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    ::DrawText(dc, state.text.c_str(), static_cast<int>(state.text.size()), &text,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
}

// Scroll bars or a caption count for any window. Failing those, a top-level window counts when its
// client area is inset at the left or top; a child does not, since its edges are not drawn by
// PaintNonClient. The caller holds the table's lock.
bool HasFrameToDraw(const Window& window) {
    if ((window.style & (WS_VSCROLL | WS_HSCROLL)) != 0 || HasCaption(window.style)) {
        return true;
    }
    return window.parent == nullptr && (window.clientInsets.left != 0 || window.clientInsets.top != 0);
}

// A button whose state the window is already in restores it: the maximize button gives SC_RESTORE
// on a maximized window and SC_MAXIMIZE otherwise.
WPARAM CommandOf(CaptionButton button, DWORD style) {
    switch (button) {
    case CaptionButton::Close:
        return SC_CLOSE;
    case CaptionButton::Minimize:
        return (style & WS_MINIMIZE) != 0 ? SC_RESTORE : SC_MINIMIZE;
    default:
        return (style & WS_MAXIMIZE) != 0 ? SC_RESTORE : SC_MAXIMIZE;
    }
}

CaptionButton ButtonOfHit(int hit) {
    switch (hit) {
    case HTCLOSE:
        return CaptionButton::Close;
    case HTMINBUTTON:
        return CaptionButton::Minimize;
    case HTMAXBUTTON:
        return CaptionButton::Maximize;
    default:
        return CaptionButton::None;
    }
}

// Whether the press being handled is not over yet: the button is down, or its release waits in
// this thread's queue. The button's state changes when the input arrives, and a thread busy with
// other work takes a quick click's press after its release came: that press still counts. A
// release still being routed asks this thread where the pointer is first (the peek answers that),
// so it is waited for: it may be on its way here.
bool ButtonStillHeld() {
    constexpr DWORD kRoutingLimitMs = 2000;
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG queued;
        // GetKeyState is negative while the button is down. Both kinds of release are looked for,
        // as it may fall on the client or the non-client area, and PM_NOREMOVE leaves it queued
        // for TrackCaptionButtonMouse to finish the press.
        if (::GetKeyState(VK_LBUTTON) < 0 ||
            ::PeekMessage(&queued, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) != FALSE ||
            ::PeekMessage(&queued, nullptr, WM_NCLBUTTONUP, WM_NCLBUTTONUP, PM_NOREMOVE) != FALSE) {
            return true;
        }
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (!platform::user::LeftReleaseInFlight() || ::GetTickCount() - start > kRoutingLimitMs) {
            return false;
        }
        ::Sleep(1);
    }
}

// Whether a screen point lies on the pressed button.
bool OverPressed(POINT screen) {
    FrameState state;
    RECT window{};
    RECT rect{};
    // A window that has gone, or a button its styles no longer give it, counts as not under the
    // pointer, so a release then sends no command.
    if (!StateOf(t_pressing.hwnd, state) || !::GetWindowRect(t_pressing.hwnd, &window) ||
        !CaptionButtonRect(state.style, state.exStyle, state.width, t_pressing.button, rect)) {
        return false;
    }
    // Button rectangles are relative to the window's corner: with the window at (100, 50), the
    // screen point (290, 58) becomes (190, 8).
    const POINT at{screen.x - window.left, screen.y - window.top};
    return ::PtInRect(&rect, at) != FALSE;
}

} // namespace

void DrawFrameEdges(HDC dc, RECT& rect, DWORD style, DWORD exStyle) {
    const int edge = WindowEdge(style, exStyle);
    if (edge == 1) {
        ::FrameRect(dc, &rect, ::GetSysColorBrush(COLOR_WINDOWFRAME));
        ::InflateRect(&rect, -1, -1);
    } else if (edge > 1) {
        // The raised edge, then the face between it and the caption or client area.
        ::DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
        // The raised edge has used two pixels, so the loop adds the rest one ring at a time: an
        // edge of 4 gets two rings of face colour.
        for (int i = 2; i < edge; ++i) {
            ::FrameRect(dc, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
            ::InflateRect(&rect, -1, -1);
        }
    }
    // Skipped before the inner edge is drawn, so that the sunken edge encloses the area below the
    // caption and not the caption itself.
    rect.top += CaptionHeight(style, exStyle);
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
        ::DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    } else if ((exStyle & WS_EX_STATICEDGE) != 0) {
        ::DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
}

void PaintNonClient(HWND hwnd) {
    FrameState state;
    if (!StateOf(hwnd, state) || !state.visible) {
        PaintWindowScrollBars(hwnd);
        return;
    }
    if (state.topLevel || HasCaption(state.style)) {
        if (const HDC dc = ::GetWindowDC(hwnd)) {
            // A captioned child gets its caption here but no edges.
            if (state.topLevel) {
                RECT frame{0, 0, state.width, state.height};
                DrawFrameEdges(dc, frame, state.style, state.exStyle);
            }
            if (HasCaption(state.style)) {
                DrawCaption(hwnd, dc, state);
            }
            ::ReleaseDC(hwnd, dc);
        }
    }
    PaintWindowScrollBars(hwnd);
}

void PaintFrameIfDirty(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return;
    }
    {
        std::lock_guard lock(table.Mutex());
        // A hidden window's frame waits for the window to show: painted now, it would be lost.
        if (!window->ncDirty || !HasFrameToDraw(*window) || !IsVisibleLocked(*window)) {
            return;
        }
        // Cleared before the message is sent, so a change made while it is handled marks the frame
        // again and is not lost. The lock ends with this block, because PaintNonClient takes it
        // anew.
        window->ncDirty = false; // a window procedure that draws its own frame is asked once
    }
    ::SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

void RedrawCaption(HWND hwnd) {
    FrameState state;
    if (!StateOf(hwnd, state) || !state.visible || !HasCaption(state.style)) {
        return;
    }
    if (const HDC dc = ::GetWindowDC(hwnd)) {
        DrawCaption(hwnd, dc, state);
        ::ReleaseDC(hwnd, dc);
    }
}

void BeginCaptionButton(HWND hwnd, int hit) {
    const CaptionButton button = ButtonOfHit(hit);
    FrameState state;
    // ButtonStillHeld comes last because it can wait and peeks at the queue; a hit on no button or
    // on a disabled one is turned away first.
    if (button == CaptionButton::None || !StateOf(hwnd, state) ||
        !CaptionButtonEnabled(state.style, button) || !ButtonStillHeld()) {
        return;
    }
    t_pressing = Pressing{hwnd, button, true};
    ::SetCapture(hwnd);
    RedrawCaption(hwnd);
}

// False lets the message go on to its normal handling. While a press lasts, mouse messages for its
// window are swallowed, moves included.
bool TrackCaptionButtonMouse(const MSG& msg) {
    if (t_pressing.hwnd == nullptr || msg.hwnd != t_pressing.hwnd || !IsMouseMessage(msg.message)) {
        return false;
    }
    const HWND hwnd = t_pressing.hwnd;
    if (::GetCapture() != hwnd || !::IsWindow(hwnd)) {
        // Cleared before the redraw, so that the button is drawn raised.
        t_pressing = Pressing{}; // someone else took the mouse: the press is over
        if (::IsWindow(hwnd)) {
            RedrawCaption(hwnd);
        }
        return false;
    }
    // Worked out from the position stored in the message, not from where the pointer is by now.
    const bool over = OverPressed(msg.pt);
    if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
        // The press is copied and cleared first: the redraw then shows the button raised, and the
        // command's handler, which may run its own message loop, finds no press going on. The
        // command goes out last, as it may destroy the window.
        const Pressing ended = t_pressing;
        t_pressing = Pressing{};
        ::ReleaseCapture();
        RedrawCaption(hwnd);
        if (over) {
            // Read at the release, so that the choice between restoring and maximizing fits the
            // window's present state.
            const auto style = static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE));
            ::SendMessage(hwnd, WM_SYSCOMMAND, CommandOf(ended.button, style),
                          MAKELPARAM(msg.pt.x, msg.pt.y));
        }
        return true;
    }
    // Redrawn just when the pointer crosses the button's border, not on each move.
    if (over != t_pressing.over) {
        t_pressing.over = over;
        RedrawCaption(hwnd);
    }
    return true;
}

} // namespace platform::user
