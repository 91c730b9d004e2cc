#pragma once
// The state a control's window procedure keeps for each of its windows: made at WM_NCCREATE,
// found by handle, gone at WM_NCDESTROY.

#include "platform/base/HotThreadLocal.h"
#include "platform/controls/Notify.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowProc.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace platform {

constexpr const char* kControlStateProp = "ZbControlState";

// Whether the window is of the named class (so that its state is of the class's kind).
bool HasWindowClass(HWND hWnd, const char* className);

// Counts the control states made and dropped, so that a lookup cached under an older count is
// known to be stale.
std::uint64_t ControlStateGeneration();
void ChangeControlStateGeneration();

template <typename State> State* FindControlState(HWND hWnd) {
    return static_cast<State*>(::GetProp(hWnd, kControlStateProp));
}

// The state of a window of the named class (null for another class), remembered per thread for
// the last window asked about: a fill calls the control's member functions row by row, and the
// class and property lookups would cost more than the row.
template <typename State> State* FindControlStateOfClass(HWND hWnd, const char* className) {
    struct Cached {
        HWND hWnd = nullptr;
        State* state = nullptr;
        std::uint64_t generation = 0;
    };
    PLATFORM_HOT_THREAD_LOCAL Cached cached;
    const std::uint64_t generation = ControlStateGeneration();
    if (hWnd == nullptr || cached.hWnd != hWnd || cached.generation != generation) {
        State* state = HasWindowClass(hWnd, className) ? FindControlState<State>(hWnd) : nullptr;
        cached = Cached{hWnd, state, generation};
    }
    return cached.state;
}

template <typename State, typename... Args> State* MakeControlState(HWND hWnd, Args&&... args) {
    auto* state = new State{std::forward<Args>(args)...};
    ::SetProp(hWnd, kControlStateProp, state);
    ChangeControlStateGeneration();
    return state;
}

template <typename State> void DropControlState(HWND hWnd) {
    ChangeControlStateGeneration();
    delete static_cast<State*>(::RemoveProp(hWnd, kControlStateProp));
}

// Tells the control's parent: WM_COMMAND with the control's id and the code.
void NotifyParent(HWND control, UINT code);
// Tells the control's parent: WM_NOTIFY with the header filled in; returns the parent's answer.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code);

// Asks the control's parent for the colours of the control or of its part (`part`, the window
// named in the message): WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORSTATIC ... The device
// gets the system's text and background colours first, which the parent may change; the answer
// is the brush to fill with, or the system's brush for such a control when the parent gives none.
HBRUSH AskControlColors(HWND control, HWND part, HDC dc, UINT message);

// The height (tmHeight) of a font on the window's device.
int FontHeight(HWND window, HFONT font);

// Draws the frame a control's style gives it outside its client area (the one-pixel border of
// WS_BORDER, the sunken edges of WS_EX_CLIENTEDGE and WS_EX_STATICEDGE), with the window model's
// frame drawing, which leaves a child's edges to the child.
void PaintControlFrame(HWND control);

// Fills a rectangle with a colour, leaving the device's background colour as it was.
void FillSolid(HDC dc, const RECT& rect, COLORREF color);

// The window procedure of a control class whose state object (`State`, made from the handle at
// WM_NCCREATE, with the creation's arguments when it takes them, gone after WM_NCDESTROY) handles
// its messages in `State::WindowProc`.
template <typename State> LRESULT ControlWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        if constexpr (std::is_constructible_v<State, HWND, const CREATESTRUCT&>) {
            MakeControlState<State>(hWnd, hWnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
        } else {
            MakeControlState<State>(hWnd, hWnd);
        }
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
    State* state = FindControlState<State>(hWnd);
    if (state == nullptr) {
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        DropControlState<State>(hWnd);
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
    return state->WindowProc(message, wParam, lParam);
}

// Registers the window classes of the controls once.
void EnsureControlClasses();

} // namespace platform
