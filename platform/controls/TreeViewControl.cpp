/*
 * Runs and draws a tree view whose items live in m_model; Rows() gives the items on display as a
 * flat list, and m_top is the index of the row at the top of the client area. WindowProc turns
 * messages into calls on the item, selection, scroll and look methods, and mouse and keyboard
 * input ends in the same ExpandItem and SelectCaret that program requests reach. Changes mark the
 * window invalid, and Paint later clamps m_top and sets the scroll bar. Selecting and expanding
 * first ask through a notification, whose receiver may refuse.
 */
#include "platform/controls/TreeViewControl.h"

#include "platform/base/Gbk.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/DialogTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/ScrollLayout.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr int kButtonSize = 9;
constexpr int kLabelPadding = 2;
constexpr int kWheelRows = 3;

// Follows the parent links up from item, so an item is not its own ancestor; a caller that means
// the whole subtree has to test for equality as well. A null item gives false.
bool IsAncestor(HTREEITEM ancestor, HTREEITEM item) {
    for (HTREEITEM up = item != nullptr ? item->parent : nullptr; up != nullptr; up = up->parent) {
        if (up == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

TreeViewControl::TreeViewControl(HWND hWnd)
    : ItemsControl(hWnd), m_background(::GetSysColor(COLOR_WINDOW)), m_text(::GetSysColor(COLOR_WINDOWTEXT)),
      m_line(::GetSysColor(COLOR_GRAYTEXT)) {
    UpdateMetrics();
}

TreeViewControl::~TreeViewControl() {
    if (m_boldFont != nullptr) {
        ::DeleteObject(m_boldFont);
    }
}

// Rebuilds what depends on the font and the normal image list: the bold copy of the font, then the
// row height unless one was set by hand. Without a call after either changes, bold labels and row
// positions would keep the old sizes.
void TreeViewControl::UpdateMetrics() {
    const HFONT font = Font();
    LOGFONT bold{};
    ::GetObject(font, sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    if (m_boldFont != nullptr) {
        ::DeleteObject(m_boldFont);
    }
    // The control owns this font: the one before it is deleted just above, and the last one in the
    // destructor.
    m_boldFont = ::CreateFontIndirect(&bold);
    if (!m_customHeight) {
        const int fontHeight = FontHeight(m_hWnd, font);
        int imageHeight = 0;
        if (m_images[TVSIL_NORMAL] != nullptr) {
            ImageList_GetIconSize(m_images[TVSIL_NORMAL], nullptr, &imageHeight);
        }
        // The taller of text and image decides: a 12-pixel font with 16-pixel images gives max(15,
        // 17) = 17.
        m_itemHeight = std::max<int>(fontHeight + 3, imageHeight + 1);
    }
}

void TreeViewControl::Invalidate() {
    if (Redraws()) { // WM_SETREDRAW TRUE invalidates the whole control
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

void TreeViewControl::UpdateScrollBars() {
    const int rows = static_cast<int>(m_model.Rows().size());
    // The range runs over row indexes, so 20 rows give 0 to 19, and the page is the number of
    // whole rows that fit. An empty tree gives 0 to 0.
    SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_ALL, 0, std::max(rows - 1, 0), GetVisibleCount(), m_top, 0};
    ::SetScrollInfo(m_hWnd, SB_VERT, &vertical, FALSE);
}

void TreeViewControl::ClampTop() {
    const int rows = static_cast<int>(m_model.Rows().size());
    // The top may go no further than the last full page: 20 rows with 8 visible allow m_top up to
    // 12, and a tree that fits entirely is held at 0.
    m_top = std::clamp(m_top, 0, std::max(rows - static_cast<int>(GetVisibleCount()), 0));
}

// Copies the fields a notification carries, which do not include the text. A null item leaves the
// record alone, so in NotifyTree the side that does not apply stays zeroed.
void TreeViewControl::FillItem(HTREEITEM item, TVITEM* out) const {
    if (item == nullptr) {
        return;
    }
    out->mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    out->hItem = item;
    out->state = item->state;
    out->stateMask = ~0u;
    out->lParam = item->data;
    out->iImage = item->image;
    out->iSelectedImage = item->selectedImage;
}

// Returns the receiver's answer. For TVN_SELCHANGING and TVN_ITEMEXPANDING the callers take any
// nonzero value as a refusal.
LRESULT TreeViewControl::NotifyTree(UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem,
                                    POINT point) const {
    NMTREEVIEW info{};
    info.action = action;
    FillItem(oldItem, &info.itemOld);
    FillItem(newItem, &info.itemNew);
    info.ptDrag = point;
    return Notify(info.hdr, code);
}

// Items.

HTREEITEM TreeViewControl::InsertItem(const TVINSERTSTRUCT& insert) {
    const TVITEM& fields = insert.item;
    // A null position means last, and missing text becomes an empty label.
    const HTREEITEM item =
        m_model.Insert(insert.hParent, insert.hInsertAfter == nullptr ? TVI_LAST : insert.hInsertAfter,
                       (fields.mask & TVIF_TEXT) && fields.pszText != nullptr ? fields.pszText : "");
    if (item == nullptr) {
        return nullptr;
    }
    if (fields.mask & TVIF_IMAGE) {
        item->image = fields.iImage;
    }
    if (fields.mask & TVIF_SELECTEDIMAGE) {
        item->selectedImage = fields.iSelectedImage;
    }
    if (fields.mask & TVIF_PARAM) {
        item->data = fields.lParam;
    }
    if (fields.mask & TVIF_CHILDREN) {
        item->children = fields.cChildren;
    }
    if (fields.mask & TVIF_STATE) {
        // The selected and expanded bits are kept out of the copy because they have to agree with
        // m_caret and with the model's rows. Expansion goes through SetExpanded instead, without a
        // notification.
        item->state = fields.state & fields.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
        if (fields.state & fields.stateMask & TVIS_EXPANDED) {
            m_model.SetExpanded(item, true);
        }
    }
    Invalidate();
    return item;
}

// Notifies for the whole subtree while the items still exist, so the receiver can read their data
// and release what belongs to it. The caret and drop target are tested before Delete because
// IsAncestor needs the parent links. Clearing m_caret here sends no selection notification.
void TreeViewControl::DeleteNotified(HTREEITEM item) {
    for (const HTREEITEM gone : m_model.Subtree(item)) {
        NotifyTree(TVN_DELETEITEM, 0, gone, nullptr);
    }
    // A deleted selection or drop target leaves nothing selected.
    if (m_caret == item || IsAncestor(item, m_caret)) {
        m_caret = nullptr;
    }
    if (m_dropTarget == item || IsAncestor(item, m_dropTarget)) {
        m_dropTarget = nullptr;
    }
    m_model.Delete(item);
}

BOOL TreeViewControl::DeleteItem(HTREEITEM item) {
    if (item == nullptr || item == TVI_ROOT) {
        // Asks for the first root again on each pass, since the item just deleted can no longer be
        // used to reach the next one.
        for (HTREEITEM top = m_model.FirstRoot(); top != nullptr; top = m_model.FirstRoot()) {
            DeleteNotified(top);
        }
        m_model.DeleteAll();
        m_top = 0;
        m_scrollX = 0;
        Invalidate();
        return TRUE;
    }
    if (m_model.Find(item) == nullptr) {
        return FALSE;
    }
    DeleteNotified(item);
    Invalidate();
    return TRUE;
}

BOOL TreeViewControl::GetItem(TVITEM* item) const {
    if (item == nullptr || m_model.Find(item->hItem) == nullptr) {
        return FALSE;
    }
    const HTREEITEM it = item->hItem;
    // Text is copied only into a real buffer of positive size; otherwise it is skipped and the
    // call still succeeds with the other fields.
    if ((item->mask & TVIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
        CopyGbk(item->pszText, static_cast<std::size_t>(item->cchTextMax), it->text);
    }
    if (item->mask & TVIF_IMAGE) {
        item->iImage = it->image;
    }
    if (item->mask & TVIF_SELECTEDIMAGE) {
        item->iSelectedImage = it->selectedImage;
    }
    if (item->mask & TVIF_PARAM) {
        item->lParam = it->data;
    }
    if (item->mask & TVIF_STATE) {
        item->state = it->state & item->stateMask;
    }
    if (item->mask & TVIF_CHILDREN) {
        // Reports what the model shows, as 0 or 1, rather than the raw number kept in children.
        item->cChildren = m_model.ShowsChildren(it) ? 1 : 0;
    }
    return TRUE;
}

BOOL TreeViewControl::SetItem(const TVITEM& item) {
    const HTREEITEM it = m_model.Find(item.hItem);
    if (it == nullptr) {
        return FALSE;
    }
    if ((item.mask & TVIF_TEXT) && item.pszText != nullptr) {
        it->text = item.pszText;
    }
    if (item.mask & TVIF_IMAGE) {
        it->image = item.iImage;
    }
    if (item.mask & TVIF_SELECTEDIMAGE) {
        it->selectedImage = item.iSelectedImage;
    }
    if (item.mask & TVIF_PARAM) {
        it->data = item.lParam;
    }
    if (item.mask & TVIF_CHILDREN) {
        it->children = item.cChildren;
    }
    if (item.mask & TVIF_STATE) {
        // Selection and expansion go through their own operations; the other bits are set here.
        const UINT mask = item.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
        // Only the masked bits change: state 0x2010 with mask 0xF000 and new bits 0x1000 gives
        // 0x0010 | 0x1000 = 0x1010, so the state image goes from 2 to 1 and the bold bit survives.
        it->state = (it->state & ~mask) | (item.state & mask);
        if (item.stateMask & TVIS_EXPANDED) {
            m_model.SetExpanded(it, (item.state & TVIS_EXPANDED) != 0);
        }
        // Setting the bit moves the caret here; clearing it deselects only if this item is the
        // caret, so the selection of another item is not lost. TVN_SELCHANGING may refuse either,
        // and the return value does not tell.
        if (item.stateMask & TVIS_SELECTED) {
            if (item.state & TVIS_SELECTED) {
                SelectCaret(it, TVC_UNKNOWN);
            } else if (m_caret == it) {
                SelectCaret(nullptr, TVC_UNKNOWN);
            }
        }
    }
    Invalidate();
    return TRUE;
}

UINT TreeViewControl::GetItemState(HTREEITEM item, UINT mask) const {
    return m_model.Find(item) == nullptr ? 0 : item->state & mask;
}

// Works in two steps. The codes in the first switch do not follow the links of item here, so it
// need not be a known item; those in the second do, so Find has to accept it first.
HTREEITEM TreeViewControl::GetNextItem(HTREEITEM item, UINT code) const {
    switch (code) {
    case TVGN_ROOT:
        return m_model.FirstRoot();
    case TVGN_CARET:
        return m_caret;
    case TVGN_DROPHILITE:
        return m_dropTarget;
    case TVGN_FIRSTVISIBLE: {
        const auto& rows = m_model.Rows();
        return m_top < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(m_top)] : nullptr;
    }
    // This is the last row of the whole expanded list, which may lie far below the window, not the
    // lowest row on screen.
    case TVGN_LASTVISIBLE: {
        const auto& rows = m_model.Rows();
        return rows.empty() ? nullptr : rows.back();
    }
    case TVGN_CHILD:
        return m_model.Child(item);
    default:
        break;
    }
    if (m_model.Find(item) == nullptr) {
        return nullptr;
    }
    switch (code) {
    case TVGN_NEXT:
        return item->next;
    case TVGN_PREVIOUS:
        return item->prev;
    case TVGN_PARENT:
        return item->parent;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        // An item inside a collapsed branch has no row and gives null, as do the step before the
        // first row and the step after the last.
        const int row = m_model.RowOf(item);
        const auto& rows = m_model.Rows();
        const int next = row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
        return row < 0 || next < 0 || next >= static_cast<int>(rows.size())
                   ? nullptr
                   : rows[static_cast<std::size_t>(next)];
    }
    default:
        return nullptr;
    }
}

// Serves mouse, keyboard, messages and EnsureVisible. The order is: ask, change the model, bring
// the caret out of a collapsed branch, delete the children on a reset, then report. byUser forces
// the notifications; other calls send them only while the item lacks TVIS_EXPANDEDONCE. Expanding
// an item that is already open returns true and sends nothing.
bool TreeViewControl::ExpandItem(HTREEITEM item, UINT code, bool byUser) {
    // TVE_TOGGLE has both action bits set, so it also serves as the mask: 0x8001 & 3 leaves 1, a
    // collapse, and the reset flag is read from code further down.
    UINT action = code & TVE_TOGGLE;
    const bool expanded = m_model.IsExpanded(item);
    if (action == TVE_TOGGLE) {
        action = expanded ? TVE_COLLAPSE : TVE_EXPAND;
    }
    if (action == 0) {
        return false;
    }
    const bool expanding = action == TVE_EXPAND;
    if (expanding && (expanded || !m_model.ShowsChildren(item))) {
        return expanded;
    }
    const bool tell = byUser || (item->state & TVIS_EXPANDEDONCE) == 0;
    if (tell && NotifyTree(TVN_ITEMEXPANDING, action, nullptr, item) != 0) {
        return false;
    }
    m_model.SetExpanded(item, expanding);
    if (expanding) {
        item->state |= TVIS_EXPANDEDONCE;
    } else {
        // A caret below the collapsed item would have no row, so it moves up to that item.
        // SelectCaret opens the ancestors of its target but not the target itself, so the collapse
        // stands.
        if (m_caret != nullptr && IsAncestor(item, m_caret)) {
            SelectCaret(item, TVC_UNKNOWN);
        }
        // Deleting through DeleteNotified reports each lost child and clears a caret left among
        // them by a refused move. Dropping TVIS_EXPANDEDONCE makes the next expansion send its
        // notifications again, even from the program, so the receiver can refill the branch.
        if (code & TVE_COLLAPSERESET) {
            while (item->first != nullptr) {
                DeleteNotified(item->first);
            }
            item->state &= ~TVIS_EXPANDEDONCE;
        }
    }
    if (tell) {
        NotifyTree(TVN_ITEMEXPANDED, action, nullptr, item);
    }
    Invalidate();
    return true;
}

BOOL TreeViewControl::Expand(HTREEITEM item, UINT code) {
    return m_model.Find(item) != nullptr && ExpandItem(item, code, false) ? TRUE : FALSE;
}

// Moves m_caret and the TVIS_SELECTED bit together, so that at most one item carries the bit. A
// refusal leaves both untouched, and null clears the selection. Choosing the current caret again
// returns true without a notification or any scrolling.
bool TreeViewControl::SelectCaret(HTREEITEM item, UINT cause) {
    if (item == m_caret) {
        return true;
    }
    if (NotifyTree(TVN_SELCHANGING, cause, m_caret, item) != 0) {
        return false;
    }
    const HTREEITEM old = m_caret;
    if (old != nullptr) {
        old->state &= ~TVIS_SELECTED;
    }
    m_caret = item;
    if (item != nullptr) {
        item->state |= TVIS_SELECTED;
        // m_caret is already set here, because opening ancestors can send notifications whose
        // receiver may ask for the caret. TVN_SELCHANGED comes last, once the tree has settled.
        EnsureVisible(item);
    }
    Invalidate();
    NotifyTree(TVN_SELCHANGED, cause, old, item);
    return true;
}

// Null is allowed for the caret and the drop target, where it clears them, but not for the first
// visible row. Any other handle has to be known to the model.
BOOL TreeViewControl::Select(HTREEITEM item, UINT code) {
    if (item != nullptr && m_model.Find(item) == nullptr) {
        return FALSE;
    }
    switch (code) {
    case TVGN_CARET:
        return SelectCaret(item, TVC_UNKNOWN) ? TRUE : FALSE;
    case TVGN_DROPHILITE:
        // The old target loses its bit before the new one gets it, so naming the same item twice
        // leaves it highlighted.
        if (m_dropTarget != nullptr) {
            m_dropTarget->state &= ~TVIS_DROPHILITED;
        }
        m_dropTarget = item;
        if (item != nullptr) {
            item->state |= TVIS_DROPHILITED;
        }
        Invalidate();
        return TRUE;
    case TVGN_FIRSTVISIBLE:
        if (item == nullptr || !EnsureVisible(item)) {
            return FALSE;
        }
        // EnsureVisible has opened the ancestors, so the row is valid. Clamping can still leave
        // the item below the top: of 20 rows with 8 visible, row 15 gives m_top 12 and the item
        // stands on the fourth line.
        m_top = m_model.RowOf(item);
        ClampTop();
        Invalidate();
        return TRUE;
    default:
        return FALSE;
    }
}

// Opens closed ancestors, then scrolls by the least amount that shows the whole row. It may send
// expansion notifications, and a refused one makes it fail.
BOOL TreeViewControl::EnsureVisible(HTREEITEM item) {
    if (m_model.Find(item) == nullptr) {
        return FALSE;
    }
    // Expands the ancestors first, top down, as a user would.
    std::vector<HTREEITEM> ancestors;
    for (HTREEITEM up = item->parent; up != nullptr; up = up->parent) {
        ancestors.push_back(up);
    }
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        if (!m_model.IsExpanded(*it)) {
            ExpandItem(*it, TVE_EXPAND, false);
        }
    }
    const int row = m_model.RowOf(item);
    // The row is missing when an ancestor stayed closed.
    if (row < 0) {
        return FALSE;
    }
    // At least one row is assumed, so that a window lower than a single row still scrolls to the
    // item itself.
    const int fully = std::max(ClientHeight() / m_itemHeight, 1);
    if (row < m_top) {
        m_top = row;
        Invalidate();
    } else if (row >= m_top + fully) {
        // Puts the item on the last whole line: with m_top 5, 8 whole rows and row 15, the top
        // becomes 8 and rows 8 to 15 show.
        m_top = row - fully + 1;
        Invalidate();
    }
    return TRUE;
}

int TreeViewControl::ImageWidth(int kind) const {
    int cx = 0;
    if (m_images[kind] != nullptr) {
        ImageList_GetIconSize(m_images[kind], &cx, nullptr);
    }
    return cx;
}

// Gives the x where an item's images and label begin, just right of its own button cell. Roots get
// a cell only with TVS_LINESATROOT plus lines or buttons. At level 2 with that cell, an indent of
// 19 and no horizontal offset, the result is 3 * 19 = 57.
int TreeViewControl::IndentOf(HTREEITEM item) const {
    const DWORD style = Style();
    const bool rootCell = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
    return -m_scrollX + (item->level + (rootCell ? 1 : 0)) * m_indent;
}

HFONT TreeViewControl::FontFor(HTREEITEM item) const {
    if (item->state & TVIS_BOLD) {
        return m_boldFont;
    }
    return Font();
}

// Measures with the font PaintRow draws the label in, so a bold label gets its full width in both
// the painted and the clickable area.
int TreeViewControl::TextWidth(HTREEITEM item) const {
    const HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = ::SelectObject(dc, FontFor(item));
    SIZE size{};
    ::GetTextExtentPoint32(dc, item->text.c_str(), static_cast<int>(item->text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx;
}

// The rectangle is in client coordinates and may lie outside the window, with a negative top for
// rows scrolled off above. HitTest and PaintRow both take the label from here, which keeps clicks
// and drawing in step.
BOOL TreeViewControl::GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const {
    if (rect == nullptr || m_model.Find(item) == nullptr) {
        return FALSE;
    }
    const int row = m_model.RowOf(item);
    if (row < 0) {
        return FALSE;
    }
    const int top = (row - m_top) * m_itemHeight;
    if (!textOnly) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        *rect = {0, top, client.right, top + m_itemHeight};
        return TRUE;
    }
    int left = IndentOf(item);
    // A state image takes up room only when the item's state bits name one. PaintRow tests the
    // same condition, and the two have to change together.
    if (m_images[TVSIL_STATE] != nullptr && (item->state & TVIS_STATEIMAGEMASK) != 0) {
        left += ImageWidth(TVSIL_STATE);
    }
    if (m_images[TVSIL_NORMAL] != nullptr) {
        left += ImageWidth(TVSIL_NORMAL) + 1;
    }
    *rect = {left, top, left + TextWidth(item) + 2 * kLabelPadding, top + m_itemHeight};
    return TRUE;
}

// Fills in both the item and the part of its row that was hit. Outside the client area, or below
// the last row, hItem is null and the flags say where the point lies.
HTREEITEM TreeViewControl::HitTest(TVHITTESTINFO* info) const {
    if (info == nullptr) {
        return nullptr;
    }
    info->hItem = nullptr;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const POINT p = info->pt;
    UINT outside = 0;
    if (p.y < client.top) {
        outside |= TVHT_ABOVE;
    } else if (p.y >= client.bottom) {
        outside |= TVHT_BELOW;
    }
    if (p.x < client.left) {
        outside |= TVHT_TOLEFT;
    } else if (p.x >= client.right) {
        outside |= TVHT_TORIGHT;
    }
    // Sides can combine: a point above and left of the window reports TVHT_ABOVE | TVHT_TOLEFT.
    if (outside != 0) {
        info->flags = outside;
        return nullptr;
    }
    const auto& rows = m_model.Rows();
    // With m_top 3 and rows of 16 pixels, y = 40 gives 3 + 40 / 16 = row 5. The point is known to
    // be inside the client area, so y is not negative.
    const int row = m_top + p.y / m_itemHeight;
    if (row >= static_cast<int>(rows.size())) {
        info->flags = TVHT_NOWHERE;
        return nullptr;
    }
    const HTREEITEM item = rows[static_cast<std::size_t>(row)];
    info->hItem = item;
    const int indent = IndentOf(item);
    RECT label{};
    GetItemRect(item, &label, TRUE);
    // From here the row splits into bands from left to right: indent, state image, image, label,
    // rest. Without a state image iconLeft equals the indent, so that band is empty.
    const int iconLeft = label.left - (m_images[TVSIL_NORMAL] != nullptr ? ImageWidth(TVSIL_NORMAL) + 1 : 0);
    if (p.x < indent) {
        const DWORD style = Style();
        // The whole cell counts as the button, not just the drawn box: with an indent edge of 57
        // and m_indent 19, x from 38 to 56 hits it at any height in the row.
        const bool button = (style & TVS_HASBUTTONS) && m_model.ShowsChildren(item) &&
                            (item->level > 0 || (style & TVS_LINESATROOT)) && p.x >= indent - m_indent;
        info->flags = button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    } else if (p.x < iconLeft) {
        info->flags = TVHT_ONITEMSTATEICON;
    } else if (p.x < label.left) {
        info->flags = TVHT_ONITEMICON;
    } else if (p.x < label.right) {
        info->flags = TVHT_ONITEMLABEL;
    } else {
        info->flags = TVHT_ONITEMRIGHT;
    }
    return item;
}

BOOL TreeViewControl::SortChildren(HTREEITEM parent, BOOL recurse) {
    // Null and TVI_ROOT pass without a lookup, since neither is an item of the model; any other
    // parent has to be found there.
    if (parent != nullptr && parent != TVI_ROOT && m_model.Find(parent) == nullptr) {
        return FALSE;
    }
    m_model.SortChildren(parent, recurse != FALSE);
    Invalidate();
    return TRUE;
}

BOOL TreeViewControl::SortChildrenCB(const TVSORTCB& sort) {
    if (sort.lpfnCompare == nullptr ||
        (sort.hParent != nullptr && sort.hParent != TVI_ROOT && m_model.Find(sort.hParent) == nullptr)) {
        return FALSE;
    }
    m_model.SortChildren(sort.hParent, sort.lpfnCompare, sort.lParam);
    Invalidate();
    return TRUE;
}

// Counts whole rows only; Paint adds one for a row cut off at the bottom.
UINT TreeViewControl::GetVisibleCount() const {
    return static_cast<UINT>(std::max(ClientHeight() / m_itemHeight, 0));
}

// Look.

HIMAGELIST TreeViewControl::SetImageList(HIMAGELIST list, int kind) {
    if (kind != TVSIL_NORMAL && kind != TVSIL_STATE) {
        return nullptr;
    }
    // The old list goes back to the caller, and the destructor does not destroy the lists, so
    // their owner has to outlive their use here.
    const HIMAGELIST previous = m_images[kind];
    m_images[kind] = list;
    // The image height can change the row height, so the metrics follow each new list.
    UpdateMetrics();
    Invalidate();
    return previous;
}

HIMAGELIST TreeViewControl::GetImageList(int kind) const {
    return kind == TVSIL_NORMAL || kind == TVSIL_STATE ? m_images[kind] : nullptr;
}

COLORREF TreeViewControl::SetBkColor(COLORREF color) {
    const COLORREF previous = m_background;
    // Both special values are resolved to the system colour right away, so painting and the
    // comparison in PaintRow work with a real colour.
    m_background = color == CLR_NONE || color == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOW) : color;
    Invalidate();
    return previous;
}

COLORREF TreeViewControl::SetTextColor(COLORREF color) {
    const COLORREF previous = m_text;
    m_text = color == CLR_NONE || color == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOWTEXT) : color;
    Invalidate();
    return previous;
}

COLORREF TreeViewControl::SetLineColor(COLORREF color) {
    const COLORREF previous = m_line;
    m_line = color == CLR_DEFAULT ? ::GetSysColor(COLOR_GRAYTEXT) : color;
    Invalidate();
    return previous;
}

BOOL TreeViewControl::SetIndent(int indent) {
    // The minimum of 9 + 4 = 13 keeps a margin of 2 pixels on each side of the button in its cell.
    m_indent = std::max(indent, kButtonSize + 4);
    Invalidate();
    return TRUE;
}

int TreeViewControl::SetItemHeight(int height) {
    const int previous = m_itemHeight;
    // Zero or a negative height hands control back to UpdateMetrics, which computes the height
    // only while m_customHeight is false; the flag must therefore be set first.
    m_customHeight = height > 0;
    if (m_customHeight) {
        m_itemHeight = height;
    } else {
        UpdateMetrics();
    }
    Invalidate();
    return previous;
}

// Painting.

void TreeViewControl::Paint(HDC dc, const RECT& dirty) {
    // Inserting, deleting, collapsing and resizing only invalidate, so m_top may be past the end
    // by now. It has to be corrected before rows are picked and before the scroll bar is given its
    // position.
    ClampTop();
    UpdateScrollBars();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    NMTVCUSTOMDRAW draw{};
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = client;
    draw.clrText = m_text;
    draw.clrTextBk = m_background;
    // The answer steers the whole pass: it can suppress the rows, ask for a notification per item,
    // which PaintRow checks in treeDraw, or ask for one after painting.
    const LRESULT treeDraw = Notify(draw.nmcd.hdr, NM_CUSTOMDRAW);
    if ((treeDraw & CDRF_SKIPDEFAULT) == 0) {
        const auto& rows = m_model.Rows();
        // One extra row covers the partial one: a client height of 100 with rows of 16 has 6 whole
        // rows, and the seventh starts at 96.
        const int last =
            std::min<int>(static_cast<int>(rows.size()), m_top + static_cast<int>(GetVisibleCount()) + 1);
        for (int row = m_top; row < last; ++row) {
            const int top = (row - m_top) * m_itemHeight;
            if (top + m_itemHeight > dirty.top && top < dirty.bottom) {
                PaintRow(dc, rows[static_cast<std::size_t>(row)], top, client, treeDraw);
            }
        }
    }
    if (treeDraw & CDRF_NOTIFYPOSTPAINT) {
        draw.nmcd.dwDrawStage = CDDS_POSTPAINT;
        Notify(draw.nmcd.hdr, NM_CUSTOMDRAW);
    }
    ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
}

// Draws in the cell left of the item's content. Lines come first, because the button box is then
// filled over the crossing.
void TreeViewControl::PaintLinesAndButton(HDC dc, HTREEITEM item, int top) {
    const DWORD style = Style();
    // This is a shorter test than in IndentOf, but both branches below also require lines or
    // buttons, so the cell exists whenever it is drawn in.
    const bool rootCell = (style & TVS_LINESATROOT) != 0;
    const int mid = top + m_itemHeight / 2;
    const int cellCenter = IndentOf(item) - m_indent / 2;
    if ((style & TVS_HASLINES) && (item->level > 0 || rootCell)) {
        const HPEN pen = ::CreatePen(PS_DOT, 1, m_line);
        const HGDIOBJ oldPen = ::SelectObject(dc, pen);
        ::MoveToEx(dc, cellCenter, mid, nullptr);
        ::LineTo(dc, IndentOf(item), mid);
        // The very first root has nothing above it, so its vertical line starts at the middle. An
        // item without a next sibling ends it there, at mid + 1 because LineTo leaves out its end
        // point.
        const bool above = item->prev != nullptr || item->parent != nullptr;
        ::MoveToEx(dc, cellCenter, above ? top : mid, nullptr);
        ::LineTo(dc, cellCenter, item->next != nullptr ? top + m_itemHeight : mid + 1);
        // The lines of the ancestors that have siblings still to come pass through this row.
        for (HTREEITEM up = item->parent; up != nullptr; up = up->parent) {
            if (up->next != nullptr && (up->level > 0 || rootCell)) {
                const int x = IndentOf(up) - m_indent / 2;
                ::MoveToEx(dc, x, top, nullptr);
                ::LineTo(dc, x, top + m_itemHeight);
            }
        }
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
    }
    if ((style & TVS_HASBUTTONS) && m_model.ShowsChildren(item) && (item->level > 0 || rootCell)) {
        // The right and bottom edges are exclusive: a centre of 48 gives 44 to 53, which is 9
        // pixels with the centre in the middle.
        RECT box{cellCenter - kButtonSize / 2, mid - kButtonSize / 2, cellCenter + kButtonSize / 2 + 1,
                 mid + kButtonSize / 2 + 1};
        ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_WINDOW));
        ::FrameRect(dc, &box, ::GetSysColorBrush(COLOR_GRAYTEXT));
        const HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
        const HGDIOBJ oldPen = ::SelectObject(dc, pen);
        ::MoveToEx(dc, box.left + 2, mid, nullptr);
        ::LineTo(dc, box.right - 2, mid);
        // The horizontal stroke alone is a minus; the vertical one makes it a plus for a closed
        // item.
        if (!m_model.IsExpanded(item)) {
            ::MoveToEx(dc, cellCenter, box.top + 2, nullptr);
            ::LineTo(dc, cellCenter, box.bottom - 2);
        }
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
    }
}

