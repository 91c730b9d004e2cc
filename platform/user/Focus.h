#pragma once
// Activation and keyboard focus.

#include "platform/base/Types.h"

constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// WM_KILLFOCUS goes to the window losing the focus, then WM_SETFOCUS to the one getting it; the
// top-level window of the new focus is activated first. Returns the previous focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE) to the window losing activation, then to the new
// one; DefWindowProc gives an activated window the focus.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
