/*
 * Keeps a look for each item that was given one and applies it when the tree asks, by custom draw,
 * how to paint that item. The setters go through `Change`, which stores the look and invalidates
 * the item; the drawing itself comes later in `OnCustomDraw`. Mouse moves and leaves maintain
 * `m_hHot`, which painting and the cursor both read. A look lives until its item is deleted or the
 * control is destroyed, and its fonts are freed with it.
 */
#include "platform/skin/SkinTreeCtrl.h"

#include "platform/controls/TreeViewControl.h"
#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinResource.h"

CSkinTreeCtrl::CSkinTreeCtrl() {
    CSkinResource::LoadSkinResource();
}

CSkinTreeCtrl::~CSkinTreeCtrl() {
    // `ItemLook` has no destructor, so the fonts of the looks still in the map are freed by hand.
    for (auto& [item, look] : m_looks) {
        Forget(look);
    }
}

void CSkinTreeCtrl::Forget(ItemLook& look) {
    DeleteObject(look.font);
    DeleteObject(look.hotFont);
    look.font = nullptr;
    look.hotFont = nullptr;
}

const CSkinTreeCtrl::ItemLook* CSkinTreeCtrl::FindLook(HTREEITEM hItem) const {
    const auto found = m_looks.find(hItem);
    return found != m_looks.end() ? &found->second : nullptr;
}

void CSkinTreeCtrl::Redraw(HTREEITEM hItem) {
    const platform::TreeViewControl* view = hItem != nullptr ? platform::TreeViewOf(m_hWnd) : nullptr;
    if (view == nullptr || !view->IsRedrawing()) {
        return; // turning redrawing on again repaints every item
    }
    RECT rect{};
    // FALSE asks for the whole row, so a background beside the text is repainted too. The call
    // fails for an item that is not visible, which then needs no repaint.
    if (GetItemRect(hItem, &rect, FALSE)) {
        // Erased: the tree fills only backgrounds other than its own.
        InvalidateRect(&rect, TRUE);
    }
}

void CSkinTreeCtrl::SetItemBold(HTREEITEM hItem, BOOL bBold) {
    // Bold is the tree's own item state and makes no entry in `m_looks`.
    SetItemState(hItem, bBold ? TVIS_BOLD : 0, TVIS_BOLD);
}

void CSkinTreeCtrl::SetItemFont(HTREEITEM hItem, const LOGFONT& font) {
    Change(hItem, [&font](ItemLook& look) {
        // Drops the underlined font as well, because it was derived from the old font; the next
        // hot paint makes it anew.
        Forget(look);
        look.font = CreateFontIndirect(&font);
    });
}

void CSkinTreeCtrl::SetItemBkColor(HTREEITEM hItem, COLORREF colour, int bEnable) {
    Change(hItem, [&](ItemLook& look) {
        look.hasBack = bEnable != 0;
        look.back = colour;
    });
}

void CSkinTreeCtrl::SetItemTextColor(HTREEITEM hItem, COLORREF text, COLORREF hot) {
    Change(hItem, [&](ItemLook& look) {
        look.hasText = true;
        look.text = text;
        look.hot = hot;
    });
}

void CSkinTreeCtrl::SetItemTextHotPara(HTREEITEM hItem, int bUnderline, int bHandCursor) {
    Change(hItem, [&](ItemLook& look) {
        look.hotUnderline = bUnderline != 0;
        look.hotHand = bHandCursor != 0;
    });
}

void CSkinTreeCtrl::SetHot(HTREEITEM hItem) {
    // Without this test every mouse move within one item would repaint it.
    if (hItem == m_hHot) {
        return;
    }
    // `Redraw` only invalidates, so both items are painted later, when `m_hHot` already has its
    // new value. Either may be null, which `Redraw` ignores.
    Redraw(m_hHot);
    m_hHot = hItem;
    Redraw(m_hHot);
}

void CSkinTreeCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    UINT flags = 0;
    const HTREEITEM hit = HitTest(point, &flags);
    // On the item means its icon, label or state image; the indent and the space right of the
    // label make nothing hot.
    SetHot((flags & TVHT_ONITEM) != 0 ? hit : nullptr);
    // A leave request is used up once it fires, so each move asks again.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&track);
    CTreeCtrl::OnMouseMove(nFlags, point);
}

void CSkinTreeCtrl::OnMouseLeave() {
    SetHot(nullptr);
    CTreeCtrl::OnMouseLeave();
}

BOOL CSkinTreeCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // With no hot item this finds nothing, since `Change` never stores a look under a null handle.
    const ItemLook* look = FindLook(m_hHot);
    if (look != nullptr && look->hotHand) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CTreeCtrl::OnSetCursor(pWnd, nHitTest, message);
}

void CSkinTreeCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) {
        return;
    }
    const auto item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
    // Looked up with `find`, so that painting adds no empty looks to the map.
    const auto found = m_looks.find(item);
    if (found == m_looks.end()) {
        return;
    }
    ItemLook& look = found->second;
    const bool hot = item == m_hHot;
    // The selection keeps the tree's own highlight colours.
    if ((draw->nmcd.uItemState & CDIS_SELECTED) == 0 || GetFocus() != this) {
        // Reached for a selected item too while the tree lacks the focus.
        if (look.hasText) {
            draw->clrText = hot ? look.hot : look.text;
        }
        if (look.hasBack) {
            draw->clrTextBk = look.back;
        }
    }
    if (look.font != nullptr) {
        SelectObject(draw->nmcd.hdc, look.font);
        *pResult = CDRF_NEWFONT;
    }
    if (hot && look.hotUnderline) {
        if (look.hotFont == nullptr) {
            LOGFONT lf{};
            // Read from the device after the item's own font was selected, so the underlined copy
            // matches that font, or the tree's when the item has none. It is kept for later
            // paints.
            GetObject(GetCurrentObject(draw->nmcd.hdc, OBJ_FONT), sizeof lf, &lf);
            lf.lfUnderline = TRUE;
            look.hotFont = CreateFontIndirect(&lf);
        }
        SelectObject(draw->nmcd.hdc, look.hotFont);
        *pResult = CDRF_NEWFONT;
    }
}

BOOL CSkinTreeCtrl::OnDeleteItem(NMHDR* pNMHDR, LRESULT*) {
    const auto item = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemOld.hItem;
    const auto found = m_looks.find(item);
    if (found != m_looks.end()) {
        Forget(found->second);
        // The entry must go with the item, or a later item given the same handle value would
        // inherit its look and freed fonts.
        m_looks.erase(found);
    }
    if (item == m_hHot) {
        m_hHot = nullptr;
    }
    return FALSE; // the parent hears of it too
}

BEGIN_MESSAGE_MAP(CSkinTreeCtrl, CTreeCtrl)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_SETCURSOR()
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CSkinTreeCtrl::OnCustomDraw)
ON_NOTIFY_REFLECT_EX(TVN_DELETEITEM, &CSkinTreeCtrl::OnDeleteItem)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CSkinTreeCtrl, CTreeCtrl)
