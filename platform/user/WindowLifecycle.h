#pragma once
// The steps of a window's life that other parts of the window model take part in.

#include "platform/base/Types.h"

namespace platform::user {

// Asks the window for its track sizes (WM_GETMINMAXINFO) and keeps its minimum.
void ApplyMinMaxInfo(HWND hwnd);
// Recomputes the client area from the window's answer to WM_NCCALCSIZE.
void UpdateClientInsets(HWND hwnd);
// After WM_CREATE: the first WM_SIZE and WM_MOVE, and showing (minimised, maximised) a window whose
// creation style asks for it.
void NotifyWindowCreated(HWND hwnd, DWORD style);
// Before WM_DESTROY: the window is hidden and loses focus, capture and activation.
void PrepareDestroy(HWND hwnd);
// Just before WM_NCDESTROY: the last traces of the window go (timers are killed by the caller).
void NotifyWindowGone(HWND hwnd);

// Told of each window of this process as it goes, with the window model's own steps above: the
// framework drops there the object it made for a window that has none of its own.
using WindowGoneListener = void (*)(HWND hwnd);
void SetWindowGoneListener(WindowGoneListener listener);

} // namespace platform::user
