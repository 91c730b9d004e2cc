/*
 * Runs a combo box window: a field with a drop button, a popup list created along with it and, for
 * CBS_DROPDOWN, a subclassed edit over the field. The box and its list work on the same
 * StringListModel, so moving through the open list changes the box's selection directly. Drop
 * remembers the selection and shows the list; CloseUp hides it, keeps or restores that selection
 * and tells the parent. Keys reach the same code whether the box or its edit has the focus. The
 * box's own window text is kept in step with the selection or the edit.
 */
#include "platform/controls/ComboBoxControl.h"

#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/ControlPaint.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/ItemListMessages.h"
#include "platform/controls/ListBoxControl.h"
#include "platform/controls/ListBoxTypes.h"
#include "platform/controls/StringListModel.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <optional>
#include <string>

namespace platform {

namespace {

constexpr int kMaxDroppedRows = 30;
constexpr int kButtonWidth = 16;
constexpr int kEdge = 2;
// Where the edit of a drop-down keeps the procedure it had before the box subclassed it.
constexpr const char* kEditSuperProp = "ZbComboEditSuper";

// Filled by position, so the order here must match the fields of ItemMessageNumbers.
constexpr ItemMessageNumbers kItemMessages = {
    CB_ADDSTRING,    CB_INSERTSTRING, CB_DELETESTRING,    CB_GETCOUNT,    CB_GETLBTEXT,
    CB_GETLBTEXTLEN, CB_FINDSTRING,   CB_FINDSTRINGEXACT, CB_GETITEMDATA, CB_SETITEMDATA};

// The state behind one combo box window. m_edit decides between the two behaviours: with an edit,
// text, focus and clipboard are passed on to it; without one, the box paints the text and takes
// the focus itself.
class ComboBox {
public:
    explicit ComboBox(HWND hWnd) : m_hWnd(hWnd) {}
    // The list is a popup owned by the box, not a child, and may already have gone with its owner,
    // hence the IsWindow test.
    ~ComboBox() {
        if (m_list != nullptr && ::IsWindow(m_list)) {
            ::DestroyWindow(m_list);
        }
    }
    // Not copyable: a copy would destroy the same list window, and the list is given the address
    // of this object's m_items.
    ComboBox(const ComboBox&) = delete;
    ComboBox& operator=(const ComboBox&) = delete;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // How the list goes away. Chosen keeps the selection reached in the list and sends
    // CBN_SELENDOK; Cancelled restores the earlier one and sends CBN_SELENDCANCEL; ByProgram
    // restores it and sends neither.
    enum class Close { Chosen, Cancelled, ByProgram };

    static void ListClosed(HWND combo, bool chosen);
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    DWORD Style() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
    bool OwnerDrawn() const { return (Style() & CBS_OWNERDRAWFIXED) != 0; }
    // An owner-drawn box without CBS_HASSTRINGS keeps the caller's item values instead of text,
    // which changes how item messages are answered.
    bool HasStrings() const { return !OwnerDrawn() || (Style() & CBS_HASSTRINGS) != 0; }
    // A drop-down: the text is typed into the edit.
    bool Editable() const { return m_edit != nullptr; }
    RECT ButtonRect() const;
    RECT EditRect() const;
    void CreateEdit(const CREATESTRUCT& cs);
    void SetEditText(LPCSTR text);
    bool EditMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void OnEditCommand(UINT code);
    void FocusGained();
    void FocusLeft(HWND to);
    void ShowSelection();
    void MoveSelection(int delta);
    void Drop();
    // F4, Alt+Down and Alt+Up: open the list, or close it with the entry marked as the choice.
    void ToggleDrop() { m_dropped ? CloseUp(Close::Chosen) : Drop(); }
    void OnCreate(const CREATESTRUCT& cs);
    void CloseUp(Close how);
    void OnKeyDown(WPARAM key);
    void Paint();

