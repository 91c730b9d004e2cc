#pragma once
// The skinned tree: the tree control with a look per item (bold, its own font, a background, a
// text colour and another while the pointer is over it, underlined and with the hand cursor there),
// applied as the tree paints each item.

#include "platform/mfc/TreeCtrl.h"

#include <unordered_map>

class CSkinTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CSkinTreeCtrl)

public:
    CSkinTreeCtrl();
    ~CSkinTreeCtrl() override;

    void SetItemBold(HTREEITEM hItem, BOOL bBold);
    void SetItemFont(HTREEITEM hItem, const LOGFONT& font);
    // `bEnable` 0 takes the item's own background away again.
    void SetItemBkColor(HTREEITEM hItem, COLORREF colour, int bEnable);
    void SetItemTextColor(HTREEITEM hItem, COLORREF text, COLORREF hot);
    // While the pointer is over the item: its text underlined, the hand cursor.
    void SetItemTextHotPara(HTREEITEM hItem, int bUnderline, int bHandCursor);
    // The item under the pointer, or null.
    HTREEITEM GetHotItem() const { return m_hHot; }

protected:
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    struct ItemLook {
        HFONT font = nullptr;    // owned; the tree's font when null
        HFONT hotFont = nullptr; // owned; the underlined font, made at the first hot paint
        bool hasBack = false;
        COLORREF back = 0;
        bool hasText = false;
        COLORREF text = 0;
        COLORREF hot = 0;
        bool hotUnderline = false;
        bool hotHand = false;
    };

    // Changes the item's look (made when it has none) and repaints the item.
    template <class Fn> void Change(HTREEITEM hItem, Fn&& change) {
        if (hItem != nullptr) {
            change(m_looks[hItem]);
            Redraw(hItem);
        }
    }
    const ItemLook* FindLook(HTREEITEM hItem) const;
    static void Forget(ItemLook& look);
    void SetHot(HTREEITEM hItem);
    void Redraw(HTREEITEM hItem);

    std::unordered_map<HTREEITEM, ItemLook> m_looks; // a look per item of a list of many thousand
    HTREEITEM m_hHot = nullptr;
};
