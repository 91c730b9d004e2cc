/*
 * Forwards each tree operation straight to the platform's TreeViewControl behind the window
 * handle, without sending window messages. The methods fetch that object through View for the
 * single call and return a neutral value (null, FALSE, 0 or CLR_NONE) when there is none. The
 * overloads that take separate values pack them into a TVINSERTSTRUCT or TVITEM and end in the one
 * overload that reaches the control. The mask in that structure decides which of its fields count.
 */
#include "platform/mfc/TreeCtrl.h"

#include "platform/controls/TreeViewControl.h"

// Looks the control up from m_hWnd on each call and keeps no pointer, so nothing here outlives the
// window. The result can be null, and callers must test it before use.
platform::TreeViewControl* CTreeCtrl::View() const {
    return platform::TreeViewOf(m_hWnd);
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TREEVIEW, "", dwStyle, rect, pParentWnd, nID);
}

// The structure is passed on by reference, so a null pointer has to be turned away here. A null
// result means that nothing was inserted.
HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
    platform::TreeViewControl* view = View();
    return view == nullptr || lpInsertStruct == nullptr ? nullptr : view->InsertItem(*lpInsertStruct);
}

// Packs the arguments for the structure overload. The values are stored whatever nMask says, but
// the control heeds only those whose TVIF_* bit is set: an image number without TVIF_IMAGE has no
// effect.
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TVINSERTSTRUCT insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = nMask;
    // The cast only satisfies the structure's non-const field, which serves for reading text as
    // well as for setting it.
    insert.item.pszText = const_cast<LPSTR>(lpszItem);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    insert.item.state = nState;
    insert.item.stateMask = nStateMask;
    insert.item.lParam = lParam;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    // With TVIF_TEXT alone the zeros are placeholders, not a request for image 0.
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0,
                      hParent, hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
    platform::TreeViewControl* view = View();
    // A null handle is refused before the control sees it; emptying the whole tree is left to
    // DeleteAllItems.
    return view != nullptr && hItem != nullptr && view->DeleteItem(hItem);
}

BOOL CTreeCtrl::DeleteAllItems() {
    platform::TreeViewControl* view = View();
    // TVI_ROOT stands for the invisible root above the top-level items, so deleting it takes every
    // item.
    return view != nullptr && view->DeleteItem(TVI_ROOT);
}

// The caller fills in hItem and mask first; the mask selects the fields to be read back.
BOOL CTreeCtrl::GetItem(TVITEM* pItem) const {
    platform::TreeViewControl* view = View();
    return view != nullptr && view->GetItem(pItem);
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem) {
    platform::TreeViewControl* view = View();
    return view != nullptr && pItem != nullptr && view->SetItem(*pItem);
}

// Builds a TVITEM for the overload above. Fields outside nMask keep their present values in the
// tree, which is why the single-value setters below can pass zeros for the rest.
BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage,
                        UINT nState, UINT nStateMask, LPARAM lParam) {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = nMask;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    platform::TreeViewControl* view = View();
    // The handle is a pointer to the item and is read directly below, so the model must first
    // confirm that it still holds such an item. An unknown handle gives an empty string.
    if (view == nullptr || view->Model().Find(hItem) == nullptr) {
        return CString();
    }
    return CString(std::string_view(hItem->text));
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCSTR lpszItem) {
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // On failure both outputs keep what the caller had in them.
    if (!GetItem(&item)) {
        return FALSE;
    }
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = TVIF_PARAM;
    // A result of 0 is ambiguous: the item may hold 0, or the read may have failed. GetItem tells
    // the two apart.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    platform::TreeViewControl* view = View();
    return view == nullptr ? 0 : view->GetItemState(hItem, nStateMask);
}

// Only the bits in nStateMask change. With nState 0 and nStateMask TVIS_BOLD the item loses its
// bold face and keeps its other states; with TVIS_BOLD in both it becomes bold.
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = TVIF_CHILDREN;
    // FALSE also covers an item that could not be read.
    return GetItem(&item) && item.cChildren != 0;
}

UINT CTreeCtrl::GetCount() const {
    platform::TreeViewControl* view = View();
    return view == nullptr ? 0 : static_cast<UINT>(view->GetCount());
}

// nCode is a TVGN_* relation. Codes such as TVGN_ROOT and TVGN_CARET need no starting item, so
// hItem may be null for them.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
    platform::TreeViewControl* view = View();
    return view == nullptr ? nullptr : view->GetNextItem(hItem, nCode);
}