// Prepares colours and font, lets the receiver change them, then draws from left to right: lines
// and button, state image, image, label.
void TreeViewControl::PaintRow(HDC dc, HTREEITEM item, int top, const RECT& client, LRESULT treeDraw) {
    const bool focused = ::GetFocus() == m_hWnd;
    // Without the focus the caret looks selected only under TVS_SHOWSELALWAYS, and then in the
    // button colours. A drop target is highlighted regardless of focus.
    const bool selected =
        (item == m_caret && (focused || (Style() & TVS_SHOWSELALWAYS))) || item == m_dropTarget;
    RECT label{};
    GetItemRect(item, &label, TRUE);
    NMTVCUSTOMDRAW draw{};
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = {client.left, top, client.right, top + m_itemHeight};
    draw.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item);
    draw.nmcd.uItemState =
        (item == m_caret ? CDIS_SELECTED : 0) | (item == m_caret && focused ? CDIS_FOCUS : 0);
    draw.nmcd.lItemlParam = item->data;
    // The colours are set before the notification and read from draw after it, so values the
    // receiver writes there are the ones used for the label.
    draw.clrText = selected
                       ? ::GetSysColor(focused || item == m_dropTarget ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT)
                       : m_text;
    draw.clrTextBk = selected
                         ? ::GetSysColor(focused || item == m_dropTarget ? COLOR_HIGHLIGHT : COLOR_BTNFACE)
                         : m_background;
    draw.iLevel = item->level;
    // Selected before the notification, so a font the receiver selects into the DC stays in use
    // for the text. The old font is put back at the end in every case.
    const HGDIOBJ oldFont = ::SelectObject(dc, FontFor(item));
    LRESULT itemDraw = CDRF_DODEFAULT;
    if (treeDraw & CDRF_NOTIFYITEMDRAW) {
        itemDraw = Notify(draw.nmcd.hdr, NM_CUSTOMDRAW);
    }
    if ((itemDraw & CDRF_SKIPDEFAULT) == 0) {
        PaintLinesAndButton(dc, item, top);
        int x = IndentOf(item);
        const int imageTop = [&](int kind) {
            int cy = 0;
            ImageList_GetIconSize(m_images[kind], nullptr, &cy);
            return top + (m_itemHeight - cy) / 2;
        }(m_images[TVSIL_NORMAL] != nullptr ? TVSIL_NORMAL : TVSIL_STATE);
        if (m_images[TVSIL_STATE] != nullptr && (item->state & TVIS_STATEIMAGEMASK) != 0) {
            // Bits 12 to 15 hold the image index: state 0x2000 shifted right by 12 draws image 2.
            // Index 0 means no state image and is skipped by the condition above.
            ImageList_Draw(m_images[TVSIL_STATE], static_cast<int>((item->state & TVIS_STATEIMAGEMASK) >> 12),
                           dc, x, imageTop, ILD_TRANSPARENT);
            x += ImageWidth(TVSIL_STATE);
        }
        if (m_images[TVSIL_NORMAL] != nullptr) {
            ImageList_Draw(m_images[TVSIL_NORMAL], item == m_caret ? item->selectedImage : item->image, dc, x,
                           imageTop, ILD_TRANSPARENT);
        }
        RECT fill = label;
        if (Style() & TVS_FULLROWSELECT) {
            fill.right = client.right;
        }
        // The label is filled only when its colour differs from the control's background, as it
        // does for a selection or a custom colour.
        if (draw.clrTextBk != m_background && draw.clrTextBk != CLR_NONE) {
            FillSolid(dc, fill, draw.clrTextBk);
        }
        ::SetTextColor(dc, draw.clrText);
        RECT text = label;
        text.left += kLabelPadding;
        ::DrawText(dc, item->text.c_str(), static_cast<int>(item->text.size()), &text,
                   DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (item == m_caret && focused) {
            ::DrawFocusRect(dc, &fill);
        }
    }
    if (itemDraw & CDRF_NOTIFYPOSTPAINT) {
        draw.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
        Notify(draw.nmcd.hdr, NM_CUSTOMDRAW);
    }
    ::SelectObject(dc, oldFont);
}

