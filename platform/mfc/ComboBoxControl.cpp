#include "platform/mfc/ComboBoxControl.h"

#include "platform/mfc/ComboBoxTypes.h"
#include "platform/mfc/ControlState.h"
#include "platform/mfc/DialogTypes.h"
#include "platform/mfc/StringListModel.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

struct ComboState {
    StringListModel items;
    bool dropped = false;
};

LPCSTR TextArg(LPARAM lParam) {
    return lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
}

// The window's text is the selected item's.
void ShowSelection(HWND hWnd, const ComboState& state) {
    std::string text;
    state.items.Text(state.items.Selection(), &text);
    ::DefWindowProc(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::InvalidateRect(hWnd, nullptr, FALSE);
}

void MoveSelection(HWND hWnd, ComboState& state, int delta) {
    const int count = state.items.Count();
    if (count == 0) {
        return;
    }
    const int current = state.items.Selection();
    const int next = current < 0 ? 0 : std::clamp(current + delta, 0, count - 1);
    if (next != current) {
        state.items.SetSelection(next);
        ShowSelection(hWnd, state);
        NotifyParent(hWnd, CBN_SELCHANGE);
    }
}

} // namespace

LRESULT ComboBoxWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        ComboState* state = MakeControlState<ComboState>(hWnd);
        state->items = StringListModel((cs->style & CBS_SORT) != 0);
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
    ComboState* state = FindControlState<ComboState>(hWnd);
    if (state == nullptr) {
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
    StringListModel& items = state->items;
    switch (message) {
    case WM_NCDESTROY:
        DropControlState<ComboState>(hWnd);
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case CB_ADDSTRING:
        return items.Add(TextArg(lParam));
    case CB_INSERTSTRING:
        return items.Insert(static_cast<int>(wParam), TextArg(lParam));
    case CB_DELETESTRING:
        return items.Delete(static_cast<int>(wParam));
    case CB_RESETCONTENT:
        items.Clear();
        ShowSelection(hWnd, *state);
        return 0;
    case CB_GETCOUNT:
        return items.Count();
    case CB_GETCURSEL:
        return items.Selection();
    case CB_SETCURSEL: {
        const int result = items.SetSelection(static_cast<int>(wParam));
        ShowSelection(hWnd, *state);
        return result;
    }
    case CB_GETLBTEXT: {
        std::string text;
        if (!items.Text(static_cast<int>(wParam), &text) || lParam == 0) {
            return CB_ERR;
        }
        std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case CB_GETLBTEXTLEN: {
        std::string text;
        return items.Text(static_cast<int>(wParam), &text) ? static_cast<LRESULT>(text.size()) : CB_ERR;
    }
    case CB_FINDSTRING:
        return items.FindPrefix(static_cast<int>(wParam), TextArg(lParam));
    case CB_FINDSTRINGEXACT:
        return items.FindExact(static_cast<int>(wParam), TextArg(lParam));
    case CB_SELECTSTRING: {
        const int found = items.FindPrefix(static_cast<int>(wParam), TextArg(lParam));
        if (found != CB_ERR) {
            items.SetSelection(found);
            ShowSelection(hWnd, *state);
        }
        return found;
    }
    case CB_GETITEMDATA:
        return items.Data(static_cast<int>(wParam));
    case CB_SETITEMDATA:
        return items.SetData(static_cast<int>(wParam), lParam) ? 0 : CB_ERR;
    case CB_SHOWDROPDOWN:
        if ((wParam != 0) != state->dropped) {
            state->dropped = wParam != 0;
            NotifyParent(hWnd, state->dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return state->dropped ? TRUE : FALSE;
    case CB_LIMITTEXT:
        return TRUE;
    case WM_KEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            MoveSelection(hWnd, *state, wParam == VK_DOWN ? 1 : -1);
        }
        return 0;
    case WM_LBUTTONDOWN:
        ::SetFocus(hWnd);
        ::SendMessage(hWnd, CB_SHOWDROPDOWN, !state->dropped, 0);
        return 0;
    case WM_SETFOCUS:
        NotifyParent(hWnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        ::SendMessage(hWnd, CB_SHOWDROPDOWN, FALSE, 0);
        NotifyParent(hWnd, CBN_KILLFOCUS);
        return 0;
    default:
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
}

} // namespace platform
