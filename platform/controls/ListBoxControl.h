#pragma once
// The window procedure of the "ListBox" window class, and of "ComboLBox", the list a combo box
// drops down: the same list over the combo's items, telling the combo when the user chose or
// cancelled.

#include "platform/base/Types.h"

namespace platform {

class StringListModel;

LRESULT ListBoxWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

constexpr const char* kComboListClass = "ComboLBox";

// The creation parameter of a combo's list (lpCreateParams): the combo, its items, and what the
// list calls when the user chose an item (click, Enter) or cancelled (a click outside).
struct ComboListLink {
    HWND combo = nullptr;
    StringListModel* items = nullptr;
    void (*closed)(HWND combo, bool chosen) = nullptr;
};

} // namespace platform
