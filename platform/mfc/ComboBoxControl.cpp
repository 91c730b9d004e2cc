/*
 * Runs the combo box control: a closed field with an arrow button, and a popup list window that
 * opens under or over it. Field and list work on one item model, so moving through the open list
 * already moves the selection, while the window's text, which the field paints, follows only when
 * ShowSelection runs. Messages enter at ComboBoxWindowProc; those about items go to the shared
 * item code and the rest to the switch in WindowProc. Drop remembers the selection and shows the
 * list, and CloseUp hides it, then keeps or restores that selection and tells the parent.
 */
#include "platform/mfc/ComboBoxControl.h"

#include "platform/gdi/Gdi.h"
#include "platform/mfc/ComboBoxTypes.h"
#include "platform/mfc/ControlState.h"
#include "platform/mfc/DialogTypes.h"
#include "platform/mfc/ItemListMessages.h"
#include "platform/mfc/ListBoxControl.h"
#include "platform/mfc/ListBoxTypes.h"
#include "platform/mfc/StringListModel.h"
#include "platform/user/User.h"

#include <algorithm>
#include <optional>
#include <string>

namespace platform {

namespace {

// Longer lists are cut to this many visible rows when Drop measures the popup.
constexpr int kMaxDroppedRows = 30;
constexpr int kButtonWidth = 16;
constexpr int kEdge = 2;

// Position gives each number its meaning, so the order must follow the fields of
// ItemMessageNumbers.
constexpr ItemMessageNumbers kItemMessages = {
    CB_ADDSTRING,    CB_INSERTSTRING, CB_DELETESTRING,    CB_GETCOUNT,    CB_GETLBTEXT,
    CB_GETLBTEXTLEN, CB_FINDSTRING,   CB_FINDSTRINGEXACT, CB_GETITEMDATA, CB_SETITEMDATA};

class ComboBox {
public:
    explicit ComboBox(HWND hWnd) : m_hWnd(hWnd) {}
    // The list is a popup owned by the box and may have been destroyed along with it, hence the
    // IsWindow check. This body runs before the members are destroyed, so the list goes before the
    // items it points to.
    ~ComboBox() {
        if (m_list != nullptr && ::IsWindow(m_list)) {
            ::DestroyWindow(m_list);
        }
    }
    ComboBox(const ComboBox&) = delete;
    ComboBox& operator=(const ComboBox&) = delete;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // How the list came to close. Chosen keeps the selection made in the list; the other two
    // restore the earlier one. ByProgram also sends neither CBN_SELENDOK nor CBN_SELENDCANCEL.
    enum class Close { Chosen, Cancelled, ByProgram };

    static void ListClosed(HWND combo, bool chosen);
    DWORD Style() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
    bool OwnerDrawn() const { return (Style() & CBS_OWNERDRAWFIXED) != 0; }
    // An owner-drawn box holds texts only if CBS_HASSTRINGS asks for them; any other box does.
    bool HasStrings() const { return !OwnerDrawn() || (Style() & CBS_HASSTRINGS) != 0; }
    RECT ButtonRect() const;
    void ShowSelection();
    void MoveSelection(int delta);
    void Drop();
    void OnCreate(const CREATESTRUCT& cs);
    void CloseUp(Close how);
    void OnKeyDown(WPARAM key);
    void Paint();