    HWND m_hWnd;
    StringListModel m_items;
    // Null if the creation failed, so it is tested before use.
    HWND m_list = nullptr;
    HWND m_edit = nullptr;
    bool m_dropped = false;
    bool m_focused = false;     // the box or its edit has the focus (a drop-down's notices)
    bool m_settingText = false; // the box itself changes the edit's text: no edit notices
    // Set by Drop and compared in CloseUp, to undo a cancelled move and to decide whether
    // CBN_SELCHANGE is due.
    int m_selectionBeforeDrop = -1;
    // Belongs to whoever sent WM_SETFONT; it is stored and handed on here, not deleted.
    HFONT m_font = nullptr;
};

// The list calls this when the user ends it. The state is looked up from the window handle, so a
// call for a box without state does nothing.
void ComboBox::ListClosed(HWND combo, bool chosen) {
    if (ComboBox* state = FindControlState<ComboBox>(combo)) {
        state->CloseUp(chosen ? Close::Chosen : Close::Cancelled);
    }
}

RECT ComboBox::ButtonRect() const {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::InflateRect(&client, -kEdge, -kEdge);
    // In a client area 100 wide and 24 high, the inset leaves 2 to 98 and the button starts at 98
    // - 16 = 82. The maximum keeps it inside a box narrower than the button.
    client.left = std::max(client.left, client.right - kButtonWidth);
    return client;
}

// With the same 100 by 24 client area the edit covers 3 to 81 across and 3 to 21 down, one pixel
// clear of the edge and the button. The maxima stop a tiny box from giving a negative width or
// height.
RECT ComboBox::EditRect() const {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const RECT button = ButtonRect();
    const int left = client.left + kEdge + 1;
    return RECT{left, client.top + kEdge + 1, std::max<LONG>(left, button.left - 1),
                std::max<LONG>(client.top + kEdge + 1, client.bottom - kEdge - 1)};
}

// The edit lies over the field left of the drop button; the box watches its keys and focus.
void ComboBox::CreateEdit(const CREATESTRUCT& cs) {
    const RECT rect = EditRect();
    const DWORD style = WS_CHILD | WS_VISIBLE | ((cs.style & CBS_AUTOHSCROLL) != 0 ? ES_AUTOHSCROLL : 0) |
                        (cs.style & WS_DISABLED);
    m_edit = ::CreateWindowEx(0, "Edit", "", style, rect.left, rect.top, rect.right - rect.left,
                              rect.bottom - rect.top, m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboEditId)), nullptr, nullptr);
    if (m_edit == nullptr) {
        return;
    }
    // The earlier procedure is kept as a property of the edit, so the static EditProc can reach it
    // even when no box is found.
    const LONG_PTR super =
        ::SetWindowLongPtr(m_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboBox::EditProc));
    ::SetProp(m_edit, kEditSuperProp, reinterpret_cast<HANDLE>(super));
}

