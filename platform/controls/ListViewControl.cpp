/*
 * Runs a list view in its report layout: rows under a header, with selection, scrolling, custom
 * drawing and notifications to the parent. Window messages enter through ListViewWindowProc and
 * WindowProc, which call the same public methods that other code can call directly. Those methods
 * change m_model, which holds columns, rows, selection, focus and the top row, and then
 * invalidate; Paint later reads the model back. The horizontal offset m_scrollX, the image lists
 * and the colours are kept in the control itself. The header is a child window that SyncHeader
 * fills from the model, so a column change must be followed by that call. Selection and focus
 * changes made here go through ChangeState, which asks the parent first and tells it afterwards.
 */
#include "platform/controls/ListViewControl.h"

#include "platform/base/Gbk.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/HeaderTypes.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/ScrollLayout.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The gap in pixels at the right of each cell's text, and at the left in columns other than 0.
// ContentWidth and PaintRow both use it and must agree, or an auto-sized column would cut its
// longest text.
constexpr int kTextPadding = 6;
// Rows scrolled for one notch of the mouse wheel.
constexpr int kWheelRows = 3;
constexpr UINT ODT_LISTVIEW = 102;

UINT KeyFlags() {
    UINT flags = 0;
    // GetKeyState returns a negative value while the key is held. The low bit, which toggles with
    // each press, doesn't affect the sign, so the test is for below zero and not for non-zero.
    if (::GetKeyState(VK_SHIFT) < 0) {
        flags |= MK_SHIFT;
    }
    if (::GetKeyState(VK_CONTROL) < 0) {
        flags |= MK_CONTROL;
    }
    return flags;
}

UINT AlignmentOf(int format) {
    // The format may carry other bits beside the alignment, so it is masked before the comparison.
    // A value that is neither right nor centre falls back to left.
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

} // namespace

ListViewControl::ListViewControl(HWND hWnd)
    : ItemsControl(hWnd), m_background(::GetSysColor(COLOR_WINDOW)), m_text(::GetSysColor(COLOR_WINDOWTEXT)),
      m_textBackground(::GetSysColor(COLOR_WINDOW)) {
    // Must run before anything asks for a page or scrolls, because GetCountPerPage and Scroll
    // divide by the row height set here.
    UpdateMetrics();
}

bool ListViewControl::HasHeader() const {
    return (Style() & LVS_NOCOLUMNHEADER) == 0;
}

