/*
 * Runs a single-selection list box, either as a control of its own or as the drop-down list of a
 * combo box, whose items it then shares. Messages that add or delete items go to AnswerItemMessage
 * and are followed by Changed; mouse and keyboard choices come together in SelectByUser, which
 * scrolls, selects and notifies. The layout rests on the item height, measured on first use: the
 * page size, the scroll range and the hit tests follow from it. Scrolling goes through SetTop,
 * which keeps the first visible item in range.
 */
#include "platform/controls/ListBoxControl.h"

#include "platform/controls/ControlPaint.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/ItemListMessages.h"
#include "platform/controls/ListBoxTypes.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/ScrollLayout.h"
#include "platform/user/User.h"

#include <algorithm>
#include <optional>
#include <string>

namespace platform {

namespace {

constexpr int kTextIndent = 2;
constexpr int kWheelRows = 3;

// The order has to follow ItemMessage, as ItemMessageOf takes the position for the value.
constexpr ItemMessageNumbers kItemMessages = {
    LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING,    LB_GETCOUNT,    LB_GETTEXT,
    LB_GETTEXTLEN, LB_FINDSTRING,   LB_FINDSTRINGEXACT, LB_GETITEMDATA, LB_SETITEMDATA};

class ListBox {
public:
    // Only the handle is known here; the sorting and the link to a combo wait for OnCreate.
    explicit ListBox(HWND hWnd) : m_hWnd(hWnd) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Style() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
    bool InCombo() const { return m_link.combo != nullptr; }
    bool OwnerDrawn() const { return (Style() & LBS_OWNERDRAWFIXED) != 0; }
    // Only an owner-drawn list can hold items without text.
    bool HasStrings() const { return !OwnerDrawn() || (Style() & LBS_HASSTRINGS) != 0; }
    // Who hears of the list: its parent, or for a combo's list the combo's parent about the combo.
    HWND Owner() const { return InCombo() ? ::GetParent(m_link.combo) : ::GetParent(m_hWnd); }
    HWND Control() const { return InCombo() ? m_link.combo : m_hWnd; }
    HFONT Font() const { return ControlFont(m_font); }

    void OnCreate(const CREATESTRUCT& cs);
    // The height of the items, measured (and for owner-drawn items asked of the owner with
    // WM_MEASUREITEM) when first needed, so that an object subclassing the list after its creation
    // still answers.
    int ItemHeight() const;
    int ClientHeight() const;
    // Whole rows only: 100 pixels at 16 a row make 6. The minimum of 1 keeps scrolling usable in a
    // window lower than one row.
    int PageRows() const { return std::max(ClientHeight() / ItemHeight(), 1); }
    void UpdateScrollBar();
    void SetTop(int top);
    void EnsureVisible(int index);
    bool ItemRect(int index, RECT* rect) const;
    // The item under a client point, or -1; `outside` tells whether the point left the client area.
    int ItemFromPoint(POINT p, bool* outside) const;
    // Selects an item as the user does: LBN_SELCHANGE when it changed (and the style asks for it).
    void SelectByUser(int index);
    void Changed();
    void OnKey(WPARAM key);
    void OnChar(WPARAM key);
    void OnScroll(int code, int thumb);
    void OnButtonDown(UINT message, POINT p);
    void OnMouseMove(POINT p);
    void OnButtonUp(POINT p);
    void CloseCombo(bool chosen);
    void Paint();
    void PaintItem(HDC dc, int index, const RECT& rect);