// nCode is a TVE_* action, such as TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE.
BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
    platform::TreeViewControl* view = View();
    return view != nullptr && view->Expand(hItem, nCode);
}

// nCode chooses what hItem becomes: the selected item (TVGN_CARET), the drop target
// (TVGN_DROPHILITE) or the first visible line (TVGN_FIRSTVISIBLE).
BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) {
    platform::TreeViewControl* view = View();
    return view != nullptr && view->Select(hItem, nCode);
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
    platform::TreeViewControl* view = View();
    return view != nullptr && view->EnsureVisible(hItem);
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    // Zeroed so that the flags handed back are 0 when there is no control to fill them in. The
    // point is in client coordinates.
    TVHITTESTINFO info{};
    info.pt = pt;
    const HTREEITEM item = HitTest(&info);
    if (pFlags != nullptr) {
        *pFlags = info.flags;
    }
    return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const {
    platform::TreeViewControl* view = View();
    return view == nullptr ? nullptr : view->HitTest(pHitTestInfo);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    platform::TreeViewControl* view = View();
    return view != nullptr && view->GetItemRect(hItem, lpRect, bTextOnly);
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem) {
    platform::TreeViewControl* view = View();
    // FALSE asks for the direct children of hItem only, not for the levels below them.
    return view != nullptr && view->SortChildren(hItem, FALSE);
}

BOOL CTreeCtrl::SortChildrenCB(LPTVSORTCB pSort) {
    platform::TreeViewControl* view = View();
    // The structure is dereferenced for the call, so null is refused first.
    return view != nullptr && pSort != nullptr && view->SortChildrenCB(*pSort);
}

UINT CTreeCtrl::GetVisibleCount() const {
    platform::TreeViewControl* view = View();
    return view == nullptr ? 0 : view->GetVisibleCount();
}

// The control deals in handles, so the list is unwrapped on the way in and the handle that comes
// back is wrapped again. A null pImageList passes a null handle.
CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    platform::TreeViewControl* view = View();
    if (view == nullptr) {
        return nullptr;
    }
    return CImageList::FromHandle(
        view->SetImageList(pImageList != nullptr ? pImageList->GetSafeHandle() : nullptr, nImageListType));
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const {
    platform::TreeViewControl* view = View();
    return view == nullptr ? nullptr : CImageList::FromHandle(view->GetImageList(nImageListType));
}

// In this and the five colour methods below, CLR_NONE is the answer when there is no control.
COLORREF CTreeCtrl::SetBkColor(COLORREF clr) {
    platform::TreeViewControl* view = View();
    return view == nullptr ? CLR_NONE : view->SetBkColor(clr);
}

COLORREF CTreeCtrl::GetBkColor() const {
    platform::TreeViewControl* view = View();
    return view == nullptr ? CLR_NONE : view->GetBkColor();
}

COLORREF CTreeCtrl::SetTextColor(COLORREF clr) {
    platform::TreeViewControl* view = View();
    return view == nullptr ? CLR_NONE : view->SetTextColor(clr);
}

COLORREF CTreeCtrl::GetTextColor() const {
    platform::TreeViewControl* view = View();
    return view == nullptr ? CLR_NONE : view->GetTextColor();
}

COLORREF CTreeCtrl::SetLineColor(COLORREF clrNew) {
    platform::TreeViewControl* view = View();
    return view == nullptr ? CLR_NONE : view->SetLineColor(clrNew);
}

COLORREF CTreeCtrl::GetLineColor() const {
    platform::TreeViewControl* view = View();
    return view == nullptr ? CLR_NONE : view->GetLineColor();
}

void CTreeCtrl::SetIndent(UINT nIndent) {
    // Without a control the call does nothing, and the caller is not told.
    if (platform::TreeViewControl* view = View()) {
        view->SetIndent(static_cast<int>(nIndent));
    }
}

UINT CTreeCtrl::GetIndent() const {
    platform::TreeViewControl* view = View();
    return view == nullptr ? 0 : view->GetIndent();
}

SHORT CTreeCtrl::SetItemHeight(SHORT cyHeight) {
    platform::TreeViewControl* view = View();
    // The height is narrowed to SHORT on return, in keeping with the type of the argument.
    return view == nullptr ? 0 : static_cast<SHORT>(view->SetItemHeight(cyHeight));
}

SHORT CTreeCtrl::GetItemHeight() const {
    platform::TreeViewControl* view = View();
    return view == nullptr ? 0 : static_cast<SHORT>(view->GetItemHeight());
}

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