void ComboBox::SetEditText(LPCSTR text) {
    // The edit reports a new text back through WM_COMMAND while WM_SETTEXT is still running, so
    // the flag must cover the whole call.
    m_settingText = true;
    ::SendMessage(m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    m_settingText = false;
}

// The window's text is the selected item's; a drop-down's edit shows it all selected.
void ComboBox::ShowSelection() {
    // The box's text is set through DefWindowProc because sending itself WM_SETTEXT would, in a
    // drop-down, only reach the edit.
    std::string text;
    m_items.Text(m_items.Selection(), &text);
    ::DefWindowProc(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (Editable()) {
        SetEditText(text.c_str());
        ::SendMessage(m_edit, EM_SETSEL, 0, -1);
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The box sees each message first and may take it; otherwise the edit's earlier procedure runs,
// and only then does the box react to focus changes or to the edit's end.
LRESULT CALLBACK ComboBox::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto super = reinterpret_cast<WNDPROC>(::GetProp(edit, kEditSuperProp));
    if (super == nullptr) {
        return ::DefWindowProc(edit, message, wParam, lParam);
    }
    // The last message of the window. The procedure was read above, so this message still reaches
    // it after the property is gone.
    if (message == WM_NCDESTROY) {
        ::RemoveProp(edit, kEditSuperProp);
    }
    const HWND parent = ::GetParent(edit);
    // The class is checked before the state is fetched, since the state is then treated as a
    // ComboBox.
    ComboBox* box = parent != nullptr && HasWindowClass(parent, "ComboBox")
                        ? FindControlState<ComboBox>(parent)
                        : nullptr;
    LRESULT result = 0;
    if (box != nullptr && box->m_edit == edit && box->EditMessage(message, wParam, lParam, result)) {
        return result;
    }
    result = ::CallWindowProc(super, edit, message, wParam, lParam);
    if (box != nullptr && box->m_edit == edit) {
        if (message == WM_SETFOCUS) {
            box->FocusGained();
        } else if (message == WM_KILLFOCUS) {
            // For WM_KILLFOCUS, wParam is the window that receives the focus.
            box->FocusLeft(reinterpret_cast<HWND>(wParam));
        } else if (message == WM_NCDESTROY) {
            // From here Editable() is false, so nothing more is sent to the destroyed edit.
            box->m_edit = nullptr;
        }
    }
    return result;
}

// The keys of a drop-down that are the box's while its edit has the focus; true when taken.
bool ComboBox::EditMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const auto super = reinterpret_cast<WNDPROC>(::GetProp(m_edit, kEditSuperProp));
    switch (message) {
    case WM_KEYDOWN:
        // With the list closed only F4, Up and Down are taken. With it open, Enter, Esc and the
        // page keys are too, while Home and End stay with the edit to move the caret.
        if (wParam == VK_F4 || (!m_dropped && (wParam == VK_UP || wParam == VK_DOWN)) ||
            (m_dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_UP ||
                           wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT))) {
            OnKeyDown(wParam);
            return true;
        }
        return false;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            ToggleDrop();
            return true;
        }
        return false;
    case WM_GETDLGCODE:
        // While the list is down, Enter and Esc are the box's, not the dialog's.
        result =
            ::CallWindowProc(super, m_edit, message, wParam, lParam) | (m_dropped ? DLGC_WANTMESSAGE : 0);
        return true;
    default:
        return false;
    }
}