// Input.

void TreeViewControl::OnButtonDown(UINT message, POINT point) {
    ::SetFocus(m_hWnd);
    TVHITTESTINFO hit{};
    hit.pt = point;
    const HTREEITEM item = HitTest(&hit);
    // A double-click replaces the second button-down message, so it is stored as a plain press;
    // otherwise OnButtonUp would not match the release that follows.
    m_pressed = message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message;
    ::SetCapture(m_hWnd);
    // The press is recorded and the mouse captured even here, so the release still reports a
    // click; a right press does not move the caret.
    if (message == WM_RBUTTONDOWN || item == nullptr) {
        return;
    }
    if (message == WM_LBUTTONDBLCLK) {
        NMHDR header{};
        // A nonzero answer to NM_DBLCLK stops the default toggle. Clicks on the indent or right of
        // the label do not toggle either.
        if (Notify(header, NM_DBLCLK) == 0 && (hit.flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON)) != 0) {
            ExpandItem(item, TVE_TOGGLE, true);
        }
        return;
    }
    if (hit.flags & TVHT_ONITEMBUTTON) {
        ExpandItem(item, TVE_TOGGLE, true);
    } else if ((hit.flags & TVHT_ONITEM) || (Style() & TVS_FULLROWSELECT)) {
        SelectCaret(item, TVC_BYMOUSE);
    }
}

