#pragma once
// The state a control's window procedure keeps for each of its windows: made at WM_NCCREATE,
// found by handle, gone at WM_NCDESTROY.

#include "platform/user/WindowApi.h"

namespace platform {

constexpr const char* kControlStateProp = "ZbControlState";

template <typename State> State* FindControlState(HWND hWnd) {
    return static_cast<State*>(::GetProp(hWnd, kControlStateProp));
}

template <typename State> State* MakeControlState(HWND hWnd) {
    auto* state = new State;
    ::SetProp(hWnd, kControlStateProp, state);
    return state;
}

template <typename State> void DropControlState(HWND hWnd) {
    delete static_cast<State*>(::RemoveProp(hWnd, kControlStateProp));
}

// Tells the control's parent: WM_COMMAND with the control's id and the code.
void NotifyParent(HWND control, UINT code);

// Registers the window classes of the controls ("Button", "ComboBox", "Edit", "Static") once.
void EnsureControlClasses();

} // namespace platform