void ComboBox::OnEditCommand(UINT code) {
    if (code == EN_CHANGE) {
        // The box's own text follows the edit's, for whoever reads it without asking.
        const int length = static_cast<int>(::SendMessage(m_edit, WM_GETTEXTLENGTH, 0, 0));
        // One character more for the closing null, which WM_GETTEXT counts: "abc" has length 3 and
        // needs 4.
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        ::SendMessage(m_edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        ::DefWindowProc(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // The copy above is made for the box's own changes as well; only the notices to the parent are
    // held back.
    if (m_settingText) {
        return;
    }
    if (code == EN_UPDATE) {
        NotifyParent(m_hWnd, CBN_EDITUPDATE);
    } else if (code == EN_CHANGE) {
        NotifyParent(m_hWnd, CBN_EDITCHANGE);
    }
}

// A drop-down tells its parent once when the focus comes to the box and its edit, and once when it
// leaves both (and the list).
void ComboBox::FocusGained() {
    // The focus may pass from the box to its edit, or return from the list, without a second
    // CBN_SETFOCUS.
    if (m_focused) {
        return;
    }
    m_focused = true;
    ::SendMessage(m_edit, EM_SETSEL, 0, -1);
    NotifyParent(m_hWnd, CBN_SETFOCUS);
}

void ComboBox::FocusLeft(HWND to) {
    // A move within the box, its edit and its list is no loss of focus. A null window is: the
    // focus went to none of them.
    if (!m_focused || to == m_hWnd || to == m_edit || (to != nullptr && to == m_list)) {
        return;
    }
    // Cleared before anything is sent, so a focus message arriving during the notices finds the
    // loss already counted.
    m_focused = false;
    CloseUp(Close::Cancelled);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    NotifyParent(m_hWnd, CBN_KILLFOCUS);
}

// Steps the selection while the list is closed; the parent hears of it only if the selection
// really changes.
void ComboBox::MoveSelection(int delta) {
    const int count = m_items.Count();
    if (count == 0) {
        return;
    }
    const int current = m_items.Selection();
    // With five items and the last, 4, selected, Down gives clamp(5, 0, 4) = 4, so nothing is
    // sent. With nothing selected either direction picks item 0.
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
    // Taken after the notice, because the parent may refill the list or change the selection while
    // handling it.
    m_selectionBeforeDrop = m_items.Selection();
    if (m_list == nullptr) {
        return;
    }
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const int itemHeight = static_cast<int>(::SendMessage(m_list, LB_GETITEMHEIGHT, 0, 0));
    // At 16 pixels a row, 100 items are cut to 30 rows and a height of 482; an empty list still
    // gets one row, 18 high.
    const int rows = std::clamp(m_items.Count(), 1, kMaxDroppedRows);
    const int height = rows * itemHeight + 2; // and the border
    // Below the box, or above it when the screen ends first.
    int top = window.bottom;
    // On a screen 768 high, a box from 676 to 700 with a list of 200 would end at 900, so the list
    // goes to 676 - 200 = 476. If it doesn't fit above either, it stays below.
    if (top + height > ::GetSystemMetrics(SM_CYSCREEN) && window.top - height >= 0) {
        top = window.top - height;
    }
    ::SetWindowPos(m_list, HWND_TOPMOST, window.left, top, window.right - window.left, height,
                   SWP_NOACTIVATE);
    ::SendMessage(m_list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(m_items.Selection(), 0)), 0);
    // Set before the list is shown and captures the mouse, so whatever those calls send finds it
    // open. The capture lets the list see clicks outside itself.
    m_dropped = true;
    ::ShowWindow(m_list, SW_SHOWNOACTIVATE);
    ::SetCapture(m_list);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void ComboBox::OnCreate(const CREATESTRUCT& cs) {
    // Sorting is fixed at creation. The model is replaced before its address goes into the link,
    // and stays at that address afterwards.
    m_items = StringListModel((cs.style & CBS_SORT) != 0);
    // The list exists, hidden, as long as the box, over the box's items.
    ComboListLink link{m_hWnd, &m_items, &ComboBox::ListClosed};
    // The list must draw and store its items the way the box does, so the owner-draw and string
    // styles are carried over.
    const DWORD ownerDraw = (cs.style & CBS_OWNERDRAWFIXED) != 0
                                ? LBS_OWNERDRAWFIXED | (cs.style & CBS_HASSTRINGS ? LBS_HASSTRINGS : 0)
                                : 0;
    // The link is a local passed as the creation parameter and ends with this method, so the list
    // has to take what it needs from it while being created.
    m_list = ::CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kComboListClass, "",
                              WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_COMBOBOX | ownerDraw, 0, 0, 1, 1,
                              m_hWnd, nullptr, nullptr, &link);
    // The kind is a number, not separate bits: CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST 3, so a test
    // for the first alone would also give a drop-down list an edit.
    if ((cs.style & CBS_DROPDOWNLIST) == CBS_DROPDOWN) {
        CreateEdit(cs);
    }
}

// Does nothing when the list is already closed, so callers needn't check. The notices go out in
// order: the choice or cancellation, CBN_CLOSEUP, then CBN_SELCHANGE if the selection differs.
void ComboBox::CloseUp(Close how) {
    if (!m_dropped) {
        return;
    }
    // Cleared first, because releasing the capture or hiding the list may lead back here; the
    // second call then returns at once.
    m_dropped = false;
    // Another window may have taken the capture meanwhile, and that one must not lose it.
    if (::GetCapture() == m_list) {
        ::ReleaseCapture();
    }
    ::ShowWindow(m_list, SW_HIDE);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    // Only a choice keeps what the pointer or the keys went over in the list.
    if (how != Close::Chosen) {
        m_items.SetSelection(m_selectionBeforeDrop);
    }
    if (how != Close::ByProgram) {
        NotifyParent(m_hWnd, how == Close::Chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    }
    NotifyParent(m_hWnd, CBN_CLOSEUP);
    // Opened at item 2 and moved to 5, Enter leaves 5 and sends CBN_SELCHANGE, while Esc has put 2
    // back, so there is no change to report.
    if (m_items.Selection() != m_selectionBeforeDrop) {
        ShowSelection();
        NotifyParent(m_hWnd, CBN_SELCHANGE);
    } else if (how == Close::Chosen && Editable() && m_items.Selection() >= 0) {
        ShowSelection(); // the chosen entry replaces what was typed
    }
}

// Serves both the box's own WM_KEYDOWN and the keys EditMessage takes from the edit.
void ComboBox::OnKeyDown(WPARAM key) {
    if (key == VK_F4) {
        ToggleDrop();
        return;
    }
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
    // The list moves the shared selection itself; the parent isn't told of each step from here,
    // only of the result when the list closes.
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
    ControlPaint painting(m_hWnd, m_font);
    const HDC dc = painting.Dc();
    if (dc == nullptr) {
        return;
    }
    const RECT& client = painting.Client();
    const bool enabled = ::IsWindowEnabled(m_hWnd) != FALSE;
    ::FillRect(dc, &client, ::GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    RECT edge = client;
    ::DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);

    RECT button = ButtonRect();
    ::FillRect(dc, &button, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT buttonEdge = button;
    ::DrawEdge(dc, &buttonEdge, m_dropped ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // The arrow moves one pixel right and down while the list is open, to look pressed.
    const int cx = (button.left + button.right) / 2 + (m_dropped ? 1 : 0);
    const int cy = (button.top + button.bottom) / 2 + (m_dropped ? 1 : 0);
    // For a button from 82 to 98 across and 2 to 22 down, the centre is (90, 12) and the points
    // are (87, 11), (94, 11) and (90, 15).
    const POINT arrow[] = {{cx - 3, cy - 1}, {cx + 4, cy - 1}, {cx, cy + 3}};
    const int arrowColour = enabled ? BLACK_BRUSH : GRAY_BRUSH;
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(arrowColour));
    // Without a pen the triangle is filled but gets no outline. The earlier pen and brush are put
    // back before the device context is given up.
    const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    ::Polygon(dc, arrow, 3);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);

    if (Editable()) {
        return; // the edit shows the text
    }
    // The field: a focused drop-down list shows its selection highlighted.
    RECT field{client.left + kEdge + 1, client.top + kEdge + 1, button.left - 1, client.bottom - kEdge - 1};
    const bool highlight = enabled && !m_dropped && ::GetFocus() == m_hWnd;
    if (highlight) {
        FillSolid(dc, field, ::GetSysColor(COLOR_HIGHLIGHT));
    }
    ::SetTextColor(dc, ::GetSysColor(!enabled    ? COLOR_GRAYTEXT
                                     : highlight ? COLOR_HIGHLIGHTTEXT
                                                 : COLOR_WINDOWTEXT));
    // Transparent, so the text doesn't paint a background box over the highlight.
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    char text[256] = {};
    // This reads the text ShowSelection stored in the window. The buffer holds 255 characters and
    // the null; a longer text is cut here.
    const int length = ::GetWindowText(m_hWnd, text, sizeof text);
    RECT area = field;
    area.left += 1;
    ::DrawText(dc, text, length, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SetBkMode(dc, oldMode);
    if (highlight) {
        ::DrawFocusRect(dc, &field);
    }
}

LRESULT ComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that only concern the items are answered from the model before anything else; the
    // switch below deals with the window, the selection and the edit.
    if (const std::optional<ItemMessage> item = ItemMessageOf(kItemMessages, message)) {
        return AnswerItemMessage(m_items, *item, wParam, lParam, HasStrings());
    }
    switch (message) {
    case WM_CREATE:
        OnCreate(*reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case CB_GETITEMHEIGHT:
        return m_list != nullptr ? ::SendMessage(m_list, LB_GETITEMHEIGHT, 0, 0) : CB_ERR;
    case WM_DESTROY:
        // Closes an open list while the box's handle is still valid. The parent gets CBN_CLOSEUP
        // but neither CBN_SELENDOK nor CBN_SELENDCANCEL.
        CloseUp(Close::ByProgram);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (m_list != nullptr) {
            ::SendMessage(m_list, WM_SETFONT, wParam, FALSE);
        }
        if (Editable()) {
            ::SendMessage(m_edit, WM_SETFONT, wParam, FALSE);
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
        // A selection set by the program is shown but sends no CBN_SELCHANGE, unlike one made by
        // the user.
        const int result = m_items.SetSelection(static_cast<int>(wParam));
        ShowSelection();
        return result;
    }
    case CB_SELECTSTRING: {
        const int found = AnswerItemMessage(m_items, ItemMessage::FindPrefix, wParam, lParam, HasStrings());
        // Without a match the current selection and text stay as they are.
        if (found != CB_ERR) {
            m_items.SetSelection(found);
            ShowSelection();
        }
        return found;
    }
    case CB_SHOWDROPDOWN:
        // Hiding the list this way puts back the selection from before it was opened.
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
        if (Editable()) {
            ::SendMessage(m_edit, EM_LIMITTEXT, wParam, 0);
        }
        return TRUE;
    case CB_SETEDITSEL:
        if (!Editable()) {
            return CB_ERR;
        }
        ::SendMessage(m_edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                      static_cast<SHORT>(HIWORD(lParam)));
        return TRUE;
    case CB_GETEDITSEL:
        return Editable() ? ::SendMessage(m_edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        // A drop-down's clipboard is its edit's.
        return Editable() ? ::SendMessage(m_edit, message, wParam, lParam) : 0;
    case WM_SETTEXT:
        if (Editable()) {
            // The edit's change notice copies the new text to the box, and the parent isn't
            // notified of it.
            SetEditText(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
            return TRUE;
        }
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return Editable() ? ::SendMessage(m_edit, message, wParam, lParam)
                          : ::DefWindowProc(m_hWnd, message, wParam, lParam);
    case WM_CTLCOLOREDIT: {
        // The edit's colours are the box's parent's to choose, as for an edit of its own.
        const HWND parent = ::GetParent(m_hWnd);
        return parent != nullptr ? ::SendMessage(parent, message, wParam, lParam) : 0;
    }
    case WM_COMMAND:
        // Only the edit's own notices count; lParam is the sender's handle and the high word of
        // wParam the code.
        if (Editable() && reinterpret_cast<HWND>(lParam) == m_edit) {
            OnEditCommand(HIWORD(wParam));
        }
        return 0;
    case WM_SIZE:
        if (Editable()) {
            const RECT rect = EditRect();
            ::MoveWindow(m_edit, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        }
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Down and Alt+Up open and close the list.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            ToggleDrop();
            return 0;
        }
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    // The focus moves before the list opens, so the parent hears CBN_SETFOCUS before CBN_DROPDOWN.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ::SetFocus(Editable() ? m_edit : m_hWnd);
        Drop();
        return 0;
    case WM_SETFOCUS:
        // The parent is told by FocusGained, once the edit really has the focus.
        if (Editable()) {
            ::SetFocus(m_edit); // the focus given to a drop-down is its edit's
            return 0;
        }
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        NotifyParent(m_hWnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (Editable()) {
            // When the box has just passed the focus to its edit, wParam is that edit and
            // FocusLeft ignores the message.
            FocusLeft(reinterpret_cast<HWND>(wParam));
            return 0;
        }
        // The list is closed first, so the parent gets its closing notices before CBN_KILLFOCUS.
        CloseUp(Close::Cancelled);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        NotifyParent(m_hWnd, CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        // The edit is a window of its own and would go on taking input if only the box were
        // disabled.
        if (Editable()) {
            ::EnableWindow(m_edit, static_cast<BOOL>(wParam));
        }
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

// The class above is private to this source, so other code reaches a combo box through this
// procedure and window messages.
LRESULT ComboBoxWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<ComboBox>(hWnd, message, wParam, lParam);
}

} // namespace platform
