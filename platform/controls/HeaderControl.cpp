/*
 * Keeps a list of column items and shows them as a strip, in a display order held apart from the
 * item indexes. WindowProc dispatches the messages: the HDM_ ones read or edit the items, the
 * mouse ones run a press or a divider drag. Painting and hit testing both place items by walking
 * the same order and summing widths. A press or a drag takes the capture on button down and
 * finishes through EndTracking, whether by button up, refusal, deletion or loss of the capture.
 * The parent is told through Notify, and its reply can stop some of the actions.
 */
#include "platform/controls/HeaderControl.h"

#include "platform/base/Gbk.h"
#include "platform/controls/ControlPaint.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/HeaderTypes.h"
#include "platform/controls/ImageListApi.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

namespace {

// Pixels kept free at the left and right of an item's content.
constexpr int kTextPadding = 6;
// How far from a divider the pointer still grabs it: a divider at x = 100 answers to x from 96 to
// 103.
constexpr int kDividerGrip = 4;

// Only the two justify bits count; a value that is neither right nor center, 3 included, falls
// back to left.
UINT AlignmentOf(int format) {
    switch (format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT:
        return DT_RIGHT;
    case HDF_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

// The state of one header window. An item's index is its place in m_items and says nothing about
// where it is shown; the place on screen comes from m_order.
class Header {
public:
    explicit Header(HWND hWnd) : m_hWnd(hWnd) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The defaults are those Insert gives to fields the caller's mask leaves out; image -1 means
    // no image.
    struct Item {
        std::string text;
        int width = 0;
        int format = HDF_LEFT | HDF_STRING;
        LPARAM data = 0;
        int image = -1;
    };

    DWORD Style() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    HFONT Font() const { return ControlFont(m_font); }
    // The height Layout proposes to the parent; painting and ItemRect use the client area's actual
    // height instead.
    int Height() const { return FontHeight(m_hWnd, Font()) + 8; }
    bool ItemRect(int index, RECT* rect) const;
    int HitTest(HDHITTESTINFO* info) const;
    // Sends an HDN_ notification and returns the parent's reply, which Set, OnButtonDown and
    // OnMouseMove read as a refusal when it is not zero. The parent gets a pointer to the caller's
    // HDITEM, a local variable here, so it is good only during the call.
    LRESULT Notify(UINT code, int index, HDITEM* item = nullptr, int button = 0) const;
    int Insert(int index, const HDITEM& item);
    bool Delete(int index);
    bool Get(int index, HDITEM* item) const;
    // Changes an item as HDM_SETITEM and the user do: HDN_ITEMCHANGING (which may refuse), the
    // change, HDN_ITEMCHANGED.
    bool Set(int index, const HDITEM& item);
    bool SetOrder(int count, const int* order);
    void Layout(HDLAYOUT* layout) const;
    void OnButtonDown(UINT message, POINT p);
    void OnMouseMove(POINT p);
    void OnButtonUp(POINT p);
    void EndTracking(bool notify);
    void Paint();
    void PaintItem(HDC dc, int index, const RECT& rect, bool pressed);

    HWND m_hWnd;
    // m_order must stay a permutation of 0 to Count() - 1, since its values index m_items
    // unchecked. Whatever adds, removes or moves an item has to update both vectors together.
    std::vector<Item> m_items;
    std::vector<int> m_order; // the items from left to right
    HFONT m_font = nullptr;
    HIMAGELIST m_images = nullptr;
    int m_pressed = -1;  // the item held down as a button
    int m_tracking = -1; // the item whose divider is dragged
    // The pointer's x and the item's width when the drag began. Each move computes the width from
    // these two and not from the previous move, so the divider stays under the pointer even after
    // the width was held at 0.
    int m_trackStartX = 0;
    int m_trackStartWidth = 0;
};

// Adds up the widths of the items shown before this one. With widths 50, 30, 20 and the order 2,
// 0, 1, item 0 spans x = 20 to 70. Fails on a bad index or a null rect.
bool Header::ItemRect(int index, RECT* rect) const {
    if (!Valid(index) || rect == nullptr) {
        return false;
    }
    int x = 0;
    for (const int i : m_order) {
        const int width = m_items[static_cast<std::size_t>(i)].width;
        if (i == index) {
            RECT client{};
            ::GetClientRect(m_hWnd, &client);
            *rect = {x, 0, x + width, client.bottom};
            return true;
        }
        x += width;
    }
    return false;
}

// Fills in the flags and the item, and returns the item's index or -1. Dividers are tried before
// item bodies, because the grip zone overlaps the bodies on both sides and would otherwise never
// be reached there. A divider also returns its item's index, so callers must look at the flags to
// tell the two apart.
int Header::HitTest(HDHITTESTINFO* info) const {
    info->flags = HHT_NOWHERE;
    info->iItem = -1;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (info->pt.x < 0) {
        info->flags = HHT_TOLEFT;
        return -1;
    }
    if (info->pt.x >= client.right) {
        info->flags = HHT_TORIGHT;
        return -1;
    }
    // A divider is the right edge of an item, give or take a few pixels; the last one wins, so
    // that a zero-width item can be widened again.
    int x = 0;
    // No break on a hit: with widths 50 and 0 both dividers lie at x = 50, and the later item, the
    // one of zero width, is the one found.
    for (const int i : m_order) {
        x += m_items[static_cast<std::size_t>(i)].width;
        if (info->pt.x >= x - kDividerGrip && info->pt.x < x + kDividerGrip) {
            info->flags = HHT_ONDIVIDER;
            info->iItem = i;
        }
    }
    if (info->flags == HHT_ONDIVIDER) {
        return info->iItem;
    }
    for (const int i : m_order) {
        RECT rect{};
        ItemRect(i, &rect);
        if (::PtInRect(&rect, info->pt)) {
            info->flags = HHT_ONHEADER;
            info->iItem = i;
            return i;
        }
    }
    return -1;
}

LRESULT Header::Notify(UINT code, int index, HDITEM* item, int button) const {
    NMHEADER info{};
    info.iItem = index;
    info.iButton = button;
    info.pitem = item;
    return NotifyParent(m_hWnd, info.hdr, code);
}

// Adds an item and returns its index, or -1 for a negative index. An index past the end appends.
int Header::Insert(int index, const HDITEM& item) {
    if (index < 0) {
        return -1;
    }
    const int at = std::min(index, Count());
    Item entry;
    if ((item.mask & HDI_TEXT) && item.pszText != nullptr) {
        entry.text = item.pszText;
    }
    entry.width = (item.mask & HDI_WIDTH) ? std::max(item.cxy, 0) : 0;
    entry.format = (item.mask & HDI_FORMAT) ? item.fmt : HDF_LEFT | HDF_STRING;
    entry.data = (item.mask & HDI_LPARAM) ? item.lParam : 0;
    entry.image = (item.mask & HDI_IMAGE) ? item.iImage : -1;
    m_items.insert(m_items.begin() + at, entry);
    // Items at or after the new index moved up by one in m_items, so the order must name them by
    // their new numbers before the new one goes in. Inserting at 1 into the order 1, 0 first gives
    // 2, 0 and then, without HDI_ORDER, 2, 0, 1.
    for (int& i : m_order) {
        i += i >= at ? 1 : 0;
    }
    // Count() already includes the new item while m_order does not yet, so Count() - 1 is the end
    // of m_order and the largest position allowed.
    const int position = (item.mask & HDI_ORDER) ? std::clamp(item.iOrder, 0, Count() - 1) : Count() - 1;
    m_order.insert(m_order.begin() + position, at);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return at;
}

bool Header::Delete(int index) {
    if (!Valid(index)) {
        return false;
    }
    m_items.erase(m_items.begin() + index);
    m_order.erase(std::find(m_order.begin(), m_order.end(), index));
    // Closes the gap in the numbering: deleting item 0 from the order 2, 0, 1 leaves 2, 1, which
    // becomes 1, 0.
    for (int& i : m_order) {
        i -= i > index ? 1 : 0;
    }
    // The pressed or tracked index may now name another item or none, so the press or drag is
    // dropped without HDN_ENDTRACK.
    EndTracking(false);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

// Fills only the fields the caller's mask asks for. Text goes into the caller's own buffer, and is
// skipped when the buffer is null or its size is not positive.
bool Header::Get(int index, HDITEM* item) const {
    if (!Valid(index) || item == nullptr) {
        return false;
    }
    const Item& entry = m_items[static_cast<std::size_t>(index)];
    if (item->mask & HDI_WIDTH) {
        item->cxy = entry.width;
    }
    if ((item->mask & HDI_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
        CopyGbk(item->pszText, static_cast<std::size_t>(item->cchTextMax), entry.text);
    }
    if (item->mask & HDI_FORMAT) {
        item->fmt = entry.format;
    }
    if (item->mask & HDI_LPARAM) {
        item->lParam = entry.data;
    }
    if (item->mask & HDI_IMAGE) {
        item->iImage = entry.image;
    }
    if (item->mask & HDI_ORDER) {
        // The inverse of HDM_ORDERTOINDEX: the position at which m_order holds this index.
        item->iOrder = static_cast<int>(std::find(m_order.begin(), m_order.end(), index) - m_order.begin());
    }
    return true;
}

bool Header::Set(int index, const HDITEM& item) {
    if (!Valid(index)) {
        return false;
    }
    // The notifications carry a writable HDITEM, so the caller's const one is copied for them.
    HDITEM change = item;
    if (Notify(HDN_ITEMCHANGING, index, &change) != 0) {
        return false;
    }
    Item& entry = m_items[static_cast<std::size_t>(index)];
    if (item.mask & HDI_WIDTH) {
        entry.width = std::max(item.cxy, 0);
    }
    if ((item.mask & HDI_TEXT) && item.pszText != nullptr) {
        entry.text = item.pszText;
    }
    if (item.mask & HDI_FORMAT) {
        entry.format = item.fmt;
    }
    if (item.mask & HDI_LPARAM) {
        entry.data = item.lParam;
    }
    if (item.mask & HDI_IMAGE) {
        entry.image = item.iImage;
    }
    if (item.mask & HDI_ORDER) {
        // Takes the index out and puts it back at its new position. With the index out, the order
        // is one shorter than Count(), so a position of Count() - 1 puts the item last.
        std::vector<int> order = m_order;
        order.erase(std::find(order.begin(), order.end(), index));
        order.insert(order.begin() + std::clamp(item.iOrder, 0, Count() - 1), index);
        m_order = order;
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    Notify(HDN_ITEMCHANGED, index, &change);
    return true;
}

// Accepts the new order only if it is a permutation of all the indexes. Sorted, it must read 0, 1,
// 2 and so on: 2, 0, 1 passes, while 0, 0, 2 fails at the second place. The check keeps m_order
// fit for indexing m_items.
bool Header::SetOrder(int count, const int* order) {
    if (order == nullptr || count != Count()) {
        return false;
    }
    std::vector<int> next(order, order + count);
    std::vector<int> sorted = next;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < count; ++i) {
        if (sorted[static_cast<std::size_t>(i)] != i) {
            return false; // not each item once
        }
    }
    m_order = next;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

// Cuts the header's strip off the top of the caller's rectangle. With a height of 20 and an area
// from 0 to 300, the header gets 0 to 20 and the area becomes 20 to 300. A hidden header takes no
// height and leaves the area as it was.
void Header::Layout(HDLAYOUT* layout) const {
    if (layout == nullptr || layout->prc == nullptr) {
        return;
    }
    RECT& area = *layout->prc;
    const int height = (Style() & HDS_HIDDEN) != 0 ? 0 : Height();
    if (layout->pwpos != nullptr) {
        *layout->pwpos = {m_hWnd, nullptr, area.left, area.top, area.right - area.left, height, 0};
    }
    area.top += height;
}

// Starts a divider drag or a button press. Dividers work with any style, while pressing an item
// needs HDS_BUTTONS. A double click only notifies and starts neither.
void Header::OnButtonDown(UINT message, POINT p) {
    HDHITTESTINFO hit{p, 0, -1};
    const int index = HitTest(&hit);
    if (hit.flags == HHT_ONDIVIDER) {
        if (message == WM_LBUTTONDBLCLK) {
            Notify(HDN_DIVIDERDBLCLICK, index);
            return;
        }
        HDITEM item{};
        item.mask = HDI_WIDTH;
        item.cxy = m_items[static_cast<std::size_t>(index)].width;
        if (Notify(HDN_BEGINTRACK, index, &item) != 0) {
            return; // the parent keeps the width
        }
        m_tracking = index;
        m_trackStartX = p.x;
        // Read back from the HDITEM the parent was shown, so a width it wrote there is where the
        // drag starts.
        m_trackStartWidth = item.cxy;
        ::SetCapture(m_hWnd);
        return;
    }
    if (index < 0 || (Style() & HDS_BUTTONS) == 0) {
        return;
    }
    if (message == WM_LBUTTONDBLCLK) {
        Notify(HDN_ITEMDBLCLICK, index);
        return;
    }
    m_pressed = index;
    ::SetCapture(m_hWnd);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void Header::OnMouseMove(POINT p) {
    if (m_tracking < 0) {
        return;
    }
    HDITEM item{};
    item.mask = HDI_WIDTH;
    // A drag begun at x = 200 on a width of 100 gives 130 at x = 230; at x = 80 it would give -20,
    // which is held at 0.
    item.cxy = std::max(m_trackStartWidth + p.x - m_trackStartX, 0);
    // The parent hears of the width before it is applied. A refusal ends the drag and leaves the
    // item at the width last set.
    if (Notify(HDN_TRACK, m_tracking, &item) != 0) {
        EndTracking(true);
        return;
    }
    // The columns follow the pointer at once.
    Set(m_tracking, item);
}

// Ends a press or a drag, and does no harm when neither is under way. With `notify`, a drag also
// reports its final width in HDN_ENDTRACK; a press never does, since its tracking index is -1.
void Header::EndTracking(bool notify) {
    // The state is cleared before the capture is released, so a WM_CAPTURECHANGED caused by the
    // release finds nothing under way and does not end the drag a second time.
    const int tracking = m_tracking;
    m_tracking = -1;
    m_pressed = -1;
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    if (notify && Valid(tracking)) {
        HDITEM item{};
        item.mask = HDI_WIDTH;
        item.cxy = m_items[static_cast<std::size_t>(tracking)].width;
        Notify(HDN_ENDTRACK, tracking, &item);
    }
}

void Header::OnButtonUp(POINT p) {
    // Saved first, because EndTracking clears m_pressed.
    const int pressed = m_pressed;
    if (m_tracking >= 0) {
        EndTracking(true);
        return;
    }
    EndTracking(false);
    if (pressed < 0) {
        return;
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    HDHITTESTINFO hit{p, 0, -1};
    // A click counts only when the button comes up on the body of the item it went down on;
    // sliding off to another item or onto a divider cancels it.
    if (HitTest(&hit) == pressed && hit.flags == HHT_ONHEADER) {
        Notify(HDN_ITEMCLICK, pressed);
    }
}

void Header::PaintItem(HDC dc, int index, const RECT& rect, bool pressed) {
    const Item& item = m_items[static_cast<std::size_t>(index)];
    // The parent draws such an item entirely, background and edge included, and gets the item's
    // lParam value as itemData.
    if (item.format & HDF_OWNERDRAW) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_HEADER;
        draw.CtlID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
        draw.itemID = static_cast<UINT>(index);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = pressed ? ODS_SELECTED : 0;
        draw.hwndItem = m_hWnd;
        draw.hDC = dc;
        draw.rcItem = rect;
        draw.itemData = static_cast<ULONG_PTR>(item.data);
        const HWND parent = ::GetParent(m_hWnd);
        if (parent != nullptr) {
            ::SendMessage(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        }
        return;
    }
    RECT edge = rect;
    ::DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT text = rect;
    // A pressed item's content moves one pixel to the right to go with the sunken edge.
    text.left += kTextPadding + (pressed ? 1 : 0);
    text.right -= kTextPadding;
    if (m_images != nullptr && (item.format & HDF_IMAGE) && item.image >= 0) {
        int cx = 0;
        int cy = 0;
        ImageList_GetIconSize(m_images, &cx, &cy);
        // Centred vertically: an image 16 high in an item from 0 to 20 starts at 2. The text then
        // begins two pixels after the image.
        ImageList_Draw(m_images, item.image, dc, text.left, (rect.top + rect.bottom - cy) / 2,
                       ILD_TRANSPARENT);
        text.left += cx + 2;
    }
    ::DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
               AlignmentOf(item.format) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void Header::Paint() {
    ControlPaint painting(m_hWnd, m_font);
    const HDC dc = painting.Dc();
    if (dc == nullptr) {
        return;
    }
    const RECT& client = painting.Client();
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    // Ends up as the right edge of the last item shown. The rest of the strip is drawn as one
    // blank raised item, which is the whole strip when there are no items.
    int right = 0;
    for (const int i : m_order) {
        RECT rect{};
        ItemRect(i, &rect);
        right = rect.right;
        if (rect.right > rect.left) {
            PaintItem(dc, i, rect, i == m_pressed);
        }
    }
    if (right < client.right) {
        RECT rest{right, 0, client.right, client.bottom};
        ::DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT);
    }
    ::SetBkMode(dc, oldMode);
}

LRESULT Header::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Both are decoded for every message but mean something only in the cases that use them. The
    // coordinates are signed, which a drag needs once the captured pointer goes left of the
    // window.
    const int index = static_cast<int>(wParam);
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // the paint fills everything
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0) {
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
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
    case WM_RBUTTONUP: {
        NMHDR header{};
        NotifyParent(m_hWnd, header, NM_RCLICK);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. Losing it to another window ends a drag as
        // a button up does, with the last width kept and HDN_ENDTRACK sent; a press ends without a
        // click.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd && (m_tracking >= 0 || m_pressed >= 0)) {
            m_pressed = -1;
            EndTracking(true);
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        }
        return 0;
    case HDM_GETITEMCOUNT:
        return Count();
    case HDM_INSERTITEM:
        // Insert and Set take references, so a null pointer is turned away here; Get and ItemRect
        // check theirs themselves.
        return lParam != 0 ? Insert(index, *reinterpret_cast<const HDITEM*>(lParam)) : -1;
    case HDM_DELETEITEM:
        return Delete(index) ? TRUE : FALSE;
    case HDM_GETITEM:
        return Get(index, reinterpret_cast<HDITEM*>(lParam)) ? TRUE : FALSE;
    case HDM_SETITEM:
        return lParam != 0 && Set(index, *reinterpret_cast<const HDITEM*>(lParam)) ? TRUE : FALSE;
    case HDM_LAYOUT:
        Layout(reinterpret_cast<HDLAYOUT*>(lParam));
        return TRUE;
    case HDM_HITTEST:
        return lParam != 0 ? HitTest(reinterpret_cast<HDHITTESTINFO*>(lParam)) : -1;
    case HDM_GETITEMRECT:
        return ItemRect(index, reinterpret_cast<RECT*>(lParam)) ? TRUE : FALSE;
    case HDM_SETIMAGELIST: {
        const HIMAGELIST old = m_images;
        m_images = reinterpret_cast<HIMAGELIST>(lParam);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        // Returns the previous list. The header only keeps the handle and destroys neither list.
        return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(m_images);
    case HDM_ORDERTOINDEX:
        // A position outside the order comes back unchanged.
        return index >= 0 && index < Count() ? m_order[static_cast<std::size_t>(index)] : index;
    case HDM_GETORDERARRAY:
        // wParam must be exactly the item count, because that many ints are copied to the caller's
        // array.
        if (lParam == 0 || index != Count()) {
            return FALSE;
        }
        std::copy(m_order.begin(), m_order.end(), reinterpret_cast<int*>(lParam));
        return TRUE;
    case HDM_SETORDERARRAY:
        return SetOrder(index, reinterpret_cast<const int*>(lParam)) ? TRUE : FALSE;
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT HeaderWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<Header>(hWnd, message, wParam, lParam);
}

} // namespace platform