    HWND m_hWnd;
    StringListModel m_own;
    // Points to m_own, or after OnCreate to the items of the combo; a copied ListBox would still
    // point into the original.
    StringListModel* m_items = &m_own;
    ComboListLink m_link;
    HFONT m_font = nullptr;
    mutable int m_itemHeight = 0; // 0: not measured yet
    int m_top = 0;
    // True from a press inside the list until the release or the loss of the capture.
    bool m_tracking = false;
};

void ListBox::OnCreate(const CREATESTRUCT& cs) {
    m_own = StringListModel((cs.style & LBS_SORT) != 0);
    const auto* link = static_cast<const ComboListLink*>(cs.lpCreateParams);
    // An ordinary list box may be created with any pointer as its parameter, so it is read as a
    // ComboListLink only for the combo's list class.
    if (HasWindowClass(m_hWnd, kComboListClass) && link != nullptr && link->items != nullptr) {
        m_link = *link;
        m_items = link->items;
    }
}

int ListBox::ItemHeight() const {
    if (m_itemHeight > 0) {
        return m_itemHeight;
    }
    // Stored before the owner is asked: an owner that wants the item height while answering gets
    // this default and not another WM_MEASUREITEM. A font height of 13 gives 15.
    m_itemHeight = std::max(FontHeight(m_hWnd, Font()) + 2, 1);
    if (OwnerDrawn()) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = InCombo() ? ODT_COMBOBOX : ODT_LISTBOX;
        measure.CtlID = static_cast<UINT>(::GetDlgCtrlID(Control()));
        measure.itemHeight = static_cast<UINT>(m_itemHeight);
        const HWND owner = Owner();
        if (owner != nullptr) {
            ::SendMessage(owner, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
        }
        // An answer of 0 becomes 1, because the height is used as a divisor.
        m_itemHeight = std::max<int>(static_cast<int>(measure.itemHeight), 1);
    }
    return m_itemHeight;
}

int ListBox::ClientHeight() const {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    return std::max<int>(client.bottom - client.top, 0);
}

void ListBox::UpdateScrollBar() {
    const int count = m_items->Count();
    // With the range 0 to count - 1 and a page of PageRows(), the thumb stops at count - page: 20
    // items in 6 rows scroll as far as 14, the same limit that SetTop keeps.
    SCROLLINFO info{
        sizeof(SCROLLINFO), SIF_ALL, 0, std::max(count - 1, 0), static_cast<UINT>(PageRows()), m_top, 0};
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

void ListBox::SetTop(int top) {
    top = std::clamp(top, 0, std::max(m_items->Count() - PageRows(), 0));
    if (top != m_top) {
        m_top = top;
        UpdateScrollBar();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

// Scrolls no further than needed: with 6 rows starting at item 0, index 9 moves the top to 9 - 6 +
// 1 = 4 and becomes the last whole row. A negative index changes nothing.
void ListBox::EnsureVisible(int index) {
    if (index < 0) {
        return;
    }
    if (index < m_top) {
        SetTop(index);
    } else if (index >= m_top + PageRows()) {
        SetTop(index - PageRows() + 1);
    }
}

bool ListBox::ItemRect(int index, RECT* rect) const {
    if (index < 0 || index >= m_items->Count() || rect == nullptr) {
        return false;
    }
    ::GetClientRect(m_hWnd, rect);
    // Counted from the scroll position, so the rectangle may lie outside the client area: item 2
    // with m_top 5 and a height of 16 spans -48 to -32.
    rect->top = (index - m_top) * ItemHeight();
    rect->bottom = rect->top + ItemHeight();
    return true;
}

int ListBox::ItemFromPoint(POINT p, bool* outside) const {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    *outside = !::PtInRect(&client, p);
    // Tested before the division, which rounds towards zero: -5 / 16 is 0 and would name the top
    // item.
    if (p.y < 0) {
        return -1;
    }
    // With m_top 3 and rows of 16 pixels, y = 40 gives 3 + 40 / 16 = 5. A point beside or below
    // the client area can give an index too, which is why callers look at `outside`.
    const int index = m_top + p.y / ItemHeight();
    return index < m_items->Count() ? index : -1;
}

void ListBox::Changed() {
    // The scroll bar takes the new count first; SetTop then pulls m_top back if the list has
    // become too short for it: from 14 to 9 when 20 items in 6 rows shrink to 15.
    UpdateScrollBar();
    SetTop(m_top);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void ListBox::SelectByUser(int index) {
    if (index < 0 || index >= m_items->Count() || (Style() & LBS_NOSEL) != 0) {
        return;
    }
    // Comes before the test for an unchanged selection, so that choosing the selected item again
    // still scrolls it into view.
    EnsureVisible(index);
    if (index == m_items->Selection()) {
        return;
    }
    // Stored before the parent hears of it, so that LB_GETCURSEL in its handler gives the new
    // item.
    m_items->SetSelection(index);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    // A combo tells its own parent when the choice is made.
    if (!InCombo() && (Style() & LBS_NOTIFY) != 0) {
        NotifyParent(m_hWnd, LBN_SELCHANGE);
    }
}

void ListBox::OnKey(WPARAM key) {
    const int count = m_items->Count();
    const int current = m_items->Selection();
    int target = current;
    switch (key) {
    case VK_UP:
        target = current - 1;
        break;
    case VK_DOWN:
        target = current + 1;
        break;
    case VK_PRIOR:
        // A page keeps one row in common with the one before: from item 10 with 6 rows, Page Up
        // goes to 5 and Page Down to 15.
        target = current - PageRows() + 1;
        break;
    case VK_NEXT:
        target = current + PageRows() - 1;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    default:
        return;
    }
    // An empty list has no valid range to clamp to.
    if (count > 0) {
        SelectByUser(std::clamp(target, 0, count - 1));
    }
}

void ListBox::OnChar(WPARAM key) {
    // Control characters such as Enter and Backspace also arrive as WM_CHAR and are no text to
    // search for.
    if (key < 0x20 || key >= 0x80 || !HasStrings()) {
        return;
    }
    const char prefix[2] = {static_cast<char>(key), 0};
    // Searching after the selection lets the same letter, pressed again, move on to the next
    // match.
    SelectByUser(m_items->FindPrefix(m_items->Selection(), prefix));
}

void ListBox::OnScroll(int code, int thumb) {
    if (const auto target =
            platform::user::ScrollRequestTarget(code, m_top, PageRows(), m_items->Count(), thumb)) {
        SetTop(*target);
    }
}

void ListBox::CloseCombo(bool chosen) {
    m_tracking = false;
    if (m_link.closed != nullptr) {
        m_link.closed(m_link.combo, chosen);
    }
}

void ListBox::OnButtonDown(UINT message, POINT p) {
    bool outside = false;
    const int index = ItemFromPoint(p, &outside);
    if (InCombo()) {
        // The list holds the mouse while it is down: a press anywhere else cancels it.
        if (outside) {
            CloseCombo(false);
        } else {
            // Marks the press as the list's own; without it OnButtonUp would not take the release
            // as a choice.
            m_tracking = true;
            SelectByUser(index);
        }
        return;
    }
    ::SetFocus(m_hWnd);
    SelectByUser(index);
    // The capture keeps the mouse moves coming when the pointer leaves the window, which
    // OnMouseMove needs to scroll.
    m_tracking = true;
    ::SetCapture(m_hWnd);
    // Sent after SelectByUser, so the parent can ask which item is selected; a double click on the
    // empty space below the items sends nothing.
    if (message == WM_LBUTTONDBLCLK && index >= 0 && (Style() & LBS_NOTIFY) != 0) {
        NotifyParent(m_hWnd, LBN_DBLCLK);
    }
}

void ListBox::OnMouseMove(POINT p) {
    bool outside = false;
    const int index = ItemFromPoint(p, &outside);
    if (InCombo()) {
        // The item under the pointer is the one Enter or a click would choose.
        if (!outside) {
            SelectByUser(index);
        }
        return;
    }
    if (!m_tracking || m_items->Count() == 0) {
        return;
    }
    // Dragging past an edge scrolls the selection along.
    if (p.y < 0) {
        SelectByUser(std::max(m_top - 1, 0));
    } else if (p.y >= ClientHeight()) {
        // Each move message goes one row further: with m_top 4 and 6 rows, item 10 is selected and
        // EnsureVisible makes the top 5.
        SelectByUser(std::min(m_top + PageRows(), m_items->Count() - 1));
    } else if (index >= 0) {
        SelectByUser(index);
    }
}

void ListBox::OnButtonUp(POINT p) {
    const bool tracking = m_tracking;
    m_tracking = false;
    if (InCombo()) {
        bool outside = false;
        const int index = ItemFromPoint(p, &outside);
        // The release of the press that dropped the list lands outside it and chooses nothing.
        if (tracking && !outside && index >= 0) {
            // The item needs no selecting here, as the press and the moves before it have done
            // that.
            CloseCombo(true);
        }
        return;
    }
    // Another window may have taken the capture since the press, and that one must not be
    // released.
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
}

void ListBox::PaintItem(HDC dc, int index, const RECT& rect) {
    const bool selected = index == m_items->Selection();
    const bool focused = !InCombo() && ::GetFocus() == m_hWnd;
    if (OwnerDrawn()) {
        DRAWITEMSTRUCT draw{};
        // For a combo's list the owner is given the combo's type and id, while hwndItem is still
        // the list.
        draw.CtlType = InCombo() ? ODT_COMBOBOX : ODT_LISTBOX;
        draw.CtlID = static_cast<UINT>(::GetDlgCtrlID(Control()));
        draw.itemID = static_cast<UINT>(index);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = (selected ? ODS_SELECTED : 0) | (selected && focused ? ODS_FOCUS : 0) |
                         (::IsWindowEnabled(Control()) ? 0 : ODS_DISABLED);
        draw.hwndItem = m_hWnd;
        draw.hDC = dc;
        draw.rcItem = rect;
        draw.itemData = static_cast<ULONG_PTR>(m_items->Data(index));
        const HWND owner = Owner();
        if (owner != nullptr) {
            ::SendMessage(owner, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        }
        return;
    }
    // Put back at the end, so that the highlight's text colour does not carry over to the next
    // item.
    const COLORREF oldText = ::GetTextColor(dc);
    if (selected) {
        FillSolid(dc, rect, ::GetSysColor(COLOR_HIGHLIGHT));
        ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    std::string text;
    m_items->Text(index, &text);
    RECT area = rect;
    area.left += kTextIndent;
    ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area,
               DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
    ::SetTextColor(dc, oldText);
    if (selected && focused) {
        ::DrawFocusRect(dc, &rect);
    }
}

void ListBox::Paint() {
    ControlPaint painting(m_hWnd, m_font);
    const HDC dc = painting.Dc();
    if (dc == nullptr) {
        return;
    }
    const RECT& client = painting.Client();
    const HBRUSH brush = AskControlColors(Control(), m_hWnd, dc, WM_CTLCOLORLISTBOX);
    ::FillRect(dc, &client, brush);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    // One row more than a page, for the item cut off by the lower edge: 100 pixels at 16 a row
    // hold 6 whole rows and 4 pixels of a seventh.
    const int last = std::min(m_items->Count(), m_top + PageRows() + 1);
    for (int index = m_top; index < last; ++index) {
        RECT rect{};
        ItemRect(index, &rect);
        // Items outside the update rectangle are skipped, which also spares the owner their
        // WM_DRAWITEM.
        if (rect.bottom > painting.Update().top && rect.top < painting.Update().bottom) {
            PaintItem(dc, index, rect);
        }
    }
    ::SetBkMode(dc, oldMode);
}

LRESULT ListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const std::optional<ItemMessage> item = ItemMessageOf(kItemMessages, message)) {
        const LRESULT result = AnswerItemMessage(*m_items, *item, wParam, lParam, HasStrings());
        // These three alter the number of items, so the scroll range and the top item have to be
        // brought up to date.
        if (*item == ItemMessage::Add || *item == ItemMessage::Insert || *item == ItemMessage::Delete) {
            Changed();
        }
        return result;
    }
    // Decoded for every message, but meaningful only where lParam holds a point: the mouse buttons
    // and moves and LB_ITEMFROMPOINT.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_CREATE:
        OnCreate(*reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SIZE:
        // Not measured yet (the window is being made): there is nothing laid out to change.
        if (m_itemHeight > 0) {
            Changed();
        }
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // Forgets the height, even one set with LB_SETITEMHEIGHT; Changed measures anew through
        // PageRows and so asks the owner of an owner-drawn list again.
        m_itemHeight = 0;
        Changed();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        NotifyParent(m_hWnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        OnKey(wParam);
        return 0;
    case WM_CHAR:
        OnChar(wParam);
        return 0;
    case WM_MOUSEWHEEL:
        // One notch is WHEEL_DELTA, 120: a turn of -240 gives -240 / 120 * 3 = -6, so the list
        // moves 6 rows down, and SetTop stops it at the end.
        SetTop(m_top - static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA * kWheelRows);
        return 0;
    case WM_VSCROLL:
        OnScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(message, point);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(point);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(point);
        return 0;
    case WM_CAPTURECHANGED:
        m_tracking = false;
        return 0;
    case LB_RESETCONTENT:
        m_items->Clear();
        m_top = 0;
        Changed();
        return 0;
    case LB_GETCURSEL:
    case LB_GETCARETINDEX:
        return m_items->Selection();
    case LB_SETCURSEL:
    case LB_SETCARETINDEX: {
        // Unlike SelectByUser this sends no LBN_SELCHANGE, so a handler of that notification can
        // set the selection without being called again.
        const int result = m_items->SetSelection(static_cast<int>(wParam));
        EnsureVisible(result);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return result;
    }
    case LB_GETSEL: {
        const int index = static_cast<int>(wParam);
        if (index < 0 || index >= m_items->Count()) {
            return LB_ERR;
        }
        return index == m_items->Selection() ? 1 : 0;
    }
    case LB_SELECTSTRING: {
        // In a list without strings lParam is compared with the items' data, as for LB_FINDSTRING.
        const int found = AnswerItemMessage(*m_items, ItemMessage::FindPrefix, wParam, lParam, HasStrings());
        if (found != LB_ERR) {
            m_items->SetSelection(found);
            EnsureVisible(found);
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        }
        return found;
    }
    case LB_GETTOPINDEX:
        return m_top;
    case LB_SETTOPINDEX:
        // The minimum of 1 lets index 0 succeed on an empty list.
        if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= std::max(m_items->Count(), 1)) {
            return LB_ERR;
        }
        SetTop(static_cast<int>(wParam));
        return LB_OKAY;
    case LB_GETITEMRECT:
        return ItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam)) ? LB_OKAY : LB_ERR;
    case LB_GETITEMHEIGHT:
        return ItemHeight();
    case LB_SETITEMHEIGHT:
        // Zero is refused because the height is a divisor. An accepted height counts as measured,
        // so the owner is not asked again until the font changes.
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) {
            return LB_ERR;
        }
        m_itemHeight = LOWORD(lParam);
        Changed();
        return LB_OKAY;
    case LB_ITEMFROMPOINT: {
        bool outside = false;
        const int index = ItemFromPoint(point, &outside);
        // With no item under the point the last one is named and the high word is 1: below a list
        // of 5 items the answer is MAKELONG(4, 1), which is 0x00010004.
        const int nearest = index >= 0 ? index : std::max(m_items->Count() - 1, 0);
        return MAKELONG(static_cast<WORD>(nearest), outside || index < 0 ? 1 : 0);
    }
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

// Serves the combo's list as well; OnCreate tells the two apart by their window class.
LRESULT ListBoxWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<ListBox>(hWnd, message, wParam, lParam);
}

} // namespace platform