    HWND m_hWnd;
    StringListModel m_items;
    // Null until OnCreate, and still null if the list could not be created, so its users check it
    // first.
    HWND m_list = nullptr;
    bool m_dropped = false;
    // Taken by Drop and read by CloseUp; it has a meaning only while m_dropped is true.
    int m_selectionBeforeDrop = -1;
    // The font given by WM_SETFONT. It is not deleted here, and while it is null Paint uses the
    // default GUI font.
    HFONT m_font = nullptr;
};

// The list reports its closing through this plain function pointer, so the box's state is looked
// up from its window; without a state nothing happens.
void ComboBox::ListClosed(HWND combo, bool chosen) {
    if (ComboBox* state = FindControlState<ComboBox>(combo)) {
        state->CloseUp(chosen ? Close::Chosen : Close::Cancelled);
    }
}

RECT ComboBox::ButtonRect() const {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::InflateRect(&client, -kEdge, -kEdge);
    // In a client area 100 wide the inner area is 2 to 98 and the button 82 to 98. In one 12 wide
    // the inner area is 2 to 10, and the button takes all of it instead of starting at -6.
    client.left = std::max(client.left, client.right - kButtonWidth);
    return client;
}

// The window's text is the selected item's.
void ComboBox::ShowSelection() {
    // The text goes straight to DefWindowProc, without another pass through WindowProc. Paint
    // reads it back with GetWindowText, so a new selection is not seen in the field before this
    // runs.
    std::string text;
    m_items.Text(m_items.Selection(), &text);
    ::DefWindowProc(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void ComboBox::MoveSelection(int delta) {
    const int count = m_items.Count();
    if (count == 0) {
        return;
    }
    const int current = m_items.Selection();
    // With nothing selected, either direction picks the first item. At the ends the clamp stops
    // the move: with 5 items, 4 + 1 gives 4 again, so the parent hears no CBN_SELCHANGE.
    const int next = current < 0 ? 0 : std::clamp(current + delta, 0, count - 1);
    if (next != current) {
        m_items.SetSelection(next);
        ShowSelection();
        NotifyParent(m_hWnd, CBN_SELCHANGE);
    }
}

void ComboBox::Drop() {
    if (m_dropped) {
        return;
    }
    // The parent may fill the list now, before it is measured.
    NotifyParent(m_hWnd, CBN_DROPDOWN);
    // Read after CBN_DROPDOWN, so a selection the parent makes while filling the list counts as
    // the one to return to.
    m_selectionBeforeDrop = m_items.Selection();
    if (m_list == nullptr) {
        return;
    }
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const int itemHeight = static_cast<int>(::SendMessage(m_list, LB_GETITEMHEIGHT, 0, 0));
    // An empty list still gets one row, and 50 items get 30. Five rows of 16 pixels make a height
    // of 82.
    const int rows = std::clamp(m_items.Count(), 1, kMaxDroppedRows);
    const int height = rows * itemHeight + 2; // and the border
    // Below the box, or above it when the screen ends first.
    int top = window.bottom;
    // On a screen 768 high, a box from 680 to 700 would end an 82 pixel list at 782, so the list
    // opens at 598 instead. If it fits neither way it stays below.
    if (top + height > ::GetSystemMetrics(SM_CYSCREEN) && window.top - height >= 0) {
        top = window.top - height;
    }
    ::SetWindowPos(m_list, HWND_TOPMOST, window.left, top, window.right - window.left, height,
                   SWP_NOACTIVATE);
    ::SendMessage(m_list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(m_items.Selection(), 0)), 0);
    m_dropped = true;
    ::ShowWindow(m_list, SW_SHOWNOACTIVATE);
    ::SetCapture(m_list);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void ComboBox::OnCreate(const CREATESTRUCT& cs) {
    // The sorted or unsorted model is put in place before the list receives its address; the list
    // then works on this same member for as long as the box lives.
    m_items = StringListModel((cs.style & CBS_SORT) != 0);
    // The list exists, hidden, as long as the box, over the box's items.
    ComboListLink link{m_hWnd, &m_items, &ComboBox::ListClosed};
    // The list must repeat the box's owner-draw and string styles, since both handle the same
    // items.
    const DWORD ownerDraw = (cs.style & CBS_OWNERDRAWFIXED) != 0
                                ? LBS_OWNERDRAWFIXED | (cs.style & CBS_HASSTRINGS ? LBS_HASSTRINGS : 0)
                                : 0;
    m_list = ::CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kComboListClass, "",
                              WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_COMBOBOX | ownerDraw, 0, 0, 1, 1,
                              m_hWnd, nullptr, nullptr, &link);
}

void ComboBox::CloseUp(Close how) {
    if (!m_dropped) {
        return;
    }
    // Cleared before the capture is released and the parent is told, so a call that comes back
    // here meanwhile returns at once.
    m_dropped = false;
    if (::GetCapture() == m_list) {
        ::ReleaseCapture();
    }
    ::ShowWindow(m_list, SW_HIDE);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    // Only a choice keeps what the pointer or the keys went over in the list.
    if (how != Close::Chosen) {
        m_items.SetSelection(m_selectionBeforeDrop);
    }
    // A choice sends CBN_SELENDOK, CBN_CLOSEUP and then, if the selection differs, CBN_SELCHANGE.
    // Going from item 2 to 5 and pressing Esc restores 2, so CBN_SELCHANGE is not sent.
    if (how != Close::ByProgram) {
        NotifyParent(m_hWnd, how == Close::Chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    }
    NotifyParent(m_hWnd, CBN_CLOSEUP);
    if (m_items.Selection() != m_selectionBeforeDrop) {
        ShowSelection();
        NotifyParent(m_hWnd, CBN_SELCHANGE);
    }
}

void ComboBox::OnKeyDown(WPARAM key) {
    if (key == VK_F4) {
        m_dropped ? CloseUp(Close::Chosen) : Drop();
        return;
    }
    // With the list closed the arrows change the selection at once, telling the parent at each
    // step; other keys do nothing.
    if (!m_dropped) {
        if (key == VK_DOWN || key == VK_UP) {
            MoveSelection(key == VK_DOWN ? 1 : -1);
        }
        return;
    }
    switch (key) {
    case VK_RETURN:
        CloseUp(Close::Chosen);
        break;
    case VK_ESCAPE:
        CloseUp(Close::Cancelled);
        break;
    // The list is shown without activation, so the keys arrive at the box and are passed on. What
    // they select stays provisional until CloseUp.
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        ::SendMessage(m_list, WM_KEYDOWN, key, 0);
        break;
    default:
        break;
    }
}

void ComboBox::Paint() {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (dc == nullptr) {
        ::EndPaint(m_hWnd, &ps);
        return;
    }
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const bool enabled = ::IsWindowEnabled(m_hWnd) != FALSE;
    ::FillRect(dc, &client, ::GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    RECT edge = client;
    ::DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);

    RECT button = ButtonRect();
    ::FillRect(dc, &button, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT buttonEdge = button;
    ::DrawEdge(dc, &buttonEdge, m_dropped ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // While the list is down the arrow moves one pixel right and down, to look pressed along with
    // the sunken edge.
    const int cx = (button.left + button.right) / 2 + (m_dropped ? 1 : 0);
    const int cy = (button.top + button.bottom) / 2 + (m_dropped ? 1 : 0);
    const POINT arrow[] = {{cx - 3, cy - 1}, {cx + 4, cy - 1}, {cx, cy + 3}};
    const int arrowColour = enabled ? BLACK_BRUSH : GRAY_BRUSH;
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(arrowColour));
    // Without a pen the brush alone forms the arrow. Both are stock objects, so they are only
    // selected out again, not deleted.
    const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    ::Polygon(dc, arrow, 3);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);

    // The field: a focused drop-down list shows its selection highlighted.
    RECT field{client.left + kEdge + 1, client.top + kEdge + 1, button.left - 1, client.bottom - kEdge - 1};
    // An open list takes the highlight away from the field, although the focus stays with the box.
    const bool highlight = enabled && !m_dropped && ::GetFocus() == m_hWnd;
    if (highlight) {
        FillSolid(dc, field, ::GetSysColor(COLOR_HIGHLIGHT));
    }
    ::SetTextColor(dc, ::GetSysColor(!enabled    ? COLOR_GRAYTEXT
                                     : highlight ? COLOR_HIGHLIGHTTEXT
                                                 : COLOR_WINDOWTEXT));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = ::SelectObject(
        dc, m_font != nullptr ? m_font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    // At most 255 characters are drawn, the last byte being for the terminating null.
    char text[256] = {};
    const int length = ::GetWindowText(m_hWnd, text, sizeof text);
    // DT_NOPREFIX draws an ampersand as it stands, and a text too wide for the field ends in an
    // ellipsis.
    RECT area = field;
    area.left += 1;
    ::DrawText(dc, text, length, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
    if (highlight) {
        ::DrawFocusRect(dc, &field);
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT ComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Item messages are answered before the switch, so a case for one of the numbers in
    // kItemMessages would never be reached there.
    if (const std::optional<ItemMessage> item = ItemMessageOf(kItemMessages, message)) {
        return AnswerItemMessage(m_items, *item, wParam, lParam, HasStrings());
    }
    switch (message) {
    case WM_CREATE:
        OnCreate(*reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case CB_GETITEMHEIGHT:
        return m_list != nullptr ? ::SendMessage(m_list, LB_GETITEMHEIGHT, 0, 0) : CB_ERR;
    // An open list is closed first, which gives back the mouse capture; the parent still gets
    // CBN_CLOSEUP.
    case WM_DESTROY:
        CloseUp(Close::ByProgram);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // The list needs the font too: Drop sizes the popup by the item height the list reports.
        if (m_list != nullptr) {
            ::SendMessage(m_list, WM_SETFONT, wParam, FALSE);
        }
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_GETDLGCODE:
        // While the list is down, Enter and Esc are the list's.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_dropped ? DLGC_WANTMESSAGE : 0);
    case CB_RESETCONTENT:
        m_items.Clear();
        ShowSelection();
        return 0;
    case CB_GETCURSEL:
        return m_items.Selection();
    case CB_SETCURSEL: {
        // A selection set by message changes the text but sends no CBN_SELCHANGE, unlike one made
        // with the keys.
        const int result = m_items.SetSelection(static_cast<int>(wParam));
        ShowSelection();
        return result;
    }
    case CB_SELECTSTRING: {
        // Uses the same prefix search as CB_FINDSTRING. A miss returns CB_ERR and leaves selection
        // and text alone.
        const int found = AnswerItemMessage(m_items, ItemMessage::FindPrefix, wParam, lParam, HasStrings());
        if (found != CB_ERR) {
            m_items.SetSelection(found);
            ShowSelection();
        }
        return found;
    }
    case CB_SHOWDROPDOWN:
        // Closing this way also drops whatever was gone over in the list and restores the earlier
        // selection.
        wParam != 0 ? Drop() : CloseUp(Close::ByProgram);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam != 0) {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            ::GetWindowRect(m_hWnd, rect);
            if (m_list != nullptr) {
                RECT list{};
                ::GetWindowRect(m_list, &list);
                ::UnionRect(rect, rect, &list);
            }
        }
        return TRUE;
    case CB_LIMITTEXT:
        return TRUE;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Down and Alt+Up open and close the list.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            m_dropped ? CloseUp(Close::Chosen) : Drop();
            return 0;
        }
        // Other Alt keys must get their default handling, or the system's own key combinations
        // would stop working here.
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    // The focus is taken before the list opens because the box handles the list's keys, and losing
    // the focus is what closes it.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ::SetFocus(m_hWnd);
        Drop();
        return 0;
    case WM_SETFOCUS:
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        NotifyParent(m_hWnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Closed before CBN_KILLFOCUS goes out, so the parent hears of the cancelled choice first.
        CloseUp(Close::Cancelled);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        NotifyParent(m_hWnd, CBN_KILLFOCUS);
        return 0;
    // Paint picks the greyed or normal colours from the enabled state, so a change needs a
    // repaint.
    case WM_ENABLE:
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

// ComboBox is the state class named both here and in ListClosed's lookup; the two must stay the
// same.
LRESULT ComboBoxWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<ComboBox>(hWnd, message, wParam, lParam);
}

} // namespace platform