// Derives the row and header heights from the font and the small image list, and has to run again
// whenever one of them changes. With a 12-pixel font and 16-pixel images a row is max(12 + 4, 16 +
// 1) = 17 high and the header 12 + 8 = 20. State images don't count towards the row height.
void ListViewControl::UpdateMetrics() {
    const int fontHeight = FontHeight(m_hWnd, Font());
    // A height of zero or less from FontHeight is replaced by 12, which keeps the row height above
    // zero for the divisions that use it.
    m_textHeight = fontHeight > 0 ? fontHeight : 12;
    int imageHeight = 0;
    if (m_images[LVSIL_SMALL] != nullptr) {
        ImageList_GetIconSize(m_images[LVSIL_SMALL], nullptr, &imageHeight);
    }
    m_model.SetRowHeight(std::max(m_textHeight + 4, imageHeight + 1));
    m_model.SetHeaderHeight(HasHeader() ? m_textHeight + 8 : 0);
    // There is no header window until WM_CREATE, so the constructor's call skips this. The header
    // gets the font before LayOutHeader, which asks it for its height.
    if (m_header != nullptr) {
        ::SendMessage(m_header, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        LayOutHeader();
    }
}

// Called from WM_CREATE. The header window is created even when the style hides it, since
// LayOutHeader shows or hides it according to the style.
void ListViewControl::CreateHeader() {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Without HDS_BUTTONS the column titles don't act as buttons, which is what LVS_NOSORTHEADER
    // asks for.
    const DWORD buttons = (Style() & LVS_NOSORTHEADER) != 0 ? 0 : HDS_BUTTONS;
    m_header =
        ::CreateWindowEx(0, WC_HEADER, "", WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_FULLDRAG | buttons, 0, 0,
                         client.right, m_model.HeaderHeight(), m_hWnd, nullptr, nullptr, nullptr);
    if (m_header != nullptr) {
        ::SendMessage(m_header, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        SyncHeader();
    }
}

// Makes the header window match the model's columns: surplus items are deleted, existing ones
// overwritten and missing ones inserted. If the header has 2 items and the model 3 columns, items
// 0 and 1 are set and item 2 is inserted. Does nothing before the header exists.
void ListViewControl::SyncHeader() {
    if (m_header == nullptr) {
        return;
    }
    // The messages below make the header send HDN_ITEMCHANGED. While this flag is set,
    // OnHeaderNotify doesn't take those for a divider dragged by the user and leaves the model
    // alone.
    m_syncingHeader = true;
    const int count = m_model.ColumnCount();
    int shown = static_cast<int>(::SendMessage(m_header, HDM_GETITEMCOUNT, 0, 0));
    // Deletes from the end, so the indices of the items still to be handled don't shift.
    for (; shown > count; --shown) {
        ::SendMessage(m_header, HDM_DELETEITEM, static_cast<WPARAM>(shown - 1), 0);
    }
    for (int i = 0; i < count; ++i) {
        const ListViewModel::Column& column = m_model.ColumnAt(i);
        HDITEM item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        // The cast is needed because HDITEM serves for reading and writing; the set and insert
        // messages only read the text.
        item.pszText = const_cast<LPSTR>(column.text.c_str());
        item.cxy = column.width;
        // The alignment bits have the same values in LVCFMT_ and HDF_, so they pass over
        // unchanged. Other column format bits are masked off.
        item.fmt = (column.format & LVCFMT_JUSTIFYMASK) | HDF_STRING;
        ::SendMessage(m_header, i < shown ? HDM_SETITEM : HDM_INSERTITEM, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(&item));
    }
    // The order goes last because it refers to items by index, and each of them must exist by
    // then.
    std::vector<int> order = m_model.ColumnOrder();
    ::SendMessage(m_header, HDM_SETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
    m_syncingHeader = false;
    LayOutHeader();
}

// Asks the header where it wants to be, moves it there and takes over its height for the rows.
// Paint calls this each time, so it also brings the header in line with a new horizontal scroll.
void ListViewControl::LayOutHeader() {
    if (m_header == nullptr) {
        return;
    }
    // With the header hidden its height must be 0, or the rows would start below an empty strip.
    if (!HasHeader()) {
        ::ShowWindow(m_header, SW_HIDE);
        m_model.SetHeaderHeight(0);
        return;
    }
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Moving the left edge out by the scroll offset shifts the header along with the columns and
    // keeps its right end at the window's edge. Scrolled by 40 in a client area 200 wide, the
    // header is offered the span from -40 to 200.
    client.left -= m_scrollX;
    WINDOWPOS place{};
    HDLAYOUT layout{&client, &place};
    ::SendMessage(m_header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    RECT now{};
    ::GetWindowRect(m_header, &now);
    POINT topLeft{now.left, now.top};
    ::ScreenToClient(m_hWnd, &topLeft);
    // The window is moved only when its place, size or visibility differs, so the call from each
    // paint usually costs no window move.
    if (topLeft.x != place.x || topLeft.y != place.y || now.right - now.left != place.cx ||
        now.bottom - now.top != place.cy || !::IsWindowVisible(m_header)) {
        ::SetWindowPos(m_header, nullptr, place.x, place.y, place.cx, place.cy,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    // The header has the last word on its height. Rows start below it, so a new height moves them
    // all and calls for a repaint; the next pass finds the heights equal and stops there.
    if (place.cy != m_model.HeaderHeight()) {
        m_model.SetHeaderHeight(place.cy);
        Invalidate();
    }
}

// Passes a mouse message on to the header. The point arrives in the list's client coordinates and
// must be mapped to the header's, which differ once the list is scrolled sideways.
void ListViewControl::ToHeader(UINT message, WPARAM keys, POINT point) {
    if (m_header == nullptr) {
        return;
    }
    POINT at = point;
    ::MapWindowPoints(m_hWnd, m_header, &at, 1);
    ::SendMessage(m_header, message, keys, MAKELPARAM(at.x, at.y));
}

// Lets the parent see the header's notification first and returns its answer to the header, so the
// parent can refuse a change. After that the list reacts to a title click and to a new width.
LRESULT ListViewControl::OnHeaderNotify(NMHDR* header) {
    const HWND parent = ::GetParent(m_hWnd);
    const LRESULT answer = parent == nullptr ? 0
                                             : ::SendMessage(parent, WM_NOTIFY, header->idFrom,
                                                             reinterpret_cast<LPARAM>(header));
    // Not every header notification carries an NMHEADER, so the fields are read only after the
    // code has been checked below.
    const auto* info = reinterpret_cast<const NMHEADER*>(header);
    if (header->code == HDN_ITEMCLICK) {
        // A column click concerns no item: the item is -1, which also leaves lParam at 0, and the
        // column travels as the sub-item.
        NotifyItem(LVN_COLUMNCLICK, -1, info->iItem, 0, 0, 0);
    } else if (header->code == HDN_ITEMCHANGED && !m_syncingHeader && info->pitem != nullptr &&
               (info->pitem->mask & HDI_WIDTH) != 0 && info->iItem >= 0 &&
               info->iItem < m_model.ColumnCount()) {
        // The user dragged a divider: the column follows.
        m_model.SetColumnWidth(info->iItem, info->pitem->cxy);
        Invalidate();
    }
    return answer;
}

void ListViewControl::Invalidate() {
    // The scroll bars follow at the next paint, so that filling a list costs no scroll-bar updates.
    m_scrollBarsStale = true;
    // The stale mark is set even when Redraws() is false, so changes made in that time still reach
    // the scroll bars at the next paint.
    if (Redraws()) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

// Sets both bars from the model. The vertical one counts rows: with 100 items and 20 per page the
// maximum is 99 and the furthest position 99 - 20 + 1 = 80, the same limit that Scroll applies.
// The horizontal one counts pixels in the same way. An empty list gets a maximum of 0 instead of
// -1.
void ListViewControl::UpdateScrollBars() {
    m_scrollBarsStale = false;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    SCROLLINFO vertical{sizeof(SCROLLINFO),
                        SIF_ALL,
                        0,
                        std::max(m_model.ItemCount() - 1, 0),
                        static_cast<UINT>(GetCountPerPage()),
                        m_model.TopIndex(),
                        0};
    ::SetScrollInfo(m_hWnd, SB_VERT, &vertical, FALSE);
    SCROLLINFO horizontal{sizeof(SCROLLINFO),
                          SIF_ALL,
                          0,
                          std::max(m_model.TotalWidth() - 1, 0),
                          static_cast<UINT>(std::max<LONG>(client.right - client.left, 0)),
                          m_scrollX,
                          0};
    ::SetScrollInfo(m_hWnd, SB_HORZ, &horizontal, FALSE);
}

// Repaints one row if it is in view. The upper bound lets one more row through than VisibleRows
// reports. An item of -1 lies before the top row and is dropped, so callers can pass "no item".
void ListViewControl::InvalidateItem(int item) {
    if (!Redraws() || item < m_model.TopIndex() ||
        item > m_model.TopIndex() + m_model.VisibleRows(ClientHeight())) {
        return; // out of view
    }
    RECT rect{};
    if (GetItemRect(item, &rect, LVIR_BOUNDS)) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        // The row is widened to the client area, so the part to the right of the last column is
        // repainted as well.
        rect.left = client.left;
        rect.right = client.right;
        ::InvalidateRect(m_hWnd, &rect, TRUE);
    }
}

// Sends the parent an NMLISTVIEW and returns its answer. For LVN_ITEMCHANGING and
// LVN_DELETEALLITEMS the callers act on that answer; elsewhere it is ignored.
LRESULT ListViewControl::NotifyItem(UINT code, int item, int subItem, UINT newState, UINT oldState,
                                    UINT changed, POINT point) const {
    NMLISTVIEW info{};
    info.iItem = item;
    info.iSubItem = subItem;
    info.uNewState = newState;
    info.uOldState = oldState;
    info.uChanged = changed;
    info.ptAction = point;
    // Code such as LVN_COLUMNCLICK and LVN_DELETEALLITEMS passes -1, for which there is no item
    // data to look up.
    info.lParam = item >= 0 ? m_model.GetItemData(item) : 0;
    return Notify(info.hdr, code);
}

void ListViewControl::NotifyActivate(UINT code, int item, int subItem, POINT point) const {
    NMITEMACTIVATE info{};
    info.iItem = item;
    info.iSubItem = subItem;
    info.ptAction = point;
    info.lParam = item >= 0 ? m_model.GetItemData(item) : 0;
    info.uKeyFlags = KeyFlags();
    if (item >= 0) {
        // A click or activation changes no state by itself, so old and new state are both the
        // current one.
        info.uNewState = info.uOldState = GetItemState(item, LVIS_SELECTED | LVIS_FOCUSED);
    }
    Notify(info.hdr, code);
}

// Columns.

int ListViewControl::InsertColumn(int index, const LVCOLUMN& column) {
    // What the mask leaves out gets a default: no text, 50 pixels, left-aligned. A negative width
    // becomes 0. The model decides the final index, so everything after this uses the returned
    // value and not the one asked for.
    const int at =
        m_model.InsertColumn(index, (column.mask & LVCF_TEXT) && column.pszText ? column.pszText : "",
                             (column.mask & LVCF_WIDTH) ? std::max(column.cx, 0) : 50,
                             (column.mask & LVCF_FMT) ? column.fmt : LVCFMT_LEFT);
    if ((column.mask & LVCF_IMAGE) != 0) {
        m_model.MutableColumn(at).image = column.iImage;
    }
    SyncHeader();
    Invalidate();
    return at;
}

BOOL ListViewControl::DeleteColumn(int index) {
    if (!m_model.DeleteColumn(index)) {
        return FALSE;
    }
    SyncHeader();
    Invalidate();
    return TRUE;
}

BOOL ListViewControl::GetColumn(int index, LVCOLUMN* column) const {
    // An index out of range fails before anything is written, so the caller's structure stays as
    // it was.
    if (column == nullptr || index < 0 || index >= m_model.ColumnCount()) {
        return FALSE;
    }
    const ListViewModel::Column& c = m_model.ColumnAt(index);
    if (column->mask & LVCF_FMT) {
        column->fmt = c.format;
    }
    if (column->mask & LVCF_WIDTH) {
        column->cx = c.width;
    }
    // The text needs a buffer and a positive size; a negative size would turn into a huge one in
    // the cast.
    if ((column->mask & LVCF_TEXT) && column->pszText != nullptr && column->cchTextMax > 0) {
        CopyGbk(column->pszText, static_cast<std::size_t>(column->cchTextMax), c.text);
    }
    if (column->mask & LVCF_SUBITEM) {
        column->iSubItem = index;
    }
    if (column->mask & LVCF_IMAGE) {
        column->iImage = c.image;
    }
    // The order list holds column indices from left to right, so the column's place is where its
    // index is found. In the order 2, 0, 1 column 0 has place 1.
    if (column->mask & LVCF_ORDER) {
        const auto& order = m_model.ColumnOrder();
        column->iOrder = static_cast<int>(std::find(order.begin(), order.end(), index) - order.begin());
    }
    return TRUE;
}

BOOL ListViewControl::SetColumn(int index, const LVCOLUMN& column) {
    if (index < 0 || index >= m_model.ColumnCount()) {
        return FALSE;
    }
    // The reference writes straight into the model, which the header window doesn't notice.
    // SyncHeader below carries the change over.
    ListViewModel::Column& c = m_model.MutableColumn(index);
    if (column.mask & LVCF_FMT) {
        c.format = column.fmt;
    }
    if (column.mask & LVCF_WIDTH) {
        c.width = std::max(column.cx, 0);
    }
    if ((column.mask & LVCF_TEXT) && column.pszText != nullptr) {
        c.text = column.pszText;
    }
    if (column.mask & LVCF_IMAGE) {
        c.image = column.iImage;
    }
    SyncHeader();
    Invalidate();
    return TRUE;
}

int ListViewControl::GetColumnWidth(int index) const {
    return index < 0 || index >= m_model.ColumnCount() ? 0 : m_model.ColumnAt(index).width;
}

BOOL ListViewControl::SetColumnWidth(int index, int width) {
    if (index < 0 || index >= m_model.ColumnCount()) {
        return FALSE;
    }
    // LVSCW_AUTOSIZE is a marker and not a width, so it is replaced by the measured width before
    // it reaches the model.
    m_model.SetColumnWidth(index, width == LVSCW_AUTOSIZE ? ContentWidth(index) : width);
    SyncHeader();
    Invalidate();
    return TRUE;
}

// Measures the text of each row in the column, so the cost grows with the number of items, and an
// empty list yields just the margins. For column 0 with text 50 wide, a 16-pixel image, indent 1
// and no state images, the result is (1 + 1) * 16 + 50 + 8 = 90. The column's title is not
// measured.
int ListViewControl::ContentWidth(int column) const {
    int iconWidth = 0;
    if (m_images[LVSIL_SMALL] != nullptr) {
        ImageList_GetIconSize(m_images[LVSIL_SMALL], &iconWidth, nullptr);
    }
    int stateWidth = 0;
    if (column == 0 && m_images[LVSIL_STATE] != nullptr) {
        ImageList_GetIconSize(m_images[LVSIL_STATE], &stateWidth, nullptr);
    }
    const bool subItemImages = (m_exStyle & LVS_EX_SUBITEMIMAGES) != 0;
    // The label's margins as the rows paint them.
    const int margins = (column == 0 ? 2 : kTextPadding) + kTextPadding;
    const HDC dc = ::GetDC(m_hWnd);
    // A fresh device context holds the default font, so the list's own must be selected or the
    // widths would be wrong. The old font goes back before the context is released.
    const HGDIOBJ old = ::SelectObject(dc, Font());
    int widest = 0;
    for (int item = 0; item < m_model.ItemCount(); ++item) {
        const std::string text = m_model.GetItemText(item, column);
        SIZE size{};
        ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        // Before the label: column 0's state image, indent and image place, a sub-item's image.
        int before = 0;
        // Column 0 reserves the image's place even for a row without an image, because its label
        // starts behind that place all the same. A sub-item's label moves right only if the
        // sub-item has an image.
        if (column == 0) {
            before = stateWidth + (m_model.RowAt(item).indent + 1) * iconWidth;
        } else if (subItemImages && m_model.GetItemImage(item, column) >= 0) {
            before = iconWidth;
        }
        widest = std::max(widest, before + size.cx);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return widest + margins;
}

BOOL ListViewControl::GetColumnOrderArray(int* order, int count) const {
    const auto& shown = m_model.ColumnOrder();
    // The count must equal the number of columns exactly; a shorter or longer array is refused,
    // not partly filled.
    if (order == nullptr || count != static_cast<int>(shown.size())) {
        return FALSE;
    }
    std::copy(shown.begin(), shown.end(), order);
    return TRUE;
}

BOOL ListViewControl::SetColumnOrderArray(int count, const int* order) {
    // The null and count checks come first, so the vector is built only from a usable range. An
    // order the model rejects changes nothing here and the header isn't touched.
    if (order == nullptr || count < 0 || !m_model.SetColumnOrder(std::vector<int>(order, order + count))) {
        return FALSE;
    }
    SyncHeader();
    Invalidate();
    return TRUE;
}

// Items.

int ListViewControl::InsertItem(const LVITEM& item) {
    // An insert creates a whole row, so only sub-item 0 is accepted; the other cells are filled
    // later through SetItem or SetItemText.
    if (item.iSubItem != 0) {
        return -1;
    }
    const std::string_view text = (item.mask & LVIF_TEXT) && item.pszText != nullptr
                                      ? std::string_view(item.pszText)
                                      : std::string_view();
    int at = item.iItem;
    const DWORD style = ControlStyle();
    if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        // Sorted lists place the item by its text, ignoring case.
        const bool descending = (style & LVS_SORTDESCENDING) != 0;
        // Binary search for the first place after all equal texts, so items with the same text
        // keep the order of their insertion. Inserting "c" among "a", "b", "d" in ascending order:
        // mid 1 is "b", low becomes 2; mid 2 is "d", high becomes 2; the item goes to index 2. The
        // caller's index is ignored. The rows must already be in this order for the search to
        // work.
        int low = 0;
        int high = m_model.ItemCount();
        while (low < high) {
            const int mid = (low + high) / 2;
            const int order = GbkCompareNoCase(m_model.GetItemText(mid, 0), text);
            if (descending ? order >= 0 : order <= 0) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        at = low;
    }
    // An image of -1 stands for none: PaintRow draws images from 0 upwards.
    at = m_model.InsertItem(at, text, (item.mask & LVIF_IMAGE) ? item.iImage : -1);
    if (at < 0) {
        return -1;
    }
    ListViewModel::Row* row = m_model.MutableRow(at);
    if (item.mask & LVIF_PARAM) {
        row->data = item.lParam;
    }
    if (item.mask & LVIF_INDENT) {
        row->indent = item.iIndent;
    }
    if (item.mask & LVIF_STATE) {
        // The selected and focused bits are left out on purpose. They live in the model's own
        // selection and focus, and are applied through ChangeState further down so that the parent
        // hears of them.
        row->state = item.state & item.stateMask & (LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK | LVIS_CUT);
    }
    // An anchor at or after the new row moves along with its item: with anchor 3, an insert at 3
    // makes it 4. An anchor of -1 stays, as the new index is never negative here.
    if (m_anchor >= at) {
        ++m_anchor;
    }
    // The row pointer isn't used from here on, because the parent may change the list while it
    // handles the notification.
    NotifyItem(LVN_INSERTITEM, at, 0, 0, 0, 0);
    if ((item.mask & LVIF_STATE) && (item.stateMask & (LVIS_SELECTED | LVIS_FOCUSED))) {
        ChangeState(at, item.state, item.stateMask & (LVIS_SELECTED | LVIS_FOCUSED));
    }
    Invalidate();
    return at;
}

BOOL ListViewControl::SetItem(const LVITEM& item) {
    ListViewModel::Row* row = m_model.MutableRow(item.iItem);
    // Sub-item 0 is accepted even when there are no columns; higher ones need a column.
    if (row == nullptr || item.iSubItem < 0 ||
        (item.iSubItem > 0 && item.iSubItem >= m_model.ColumnCount())) {
        return FALSE;
    }
    if ((item.mask & LVIF_TEXT) &&
        !m_model.SetItemText(item.iItem, item.iSubItem, item.pszText ? item.pszText : "")) {
        return FALSE;
    }
    if (item.mask & LVIF_IMAGE) {
        m_model.SetItemImage(item.iItem, item.iSubItem, item.iImage);
    }
    // Item data and indent belong to the row as a whole, so they are taken only along with
    // sub-item 0.
    if (item.iSubItem == 0) {
        if (item.mask & LVIF_PARAM) {
            row->data = item.lParam;
        }
        if (item.mask & LVIF_INDENT) {
            row->indent = item.iIndent;
        }
    }
    // Goes through SetItemState so that the parent is asked and told. If the parent refuses the
    // new state, the other fields stay set and the call still succeeds.
    if (item.mask & LVIF_STATE) {
        SetItemState(item.iItem, item.state, item.stateMask);
    }
    InvalidateItem(item.iItem);
    return TRUE;
}

// Fills in the fields named by the mask. The state is further limited to the bits in stateMask,
// which the caller sets beforehand.
BOOL ListViewControl::GetItem(LVITEM* item) const {
    if (item == nullptr || item->iItem < 0 || item->iItem >= m_model.ItemCount() || item->iSubItem < 0) {
        return FALSE;
    }
    if ((item->mask & LVIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
        CopyGbk(item->pszText, static_cast<std::size_t>(item->cchTextMax),
                m_model.GetItemText(item->iItem, item->iSubItem));
    }
    if (item->mask & LVIF_IMAGE) {
        item->iImage = m_model.GetItemImage(item->iItem, item->iSubItem);
    }
    if (item->mask & LVIF_PARAM) {
        item->lParam = m_model.GetItemData(item->iItem);
    }
    if (item->mask & LVIF_STATE) {
        item->state = GetItemState(item->iItem, item->stateMask);
    }
    if (item->mask & LVIF_INDENT) {
        item->iIndent = m_model.RowAt(item->iItem).indent;
    }
    return TRUE;
}

BOOL ListViewControl::SetItemText(int item, int subItem, LPCSTR text) {
    if (!m_model.SetItemText(item, subItem, text != nullptr ? text : "")) {
        return FALSE;
    }
    InvalidateItem(item);
    return TRUE;
}

BOOL ListViewControl::SetItemData(int item, LPARAM data) {
    return m_model.SetItemData(item, data) ? TRUE : FALSE;
}

BOOL ListViewControl::DeleteItem(int item) {
    if (item < 0 || item >= m_model.ItemCount()) {
        return FALSE;
    }
    // Sent while the item still exists, so the parent can read it and release what its data refers
    // to.
    NotifyItem(LVN_DELETEITEM, item, 0, 0, 0, 0);
    m_model.DeleteItem(item);
    // Keeps the anchor on its item: with anchor 5, deleting item 2 makes it 4, and deleting item 5
    // itself leaves no anchor.
    if (m_anchor == item) {
        m_anchor = -1;
    } else if (m_anchor > item) {
        --m_anchor;
    }
    Invalidate();
    return TRUE;
}

BOOL ListViewControl::DeleteAllItems() {
    // A parent that answers LVN_DELETEALLITEMS with TRUE wants no LVN_DELETEITEM for each item.
    if (NotifyItem(LVN_DELETEALLITEMS, -1, 0, 0, 0, 0) == 0) {
        // The rows are removed only after this loop, so each index is still valid and each
        // notification carries its item's data.
        for (int i = 0; i < m_model.ItemCount(); ++i) {
            NotifyItem(LVN_DELETEITEM, i, 0, 0, 0, 0);
        }
    }
    m_model.DeleteAllItems();
    m_anchor = -1;
    Invalidate();
    return TRUE;
}

// Puts the full state together from three places: the bits stored in the row, the model's
// selection and the model's focus item. An item out of range has state 0.
UINT ListViewControl::GetItemState(int item, UINT mask) const {
    if (item < 0 || item >= m_model.ItemCount()) {
        return 0;
    }
    UINT state = m_model.RowAt(item).state;
    if (m_model.IsSelected(item)) {
        state |= LVIS_SELECTED;
    }
    if (m_model.FocusItem() == item) {
        state |= LVIS_FOCUSED;
    }
    return state & mask;
}

// The one place that changes an item's selection, focus and other state bits. It asks with
// LVN_ITEMCHANGING, applies the change and reports LVN_ITEMCHANGED. The item must exist, since its
// row is used without a check. Returns false only when the parent refuses; a change that alters
// nothing returns true and sends nothing.
bool ListViewControl::ChangeState(int item, UINT state, UINT mask) {
    const UINT old = GetItemState(item, ~0u);
    // Bits outside the mask keep their old value. With old state 1, state 2 and mask 2 the result
    // is (1 & ~2) | 2 = 3.
    const UINT wanted = (old & ~mask) | (state & mask);
    if (wanted == old) {
        return true;
    }
    if (NotifyItem(LVN_ITEMCHANGING, item, 0, wanted, old, LVIF_STATE) != 0) {
        return false;
    }
    if ((wanted & LVIS_SELECTED) != (old & LVIS_SELECTED)) {
        // In a single-selection list the other selected items are cleared first, each with its own
        // notifications. The nested calls only take selection away, so they don't enter this
        // branch again.
        if ((wanted & LVIS_SELECTED) && (Style() & LVS_SINGLESEL)) {
            for (int other = m_model.NextSelected(-1); other >= 0; other = m_model.NextSelected(other)) {
                if (other != item) {
                    ChangeState(other, 0, LVIS_SELECTED);
                }
            }
        }
        m_model.SetSelected(item, (wanted & LVIS_SELECTED) != 0);
    }
    if ((wanted & LVIS_FOCUSED) != (old & LVIS_FOCUSED)) {
        if (wanted & LVIS_FOCUSED) {
            // There is one focus item at most. The previous one gives up the focus through its own
            // ChangeState, so the parent sees the loss before the gain.
            const int previous = m_model.FocusItem();
            if (previous >= 0 && previous != item) {
                ChangeState(previous, 0, LVIS_FOCUSED);
            }
            m_model.SetFocusItem(item);
        } else if (m_model.FocusItem() == item) {
            m_model.SetFocusItem(-1);
        }
    }
    // The row never stores the selected and focused bits. A copy here would go stale as soon as
    // the model's selection or focus moved.
    m_model.MutableRow(item)->state = wanted & ~(LVIS_SELECTED | LVIS_FOCUSED);
    InvalidateItem(item);
    // Comes last, so a handler that asks the list finds the new state in place.
    NotifyItem(LVN_ITEMCHANGED, item, 0, wanted, old, LVIF_STATE);
    return true;
}

BOOL ListViewControl::SetItemState(int item, UINT state, UINT mask) {
    // An item of -1 means the whole list. Clearing the selection walks just the selected items,
    // which is cheap in a long list with few of them.
    if (item == -1) {
        // Every item: only those whose state changes hear of it.
        if ((mask & LVIS_SELECTED) && !(state & LVIS_SELECTED)) {
            for (int i = m_model.NextSelected(-1); i >= 0; i = m_model.NextSelected(i)) {
                ChangeState(i, 0, LVIS_SELECTED);
            }
            // The selection is dealt with, so its bit is dropped from the mask and the loop over
            // all rows is skipped when nothing else is left.
            mask &= ~LVIS_SELECTED;
        }
        if ((mask & LVIS_FOCUSED) && !(state & LVIS_FOCUSED) && m_model.FocusItem() >= 0) {
            ChangeState(m_model.FocusItem(), 0, LVIS_FOCUSED);
        }
        // Focus can be taken away for the whole list but not given, since only one item can hold
        // it.
        mask &= ~LVIS_FOCUSED;
        if (mask != 0) {
            for (int i = 0; i < m_model.ItemCount(); ++i) {
                ChangeState(i, state, mask);
            }
        }
        return TRUE;
    }
    if (item < 0 || item >= m_model.ItemCount()) {
        return FALSE;
    }
    return ChangeState(item, state, mask) ? TRUE : FALSE;
}

// Looks for the next item after start, or before it with LVNI_ABOVE. A start of -1 begins at the
// first item. Returns -1 when nothing matches.
int ListViewControl::GetNextItem(int start, int flags) const {
    const int count = m_model.ItemCount();
    const auto matches = [&](int i) {
        return ((flags & LVNI_SELECTED) == 0 || m_model.IsSelected(i)) &&
               ((flags & LVNI_FOCUSED) == 0 || m_model.FocusItem() == i);
    };
    if (flags & LVNI_ABOVE) {
        // A start beyond the end is cut to the count: with 5 items and start 10 the search begins
        // at item 4.
        for (int i = std::min(start, count) - 1; i >= 0; --i) {
            if (matches(i)) {
                return i;
            }
        }
        return -1;
    }
    // There is just one candidate, so no search is needed. This test precedes the one for
    // LVNI_SELECTED because matches() checks both flags when both are given.
    if ((flags & LVNI_FOCUSED) != 0) {
        const int focus = m_model.FocusItem();
        return focus > start && matches(focus) ? focus : -1;
    }
    if ((flags & LVNI_SELECTED) != 0) {
        return m_model.NextSelected(start);
    }
    // Without flags this is simply the following index: among 3 items, start 1 gives 2 and start 2
    // gives -1.
    return start + 1 < count ? std::max(start + 1, 0) : -1;
}

int ListViewControl::FindItem(const LVFINDINFO& find, int start) const {
    const int count = m_model.ItemCount();
    for (int step = 0; step < count; ++step) {
        // The search begins after start and, with LVFI_WRAP, goes on from the top. With 5 items
        // and start 3 it visits 4, 0, 1, 2, 3, so the start item itself comes last and none is
        // visited twice.
        int i = start + 1 + step;
        if (i >= count) {
            if ((find.flags & LVFI_WRAP) == 0) {
                return -1;
            }
            i -= count;
        }
        // A search by item data takes precedence; the text is then not looked at.
        if (find.flags & LVFI_PARAM) {
            if (m_model.GetItemData(i) == find.lParam) {
                return i;
            }
        } else if (find.psz != nullptr) {
            const std::string text = m_model.GetItemText(i, 0);
            const std::string_view wanted(find.psz);
            // For a partial match the item's text is cut to the length of the wanted text, so only
            // its beginning has to agree.
            if ((find.flags & LVFI_PARTIAL)
                    ? GbkEqualsNoCase(std::string_view(text).substr(0, wanted.size()), wanted)
                    : GbkEqualsNoCase(text, wanted)) {
                return i;
            }
        }
    }
    return -1;
}

BOOL ListViewControl::SortItems(PFNLVCOMPARE compare, LPARAM data) {
    if (compare == nullptr) {
        return FALSE;
    }
    m_model.SortItems(compare, data);
    // After sorting, the anchor's index would point at a different item, so the next Shift-click
    // starts without one.
    m_anchor = -1;
    Invalidate();
    return TRUE;
}

// Geometry.

BOOL ListViewControl::EnsureVisible(int item, BOOL) {
    if (item < 0 || item >= m_model.ItemCount()) {
        return FALSE;
    }
    const int top = m_model.TopIndex();
    m_model.EnsureVisible(item, ClientHeight());
    // Repaints only if the model had to move the top row; an item already in view costs nothing.
    if (m_model.TopIndex() != top) {
        Invalidate();
        // Must follow Invalidate, which marks the bars as stale. Updating them here clears the
        // mark, so the next paint needn't do it again.
        UpdateScrollBars();
    }
    return TRUE;
}

// Gives a rectangle in client coordinates, shifted by the horizontal scroll. The full row is
// written first and then narrowed for the icon, label or selection part. An unknown code returns
// FALSE with the full row left in the rectangle.
BOOL ListViewControl::GetItemRect(int item, RECT* rect, int code) const {
    if (rect == nullptr || item < 0 || item >= m_model.ItemCount()) {
        return FALSE;
    }
    const int top = m_model.ItemTop(item);
    const int left = -m_scrollX;
    *rect = {left, top, left + m_model.TotalWidth(), top + m_model.RowHeight()};
    if (code == LVIR_BOUNDS || (code == LVIR_SELECTBOUNDS && (m_exStyle & LVS_EX_FULLROWSELECT))) {
        return TRUE;
    }
    const int first = m_model.ColumnCount() > 0 ? 0 : -1;
    // Column 0 need not be leftmost, as the user can reorder columns, so its left edge is looked
    // up. Without columns both edges coincide and the parts come out empty.
    const int columnLeft = left + (first >= 0 ? m_model.ColumnLeft(0) : 0);
    const int columnRight = columnLeft + (first >= 0 ? m_model.ColumnAt(0).width : 0);
    int iconWidth = 0;
    if (m_images[LVSIL_SMALL] != nullptr) {
        ImageList_GetIconSize(m_images[LVSIL_SMALL], &iconWidth, nullptr);
    }
    int stateWidth = 0;
    if (m_images[LVSIL_STATE] != nullptr) {
        ImageList_GetIconSize(m_images[LVSIL_STATE], &stateWidth, nullptr);
    }
    // The parts follow one another: state image, indent, image, label. With 16-pixel images of
    // both kinds and indent 1, the image starts at 16 + 16 = 32 and the label at 48. Each edge is
    // then capped at the column's right edge, so in a column 40 wide the image spans 32 to 40 and
    // the label is empty.
    const int iconLeft = columnLeft + stateWidth + m_model.RowAt(item).indent * iconWidth;
    switch (code) {
    case LVIR_ICON:
        rect->left = std::min(iconLeft, columnRight);
        rect->right = std::min(iconLeft + iconWidth, columnRight);
        return TRUE;
    case LVIR_LABEL:
        rect->left = std::min(iconLeft + iconWidth, columnRight);
        rect->right = columnRight;
        return TRUE;
    case LVIR_SELECTBOUNDS:
        // Without full-row selection the selection covers image and label, but not the state image
        // or the indent.
        rect->left = std::min(iconLeft, columnRight);
        rect->right = columnRight;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL ListViewControl::GetSubItemRect(int item, int subItem, int code, RECT* rect) const {
    // Sub-item 0 is handed to GetItemRect, so LVIR_BOUNDS returns the whole row for it and not
    // just the cell. PaintRow corrects this for itself.
    if (subItem == 0 || rect == nullptr) {
        return GetItemRect(item, rect, code);
    }
    if (subItem < 0 || subItem >= m_model.ColumnCount() || !GetItemRect(item, rect, LVIR_BOUNDS)) {
        return FALSE;
    }
    rect->left = -m_scrollX + m_model.ColumnLeft(subItem);
    rect->right = rect->left + m_model.ColumnAt(subItem).width;
    if (code == LVIR_ICON || code == LVIR_LABEL) {
        int iconWidth = 0;
        if ((m_exStyle & LVS_EX_SUBITEMIMAGES) && m_images[LVSIL_SMALL] != nullptr &&
            m_model.GetItemImage(item, subItem) >= 0) {
            ImageList_GetIconSize(m_images[LVSIL_SMALL], &iconWidth, nullptr);
        }
        // Image and label share the cell without a gap. A sub-item without an image gets an empty
        // image part, and its label takes the whole cell.
        if (code == LVIR_ICON) {
            rect->right = std::min(rect->left + iconWidth, rect->right);
        } else {
            rect->left = std::min(rect->left + iconWidth, rect->right);
        }
    }
    return TRUE;
}

// Finds the row and column under a point and which part of the cell was hit. On a miss it returns
// -1 with iItem -1, and the flags tell on which side the point lies.
int ListViewControl::SubItemHitTest(LVHITTESTINFO* info) const {
    if (info == nullptr) {
        return -1;
    }
    info->iItem = -1;
    info->iSubItem = 0;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const POINT p = info->pt;
    // The header strip belongs to no item, so a point on it counts as nowhere, while one above the
    // client area is reported as above.
    if (p.y < m_model.HeaderHeight() || p.y < client.top) {
        info->flags = p.y < client.top ? LVHT_ABOVE : LVHT_NOWHERE;
        return -1;
    }
    if (p.y >= client.bottom) {
        info->flags = LVHT_BELOW;
        return -1;
    }
    const int item = m_model.HitTest(p.y);
    int left = 0;
    // The model's columns are in unscrolled coordinates, so the scroll offset is added back to the
    // point.
    const int column = m_model.ColumnAt(p.x + m_scrollX, &left);
    if (item < 0 || column < 0) {
        info->flags = p.x < client.left ? LVHT_TOLEFT : (p.x >= client.right ? LVHT_TORIGHT : LVHT_NOWHERE);
        return -1;
    }
    info->iItem = item;
    info->iSubItem = column;
    RECT icon{};
    GetSubItemRect(item, column, LVIR_ICON, &icon);
    RECT label{};
    GetSubItemRect(item, column, LVIR_LABEL, &label);
    if (p.x >= icon.left && p.x < icon.right) {
        info->flags = LVHT_ONITEMICON;
    } else if (column == 0 && p.x < icon.left) {
        info->flags = m_images[LVSIL_STATE] != nullptr ? LVHT_ONITEMSTATEICON : LVHT_ONITEMLABEL;
    } else {
        info->flags = LVHT_ONITEMLABEL;
    }
    return item;
}

// Like SubItemHitTest, but answers for the item as a whole. A null argument comes back as -1 from
// there, and both tests below check the item before they touch info.
int ListViewControl::HitTest(LVHITTESTINFO* info) const {
    const int item = SubItemHitTest(info);
    if (item >= 0 && info->iSubItem != 0 && (m_exStyle & LVS_EX_FULLROWSELECT) == 0) {
        // Without full-row selection only the first column belongs to the item.
        info->iItem = -1;
        info->flags = LVHT_NOWHERE;
        return -1;
    }
    if (item >= 0) {
        // A hit on any column is reported as sub-item 0, so callers that need the column use
        // SubItemHitTest.
        info->iSubItem = 0;
    }
    return item;
}

// Counts only rows that fit completely. A client height of 200 with a 20-pixel header and 17-pixel
// rows gives 180 / 17 = 10. A window lower than its header gives 0.
int ListViewControl::GetCountPerPage() const {
    return std::max((ClientHeight() - m_model.HeaderHeight()) / m_model.RowHeight(), 0);
}

// Scrolls by pixels, but vertically in whole rows. With 17-pixel rows a dy of 18 moves (18 + 16) /
// 17 = 2 rows and a dy of -1 moves one row back. Both positions are clamped, so callers may ask
// for more than there is.
BOOL ListViewControl::Scroll(int dx, int dy) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int maxX = std::max(m_model.TotalWidth() - (client.right - client.left), 0);
    m_scrollX = std::clamp(m_scrollX + dx, 0, maxX);
    // Vertical scrolling goes by whole rows, rounded away from zero as the control does.
    const int rows = dy == 0 ? 0
                             : (dy > 0 ? (dy + m_model.RowHeight() - 1) / m_model.RowHeight()
                                       : -((-dy + m_model.RowHeight() - 1) / m_model.RowHeight()));
    // The last top row leaves a full page in view: 100 items at 20 per page stop at row 80.
    const int lastTop = std::max(m_model.ItemCount() - GetCountPerPage(), 0);
    m_model.SetTopIndex(std::clamp(m_model.TopIndex() + rows, 0, lastTop));
    // The paint that follows also moves the header to the new offset, through LayOutHeader.
    Invalidate();
    UpdateScrollBars();
    return TRUE;
}

BOOL ListViewControl::RedrawItems(int first, int last) {
    // The range is cut to the rows in view, so a call for the whole list stays cheap. The extra
    // row covers one that shows only in part at the bottom.
    for (int i = std::max(first, m_model.TopIndex());
         i <= last && i < m_model.TopIndex() + GetCountPerPage() + 1; ++i) {
        InvalidateItem(i);
    }
    return TRUE;
}

int ListViewControl::SetHotItem(int item) {
    const int previous = m_model.HotItem();
    if (item != previous) {
        // An index outside the list means no hot item. The old and the new row are both repainted,
        // as the parent may draw them differently.
        m_model.SetHotItem(item >= 0 && item < m_model.ItemCount() ? item : -1);
        InvalidateItem(previous);
        InvalidateItem(item);
    }
    return previous;
}

// Look.

BOOL ListViewControl::SetBkColor(COLORREF color) {
    m_background = color;
    Invalidate();
    return TRUE;
}

BOOL ListViewControl::SetTextColor(COLORREF color) {
    m_text = color;
    Invalidate();
    return TRUE;
}

BOOL ListViewControl::SetTextBkColor(COLORREF color) {
    m_textBackground = color;
    Invalidate();
    return TRUE;
}

HIMAGELIST ListViewControl::SetImageList(HIMAGELIST list, int kind) {
    if (kind < 0 || kind > LVSIL_STATE) {
        return nullptr;
    }
    // The previous list is handed back and not destroyed, so it is up to the caller what happens
    // to it.
    const HIMAGELIST previous = m_images[kind];
    m_images[kind] = list;
    // New images may need higher rows.
    UpdateMetrics();
    Invalidate();
    return previous;
}

HIMAGELIST ListViewControl::GetImageList(int kind) const {
    return kind < 0 || kind > LVSIL_STATE ? nullptr : m_images[kind];
}

DWORD ListViewControl::SetExtendedStyle(DWORD mask, DWORD style) {
    const DWORD previous = m_exStyle;
    // A mask of 0 means that all bits are replaced. Otherwise bits outside the mask stay: 0x21
    // with mask 0x20 and style 0 becomes 0x01.
    const DWORD change = mask == 0 ? ~0u : mask;
    m_exStyle = (m_exStyle & ~change) | (style & change);
    Invalidate();
    return previous;
}

// Measures the bare text in the list's font. Margins and images are not included, so a column of
// this width would be too narrow for the text.
int ListViewControl::GetStringWidth(LPCSTR text) const {
    if (text == nullptr) {
        return 0;
    }
    const HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = ::SelectObject(dc, Font());
    SIZE size{};
    ::GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx;
}

// Painting.

void ListViewControl::ClipChildren(HDC dc) {
    // Takes the header's strip out of the drawing area, so that painting the list doesn't draw
    // over the header.
    if (m_header != nullptr && ::IsWindowVisible(m_header)) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        ::ExcludeClipRect(dc, client.left, client.top, client.right, m_model.HeaderHeight());
    }
}

void ListViewControl::PaintChildren() {
    // Paints the header at once if it has anything to repaint, rather than when its paint message
    // comes up in the queue.
    if (m_header != nullptr) {
        ::UpdateWindow(m_header);
    }
}

void ListViewControl::Paint(HDC dc, const RECT& dirty) {
    // The header may have a new font, or the list a new horizontal scroll.
    LayOutHeader();
    // Comes after the header's layout, because the number of rows per page depends on the header's
    // height.
    if (m_scrollBarsStale) {
        UpdateScrollBars();
    }
    // Read after the scroll bars are updated, since a bar that appears or disappears changes the
    // client area.
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const HGDIOBJ oldFont = ::SelectObject(dc, Font());
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = client;
    draw.clrText = m_text;
    draw.clrTextBk = m_textBackground;
    // The parent's answer steers the rest: it can take over the whole painting, ask to be called
    // for each row, or ask for a call at the end.
    const LRESULT listDraw = Notify(draw.nmcd.hdr, NM_CUSTOMDRAW);
    if ((listDraw & CDRF_SKIPDEFAULT) == 0) {
        const int height = client.bottom - client.top;
        for (const auto& row : m_model.LayOutVisibleRows(height)) {
            // Rows that don't overlap the dirty area are skipped. With 17-pixel rows, a row at 37
            // ends at 54 and isn't painted for a dirty area starting at 54.
            if (row.top + m_model.RowHeight() > dirty.top && row.top < dirty.bottom) {
                PaintRow(dc, row.index, row.top, client, listDraw);
            }
        }
    }
    if (listDraw & CDRF_NOTIFYPOSTPAINT) {
        draw.nmcd.dwDrawStage = CDDS_POSTPAINT;
        Notify(draw.nmcd.hdr, NM_CUSTOMDRAW);
    }
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
}

// Draws an image centred vertically in its cell and blended when highlighted. Clipping to the cell
// keeps an image that is wider than its column from covering the next one, and RestoreDC removes
// that clip again.
void ListViewControl::DrawItemImage(HDC dc, HIMAGELIST list, int image, int x, const RECT& cell,
                                    bool highlight) const {
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    const int y = cell.top + (cell.bottom - cell.top - cy) / 2;
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
    ImageList_Draw(list, image, dc, x, y, ILD_TRANSPARENT | (highlight ? ILD_BLEND50 : 0));
    ::RestoreDC(dc, saved);
}

// Paints one row. An owner-drawn list leaves it all to the parent. Otherwise the cells are painted
// one by one in display order, with a custom-draw call before and after the row and each cell if
// the parent asked for them.
void ListViewControl::PaintRow(HDC dc, int item, int top, const RECT& client, LRESULT listDraw) {
    const ListViewModel::Row& row = m_model.RowAt(item);
    const bool focused = ::GetFocus() == m_hWnd;
    const bool selected = row.selected || (row.state & LVIS_DROPHILITED);
    // A selection normally shows only while the list has the focus. LVS_SHOWSELALWAYS keeps it
    // visible, and a drop target is shown regardless, because the focus may be elsewhere during a
    // drag.
    const bool highlight =
        selected && (focused || (Style() & LVS_SHOWSELALWAYS) || (row.state & LVIS_DROPHILITED));
    const bool fullRow = (m_exStyle & LVS_EX_FULLROWSELECT) != 0;
    RECT bounds{};
    GetItemRect(item, &bounds, LVIR_BOUNDS);
    bounds.top = top;
    bounds.bottom = top + m_model.RowHeight();

    if (Style() & LVS_OWNERDRAWFIXED) {
        DRAWITEMSTRUCT drawItem{};
        drawItem.CtlType = ODT_LISTVIEW;
        drawItem.CtlID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
        drawItem.itemID = static_cast<UINT>(item);
        drawItem.itemAction = ODA_DRAWENTIRE;
        // Reports the real selection; a drop target that isn't selected doesn't count here.
        drawItem.itemState =
            (row.selected ? ODS_SELECTED : 0) | (m_model.FocusItem() == item && focused ? ODS_FOCUS : 0);
        drawItem.hwndItem = m_hWnd;
        drawItem.hDC = dc;
        drawItem.rcItem = bounds;
        drawItem.itemData = static_cast<ULONG_PTR>(row.data);
        const HWND parent = ::GetParent(m_hWnd);
        if (parent != nullptr) {
            ::SendMessage(parent, WM_DRAWITEM, drawItem.CtlID, reinterpret_cast<LPARAM>(&drawItem));
        }
        // The parent has painted the row, so neither custom drawing nor the cells below apply.
        return;
    }

    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = bounds;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
    draw.nmcd.uItemState = (row.selected ? CDIS_SELECTED : 0) |
                           (m_model.FocusItem() == item && focused ? CDIS_FOCUS : 0) |
                           (m_model.HotItem() == item ? CDIS_HOT : 0);
    draw.nmcd.lItemlParam = row.data;
    draw.clrText = m_text;
    draw.clrTextBk = m_textBackground;
    LRESULT itemDraw = CDRF_DODEFAULT;
    if (listDraw & CDRF_NOTIFYITEMDRAW) {
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        itemDraw = Notify(draw.nmcd.hdr, NM_CUSTOMDRAW);
        if (itemDraw & CDRF_SKIPDEFAULT) {
            return;
        }
    }
    // Read after the notification, so colours the parent put into the structure take effect for
    // the row.
    const COLORREF itemText = draw.clrText;
    const COLORREF itemBack = draw.clrTextBk;
    // Without the focus the selection is shown in the colours of a button face.
    const COLORREF highlightBack = ::GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    const COLORREF highlightText = ::GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    for (const int column : m_model.ColumnOrder()) {
        RECT cell{};
        GetSubItemRect(item, column, LVIR_BOUNDS, &cell);
        // The rectangle returned for column 0 spans the whole row, so its edges are replaced by
        // those of the column.
        if (column == 0) {
            cell.left = -m_scrollX + m_model.ColumnLeft(0);
            cell.right = cell.left + m_model.ColumnAt(0).width;
        }
        cell.top = bounds.top;
        cell.bottom = bounds.bottom;
        // Columns scrolled out of view are skipped before the parent is asked about them.
        if (cell.right <= client.left || cell.left >= client.right) {
            continue;
        }
        // Each cell starts from the row's colours, so what the parent changes for one cell doesn't
        // spill into the next.
        draw.clrText = itemText;
        draw.clrTextBk = itemBack;
        LRESULT cellDraw = CDRF_DODEFAULT;
        if (itemDraw & CDRF_NOTIFYSUBITEMDRAW) {
            draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
            draw.nmcd.rc = cell;
            draw.iSubItem = column;
            cellDraw = Notify(draw.nmcd.hdr, NM_CUSTOMDRAW);
            if (cellDraw & CDRF_SKIPDEFAULT) {
                continue;
            }
        }
        // Without full-row selection only the first column is highlighted.
        const bool cellHighlight = highlight && (fullRow || column == 0);
        RECT label{};
        GetSubItemRect(item, column, LVIR_LABEL, &label);
        label.top = cell.top;
        label.bottom = cell.bottom;
        if (column == 0) {
            // The state image, then the item's image, then the label.
            if (m_images[LVSIL_STATE] != nullptr && (row.state & LVIS_STATEIMAGEMASK) != 0) {
                // The state bits hold the image number counted from 1, with 0 for none. A state of
                // 0x2000 gives 2 after the shift, which is image 1 in the list.
                DrawItemImage(dc, m_images[LVSIL_STATE],
                              static_cast<int>((row.state & LVIS_STATEIMAGEMASK) >> 12) - 1, cell.left, cell,
                              false);
            }
            RECT icon{};
            GetItemRect(item, &icon, LVIR_ICON);
            if (m_images[LVSIL_SMALL] != nullptr && row.image >= 0) {
                DrawItemImage(dc, m_images[LVSIL_SMALL], row.image, icon.left, cell, cellHighlight);
            }
        } else if ((m_exStyle & LVS_EX_SUBITEMIMAGES) && m_images[LVSIL_SMALL] != nullptr) {
            const int image = m_model.GetItemImage(item, column);
            if (image >= 0) {
                DrawItemImage(dc, m_images[LVSIL_SMALL], image, cell.left, cell, cellHighlight);
            }
        }
        RECT fill = fullRow || column != 0 ? label : label;
        // The highlight takes precedence over the parent's colours. Otherwise the label is filled
        // only if its background differs from the list's, and CLR_NONE asks for no fill.
        if (cellHighlight) {
            FillSolid(dc, fill, highlightBack);
        } else if (draw.clrTextBk != CLR_NONE && draw.clrTextBk != m_background) {
            FillSolid(dc, fill, draw.clrTextBk);
        }
        ::SetTextColor(dc, cellHighlight ? highlightText : draw.clrText);
        const std::string text = m_model.GetItemText(item, column);
        RECT textRect = label;
        // The same margins as in ContentWidth. In its example the column is 90 wide and the label
        // starts at 32, so the text runs from 34 to 84, exactly the 50 pixels it needs.
        textRect.left += column == 0 ? 2 : kTextPadding;
        textRect.right -= kTextPadding;
        ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                   AlignmentOf(m_model.ColumnAt(column).format) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                       DT_END_ELLIPSIS);
        // Drawn after the fill and the text, which would otherwise cover parts of the line.
        if (m_exStyle & LVS_EX_GRIDLINES) {
            RECT grid = cell;
            ::FrameRect(dc, &grid, ::GetSysColorBrush(COLOR_BTNFACE));
        }
        if (cellDraw & CDRF_NOTIFYPOSTPAINT) {
            draw.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT | CDDS_SUBITEM;
            Notify(draw.nmcd.hdr, NM_CUSTOMDRAW);
        }
    }
    // The focus frame surrounds the whole row with full-row selection, otherwise the image and
    // label of column 0.
    if (m_model.FocusItem() == item && focused) {
        RECT focus{};
        GetItemRect(item, &focus, LVIR_SELECTBOUNDS);
        focus.top = bounds.top;
        focus.bottom = bounds.bottom;
        ::DrawFocusRect(dc, &focus);
    }
    if (itemDraw & CDRF_NOTIFYPOSTPAINT) {
        draw.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
        // The cells may have overwritten the rectangle and the sub-item in this structure, so both
        // are set back to describe the row.
        draw.nmcd.rc = bounds;
        draw.iSubItem = 0;
        Notify(draw.nmcd.hdr, NM_CUSTOMDRAW);
    }
}

// Input.

void ListViewControl::SelectOnly(int item) {
    // Clears the other selected items before selecting the new one. With -1 it clears the
    // selection and leaves the focus where it is.
    for (int i = m_model.NextSelected(-1); i >= 0; i = m_model.NextSelected(i)) {
        if (i != item) {
            ChangeState(i, 0, LVIS_SELECTED);
        }
    }
    if (item >= 0) {
        ChangeState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

// Applies a click with the usual keys. A plain click selects one item, Ctrl toggles one, Shift
// selects the range from the anchor, and a click beside the items clears the selection unless Ctrl
// is held. Single-selection lists ignore both keys.
void ListViewControl::ClickItem(int item, UINT keys) {
    const bool multiple = (Style() & LVS_SINGLESEL) == 0;
    if (item < 0) {
        if (!(multiple && (keys & MK_CONTROL))) {
            SelectOnly(-1);
        }
        return;
    }
    // The anchor stays in place, so further Shift-clicks pivot on it: with anchor 2, a click on 5
    // selects 2 to 5 and a following click on 0 selects 0 to 2. Shift is tested before Ctrl and
    // wins when both are held.
    if (multiple && (keys & MK_SHIFT) && m_anchor >= 0) {
        const int low = std::min(m_anchor, item);
        const int high = std::max(m_anchor, item);
        for (int i = m_model.NextSelected(-1); i >= 0; i = m_model.NextSelected(i)) {
            if (i < low || i > high) {
                ChangeState(i, 0, LVIS_SELECTED);
            }
        }
        for (int i = low; i <= high; ++i) {
            ChangeState(i, LVIS_SELECTED, LVIS_SELECTED);
        }
        ChangeState(item, LVIS_FOCUSED, LVIS_FOCUSED);
        return;
    }
    if (multiple && (keys & MK_CONTROL)) {
        ChangeState(item, (m_model.IsSelected(item) ? 0 : LVIS_SELECTED) | LVIS_FOCUSED,
                    LVIS_SELECTED | LVIS_FOCUSED);
    } else {
        SelectOnly(item);
    }
    m_anchor = item;
}

void ListViewControl::MoveFocus(int item) {
    if (m_model.ItemCount() == 0) {
        return;
    }
    // Keys may aim past either end; the clamp turns that into the first or last item. The empty
    // list has returned by now, as the clamp would have no valid range.
    item = std::clamp(item, 0, m_model.ItemCount() - 1);
    SelectOnly(item);
    m_anchor = item;
    EnsureVisible(item, FALSE);
}

void ListViewControl::OnButtonDown(UINT message, WPARAM keys, POINT point) {
    ::SetFocus(m_hWnd);
    // A press on the header strip is the header's business. It returns before the press is
    // recorded, so it doesn't start a click on the list.
    if (HasHeader() && point.y >= 0 && point.y < m_model.HeaderHeight()) {
        ToHeader(message, keys, point);
        return;
    }
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int item = HitTest(&hit);
    if (message == WM_RBUTTONDOWN) {
        // A right press selects the item unless it is part of the selection already.
        if (item >= 0 && !m_model.IsSelected(item)) {
            SelectOnly(item);
            m_anchor = item;
        } else if (item >= 0) {
            ChangeState(item, LVIS_FOCUSED, LVIS_FOCUSED);
        }
    } else {
        ClickItem(item, static_cast<UINT>(keys));
    }
    // The second press of a double click is recorded as a plain one, so that its release passes
    // the check in OnButtonUp and also reports a click.
    m_pressed = message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message;
    m_pressedItem = item;
    ::SetCapture(m_hWnd);
    if (message == WM_LBUTTONDBLCLK) {
        NotifyActivate(NM_DBLCLK, item, hit.iSubItem, point);
        // NM_DBLCLK is also sent for a double click beside the items, with -1, but only an item
        // can be activated.
        if (item >= 0) {
            NotifyActivate(LVN_ITEMACTIVATE, item, hit.iSubItem, point);
        }
    }
}

void ListViewControl::OnButtonUp(UINT message, POINT point) {
    // While the header holds the capture, for example during a divider drag, the release belongs
    // to it.
    if (m_header != nullptr && ::GetCapture() == m_header) {
        ToHeader(message, 0, point);
        return;
    }
    // Copied before the capture is released, because WM_CAPTURECHANGED sets m_pressed to 0 as
    // well.
    const UINT pressed = m_pressed;
    m_pressed = 0;
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    // A release counts only if the same button was pressed on the list; otherwise the press
    // happened elsewhere or lost the capture.
    if ((message == WM_LBUTTONUP && pressed != WM_LBUTTONDOWN) ||
        (message == WM_RBUTTONUP && pressed != WM_RBUTTONDOWN)) {
        return;
    }
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int item = HitTest(&hit);
    if (message == WM_LBUTTONUP) {
        NotifyActivate(NM_CLICK, item, hit.iSubItem, point);
        return;
    }
    // Built here and not by NotifyActivate, because the answer is needed: unless the parent
    // returns non-zero, the right click goes on to WM_CONTEXTMENU, which takes screen coordinates.
    NMITEMACTIVATE info{};
    info.iItem = item;
    info.iSubItem = hit.iSubItem;
    info.ptAction = point;
    info.uKeyFlags = KeyFlags();
    if (Notify(info.hdr, NM_RCLICK) == 0) {
        POINT screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        ::SendMessage(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd),
                      MAKELPARAM(screen.x, screen.y));
    }
}

void ListViewControl::OnMouseMove(WPARAM keys, POINT point) {
    if (m_header != nullptr && ::GetCapture() == m_header) {
        ToHeader(WM_MOUSEMOVE, keys, point);
        return;
    }
    // The hot item is tracked only if one of these styles needs it, so other lists do no hit test
    // on a mouse move.
    if (m_exStyle &
        (LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE | LVS_EX_UNDERLINEHOT)) {
        LVHITTESTINFO hit{};
        hit.pt = point;
        const int item = SubItemHitTest(&hit);
        if (item != m_model.HotItem()) {
            NMLISTVIEW info{};
            info.iItem = item;
            info.iSubItem = hit.iSubItem;
            info.ptAction = point;
            // The parent can answer non-zero to keep the hot item as it is, or change iItem in the
            // structure to pick another one.
            if (Notify(info.hdr, LVN_HOTTRACK) == 0) {
                SetHotItem(info.iItem);
            }
        }
        // A leave request is good for one WM_MOUSELEAVE, so it is made again after each. If the
        // request fails, the flag stays false and the next move tries again.
        if (!m_trackingLeave) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            m_trackingLeave = ::TrackMouseEvent(&track) != FALSE;
        }
    }
}

void ListViewControl::OnKeyDown(WPARAM key) {
    NMLVKEYDOWN info{};
    info.wVKey = static_cast<WORD>(key);
    Notify(info.hdr, LVN_KEYDOWN);
    // Read after the notification, since the parent may have moved the focus while handling the
    // key.
    const int focus = m_model.FocusItem();
    // A page is one row less than fits, so a row of the old view stays visible: with 10 rows, Page
    // Down moves from item 3 to 12. It is at least 1, so the key still moves in a very low window.
    const int page = std::max(GetCountPerPage() - 1, 1);
    switch (key) {
    case VK_UP:
        MoveFocus(focus < 0 ? 0 : focus - 1);
        break;
    case VK_DOWN:
        MoveFocus(focus < 0 ? 0 : focus + 1);
        break;
    case VK_PRIOR:
        MoveFocus(focus - page);
        break;
    case VK_NEXT:
        MoveFocus(focus + page);
        break;
    case VK_HOME:
        MoveFocus(0);
        break;
    case VK_END:
        MoveFocus(m_model.ItemCount() - 1);
        break;
    case VK_RETURN: {
        NMHDR header{};
        Notify(header, NM_RETURN);
        break;
    }
    default:
        break;
    }
}

void ListViewControl::OnScroll(int bar, int code, int thumb) {
    if (bar == SB_HORZ) {
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
            // The thumb gives an absolute position, while Scroll takes a distance.
            Scroll(thumb - m_scrollX, 0);
            return;
        }
        // Horizontal steps are fixed, 10 pixels for a line and 100 for a page. Any other code
        // scrolls by nothing.
        const int step = code == SB_LINELEFT    ? -10
                         : code == SB_LINERIGHT ? 10
                         : code == SB_PAGELEFT  ? -100
                         : code == SB_PAGERIGHT ? 100
                                                : 0;
        Scroll(step, 0);
        return;
    }
    const int top = m_model.TopIndex();
    const int page = std::max(GetCountPerPage(), 1);
    const int count = m_model.ItemCount();
    if (const auto target = platform::user::ScrollRequestTarget(code, top, page, count, thumb)) {
        // The target is a row, so the distance is turned into pixels, and being a multiple of the
        // row height it comes out of Scroll's rounding exactly: from row 5 to 8 with 17-pixel rows
        // is 51, which is 3 rows.
        Scroll(0, (*target - top) * m_model.RowHeight());
    }
}

LRESULT ListViewControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Messages handled by the shared control code never reach the switch, so a case added below
    // has no effect for one of those.
    if (HandleCommonMessage(message, wParam, lParam, &result)) {
        return result;
    }
    switch (message) {
    case WM_CREATE:
        CreateHeader();
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Only the list's own header is served. The null test matters while the header is being
        // created, when m_header isn't set yet.
        if (header != nullptr && header->hwndFrom == m_header && m_header != nullptr) {
            return OnHeaderNotify(header);
        }
        return 0;
    }
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(m_header);
    case WM_SIZE:
        LayOutHeader();
        // A taller window shows more rows, so the top row may have to move back to avoid a gap at
        // the end. With 100 items, growing from 20 to 30 rows moves a top row of 80 to 70.
        m_model.SetTopIndex(
            std::min(m_model.TopIndex(), std::max(m_model.ItemCount() - GetCountPerPage(), 0)));
        Invalidate();
        UpdateScrollBars();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        OnButtonDown(message, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnButtonUp(message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gets the capture. If that is another one, the press is
        // forgotten and its release won't count as a click.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) {
            m_pressed = 0;
        }
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSELEAVE:
        // The leave request is used up, and the next mouse move makes a new one.
        m_trackingLeave = false;
        SetHotItem(-1);
        return 0;
    case WM_MOUSEWHEEL: {
        // The distance is signed and positive when the wheel turns away from the user, which
        // scrolls up; hence the minus below. A delta of -240 is -2 notches and moves 6 rows down.
        const int notches = static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA;
        Scroll(0, -notches * kWheelRows * m_model.RowHeight());
        return 0;
    }
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam),
                 static_cast<SHORT>(HIWORD(wParam)));
        return 0;
    case LVM_GETBKCOLOR:
        return static_cast<LRESULT>(GetBkColor());
    case LVM_SETBKCOLOR:
        return SetBkColor(static_cast<COLORREF>(lParam));
    case LVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(GetTextColor());
    case LVM_SETTEXTCOLOR:
        return SetTextColor(static_cast<COLORREF>(lParam));
    case LVM_GETTEXTBKCOLOR:
        return static_cast<LRESULT>(GetTextBkColor());
    case LVM_SETTEXTBKCOLOR:
        return SetTextBkColor(static_cast<COLORREF>(lParam));
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(GetImageList(static_cast<int>(wParam)));
    case LVM_SETIMAGELIST:
        return reinterpret_cast<LRESULT>(
            SetImageList(reinterpret_cast<HIMAGELIST>(lParam), static_cast<int>(wParam)));
    case LVM_GETITEMCOUNT:
        return GetItemCount();
    case LVM_DELETEITEM:
        return DeleteItem(static_cast<int>(wParam));
    case LVM_DELETEALLITEMS:
        return DeleteAllItems();
    case LVM_GETNEXTITEM:
        return GetNextItem(static_cast<int>(wParam),
                           static_cast<int>(LOWORD(static_cast<DWORD_PTR>(lParam))));
    case LVM_ENSUREVISIBLE:
        return EnsureVisible(static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case LVM_SCROLL:
        return Scroll(static_cast<int>(wParam), static_cast<int>(lParam));
    case LVM_REDRAWITEMS:
        return RedrawItems(static_cast<int>(wParam), static_cast<int>(lParam));
    case LVM_GETCOLUMNWIDTH:
        return GetColumnWidth(static_cast<int>(wParam));
    case LVM_SETCOLUMNWIDTH:
        // The width is the low word read as a signed value, so that 0xFFFF arrives as -1, the
        // marker for automatic sizing.
        return SetColumnWidth(static_cast<int>(wParam),
                              static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))));
    case LVM_GETTOPINDEX:
        return GetTopIndex();
    case LVM_GETCOUNTPERPAGE:
        return GetCountPerPage();
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        // The item comes from wParam and not from the structure; -1 there addresses the whole
        // list.
        return item == nullptr ? FALSE : SetItemState(static_cast<int>(wParam), item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE:
        return static_cast<LRESULT>(GetItemState(static_cast<int>(wParam), static_cast<UINT>(lParam)));
    case LVM_GETSELECTEDCOUNT:
        return GetSelectedCount();
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(SetExtendedStyle(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam)));
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(GetExtendedStyle());
    case LVM_SETHOTITEM:
        return SetHotItem(static_cast<int>(wParam));
    case LVM_GETHOTITEM:
        return GetHotItem();
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

// Gives code that has only the window handle access to the control's methods. InsertItem and
// InsertColumn, for instance, have no case in the switch above.
ListViewControl* ListViewOf(HWND hWnd) {
    return FindControlStateOfClass<ListViewControl>(hWnd, WC_LISTVIEW);
}

LRESULT ListViewWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<ListViewControl>(hWnd, message, wParam, lParam);
}

} // namespace platform