void TreeViewControl::OnButtonUp(UINT message, POINT point) {
    // Copied and cleared first, because ReleaseCapture sends WM_CAPTURECHANGED, whose handler
    // zeroes m_pressed before the comparison below is made.
    const UINT pressed = m_pressed;
    m_pressed = 0;
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    // A release counts as a click only if the same button went down in this control and the
    // capture was not lost in between.
    if ((message == WM_LBUTTONUP && pressed != WM_LBUTTONDOWN) ||
        (message == WM_RBUTTONUP && pressed != WM_RBUTTONDOWN)) {
        return;
    }
    NMHDR header{};
    if (message == WM_LBUTTONUP) {
        Notify(header, NM_CLICK);
        return;
    }
    // Only an unhandled right click leads to a context menu. WM_CONTEXTMENU carries screen
    // coordinates, hence the conversion.
    if (Notify(header, NM_RCLICK) == 0) {
        POINT screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        ::SendMessage(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd),
                      MAKELPARAM(screen.x, screen.y));
    }
}

void TreeViewControl::OnKeyDown(WPARAM key) {
    NMTVKEYDOWN info{};
    info.wVKey = static_cast<WORD>(key);
    Notify(info.hdr, TVN_KEYDOWN);
    const auto& rows = m_model.Rows();
    if (rows.empty()) {
        return;
    }
    const int count = static_cast<int>(rows.size());
    // Without a caret the row is -1, so Down goes to row 0, and Up is clamped to row 0 as well.
    const int row = m_caret != nullptr ? m_model.RowOf(m_caret) : -1;
    // One row of the old page stays in view: with 8 visible rows, Page Down moves by 7. The
    // minimum of 1 keeps the key working in a very low window.
    const int page = std::max(static_cast<int>(GetVisibleCount()) - 1, 1);
    const auto go = [&](int target) {
        SelectCaret(rows[static_cast<std::size_t>(std::clamp(target, 0, count - 1))], TVC_BYKEYBOARD);
    };
    switch (key) {
    case VK_UP:
        go(row - 1);
        break;
    case VK_DOWN:
        go(row + 1);
        break;
    case VK_PRIOR:
        go(row - page);
        break;
    case VK_NEXT:
        go(row + page);
        break;
    case VK_HOME:
        go(0);
        break;
    case VK_END:
        go(count - 1);
        break;
    case VK_LEFT:
        // Left closes an open item that has children; on any other item it moves to the parent, so
        // repeated presses climb the tree.
        if (m_caret != nullptr && m_model.IsExpanded(m_caret) && m_model.HasChildren(m_caret)) {
            ExpandItem(m_caret, TVE_COLLAPSE, true);
        } else if (m_caret != nullptr && m_caret->parent != nullptr) {
            SelectCaret(m_caret->parent, TVC_BYKEYBOARD);
        }
        break;
    case VK_RIGHT:
        // Right first opens a closed item and leaves the caret in place; the next press enters the
        // first child.
        if (m_caret != nullptr && !m_model.IsExpanded(m_caret)) {
            ExpandItem(m_caret, TVE_EXPAND, true);
        } else if (m_caret != nullptr && m_caret->first != nullptr) {
            SelectCaret(m_caret->first, TVC_BYKEYBOARD);
        }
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

void TreeViewControl::Scroll(int rows) {
    m_top += rows;
    ClampTop();
    Invalidate();
}

void TreeViewControl::OnScroll(int code, int thumb) {
    const int page = std::max(static_cast<int>(GetVisibleCount()), 1);
    const int count = static_cast<int>(m_model.Rows().size());
    // An empty result means the request asks for no movement. The target is an absolute row, while
    // Scroll takes a difference.
    if (const auto target = platform::user::ScrollRequestTarget(code, m_top, page, count, thumb)) {
        Scroll(*target - m_top);
    }
}

// HandleCommonMessage has the first say, and a message it handles does not reach the switch.
LRESULT TreeViewControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonMessage(message, wParam, lParam, &result)) {
        return result;
    }
    switch (message) {
    case WM_SIZE:
        Invalidate();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        OnButtonDown(message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnButtonUp(message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window abandons the press, so a later release is not taken
        // for a click.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) {
            m_pressed = 0;
        }
        return 0;
    case WM_MOUSEWHEEL:
        // Turning the wheel away from the user is positive and scrolls up: a delta of 120 gives -3
        // rows, and -240 gives 6.
        Scroll(-(static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA) * kWheelRows);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_VSCROLL:
        OnScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
        return 0;
    case TVM_DELETEITEM:
        return DeleteItem(reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND:
        return Expand(reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam));
    case TVM_GETCOUNT:
        return GetCount();
    case TVM_GETINDENT:
        return static_cast<LRESULT>(GetIndent());
    case TVM_SETINDENT:
        return SetIndent(static_cast<int>(wParam));
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(GetImageList(static_cast<int>(wParam)));
    case TVM_SETIMAGELIST:
        return reinterpret_cast<LRESULT>(
            SetImageList(reinterpret_cast<HIMAGELIST>(lParam), static_cast<int>(wParam)));
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(
            GetNextItem(reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam)));
    case TVM_SELECTITEM:
        return Select(reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam));
    case TVM_GETVISIBLECOUNT:
        return static_cast<LRESULT>(GetVisibleCount());
    case TVM_ENSUREVISIBLE:
        return EnsureVisible(reinterpret_cast<HTREEITEM>(lParam));
    case TVM_SETITEMHEIGHT:
        // The signed cast keeps -1 negative, which SetItemHeight needs to recognise the request
        // for the computed height.
        return SetItemHeight(static_cast<SHORT>(LOWORD(wParam)));
    case TVM_GETITEMHEIGHT:
        return GetItemHeight();
    case TVM_SETBKCOLOR:
        return static_cast<LRESULT>(SetBkColor(static_cast<COLORREF>(lParam)));
    case TVM_GETBKCOLOR:
        return static_cast<LRESULT>(GetBkColor());
    case TVM_SETTEXTCOLOR:
        return static_cast<LRESULT>(SetTextColor(static_cast<COLORREF>(lParam)));
    case TVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(GetTextColor());
    case TVM_SETLINECOLOR:
        return static_cast<LRESULT>(SetLineColor(static_cast<COLORREF>(lParam)));
    case TVM_GETLINECOLOR:
        return static_cast<LRESULT>(GetLineColor());
    // Here the item is in wParam and the mask in lParam, the reverse of the other item messages in
    // this switch.
    case TVM_GETITEMSTATE:
        return static_cast<LRESULT>(
            GetItemState(reinterpret_cast<HTREEITEM>(wParam), static_cast<UINT>(lParam)));
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

TreeViewControl* TreeViewOf(HWND hWnd) {
    return FindControlStateOfClass<TreeViewControl>(hWnd, WC_TREEVIEW);
}

LRESULT TreeViewWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<TreeViewControl>(hWnd, message, wParam, lParam);
}

} // namespace platform
