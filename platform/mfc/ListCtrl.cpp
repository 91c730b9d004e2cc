/*
 * Puts the list control's interface on top of the platform's ListViewControl, found afresh from
 * the window handle for each operation. Calls that take loose arguments first pack them into an
 * LVCOLUMN or LVITEM and then go through the overload that takes the structure. When no control
 * stands behind the handle, methods return a neutral value: FALSE, 0, -1, null, an empty string or
 * CLR_NONE. The header is reached by message instead, and owner-draw notifications come back
 * through OnChildNotify to DrawItem.
 */
#include "platform/mfc/ListCtrl.h"

#include "platform/controls/ListViewControl.h"

#include <cstring>

namespace {

// Shifts the index by one so that item 0 does not look like the null that ends a walk: item 0
// becomes 1, item 4 becomes 5, and -1 becomes null.
POSITION PositionOf(int item) {
    return item < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(item) + 1);
}

} // namespace

CListCtrl::~CListCtrl() {
    // Members are destroyed after this body, so the holder's own destructor runs with no handle
    // and cannot act on the header window.
    m_headerHolder.m_hWnd = nullptr; // the header is the list's child: it goes with the list
}

// Looks first for a framework object already bound to the header window, so that a derived header
// class keeps its overrides. Otherwise the shared holder is pointed at the window and returned.
// That pointer is to a member of this list: don't delete it or keep it beyond the list's life.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    const auto header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (header == nullptr) {
        return nullptr;
    }
    // The cast yields null both when no object is bound to the window and when the bound one is
    // not a CHeaderCtrl; both cases fall through to the holder.
    if (auto* own = dynamic_cast<CHeaderCtrl*>(FromHandlePermanent(header))) {
        return own;
    }
    // Set again on each such call, so the holder follows the current header window; the member is
    // mutable because this method is const.
    m_headerHolder.m_hWnd = header;
    return &m_headerHolder;
}

// Callers must test the result for null, and do so before each use in this code.
platform::ListViewControl* CListCtrl::View() const {
    return platform::ListViewOf(m_hWnd);
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTVIEW, "", dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::CreateEx(dwExStyle, WC_LISTVIEW, "", dwStyle, rect, pParentWnd, nID);
}

// A null column is refused here because the control takes the structure by reference.
int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    platform::ListViewControl* view = View();
    return view == nullptr || pColumn == nullptr ? -1 : view->InsertColumn(nCol, *pColumn);
}

// A width or sub-item of -1 means not given: its mask bit stays clear, so the control does not
// read that field. With heading "Name", width 80 and sub-item -1, the mask is text, format and
// width.
int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    // The structure serves for reading as well as writing, so its text pointer is not const; the
    // cast only satisfies that type.
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->DeleteColumn(nCol);
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    platform::ListViewControl* view = View();
    return view != nullptr && view->GetColumn(nCol, pColumn);
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
    platform::ListViewControl* view = View();
    return view != nullptr && pColumn != nullptr && view->SetColumn(nCol, *pColumn);
}

int CListCtrl::GetColumnWidth(int nCol) const {
    platform::ListViewControl* view = View();
    return view == nullptr ? 0 : view->GetColumnWidth(nCol);
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->SetColumnWidth(nCol, cx);
}

// A negative count, the default, stands for all columns, so the array must then have room for
// GetColumnCount() entries.
BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) const {
    platform::ListViewControl* view = View();
    return view != nullptr && view->GetColumnOrderArray(piArray, iCount < 0 ? GetColumnCount() : iCount);
}

BOOL CListCtrl::SetColumnOrderArray(int iCount, LPINT piArray) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->SetColumnOrderArray(iCount, piArray);
}

int CListCtrl::GetColumnCount() const {
    platform::ListViewControl* view = View();
    return view == nullptr ? 0 : view->Model().ColumnCount();
}

// Returns the index the control gave the item, or -1. Use that index for later calls, since a
// sorted list may place the item elsewhere than asked.
int CListCtrl::InsertItem(const LVITEM* pItem) {
    platform::ListViewControl* view = View();
    return view == nullptr || pItem == nullptr ? -1 : view->InsertItem(*pItem);
}

// Only the text bit is set, so the zeros for state, image and data are placeholders that the
// control does not read.
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

// The shorter overloads end here. nMask decides which arguments count: an lParam passed without
// LVIF_PARAM, for example, is not stored. The sub-item stays 0, because inserting makes a row; its
// other cells are filled in afterwards with SetItem or SetItemText.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const {
    platform::ListViewControl* view = View();
    return view != nullptr && view->GetItem(pItem);
}

BOOL CListCtrl::SetItem(const LVITEM* pItem) {
    platform::ListViewControl* view = View();
    return view != nullptr && pItem != nullptr && view->SetItem(*pItem);
}

// Changes an existing cell, with nMask again choosing the arguments that count; nStateMask further
// limits which state bits may change.
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->SetItemText(nItem, nSubItem, lpszText);
}

// Returns a copy of the text with no length limit, unlike the buffer overload below; an empty
// result can mean an empty cell or no control.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    platform::ListViewControl* view = View();
    return view == nullptr ? CString() : CString(std::string_view(view->GetItemText(nItem, nSubItem)));
}

// Copies the text into the caller's buffer of nLen bytes, terminator included, and returns the
// length found there. With nLen 4, at most 3 characters fit.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    // Emptied first, so that a read which writes nothing leaves an empty string rather than old
    // contents for the caller.
    if (lpszText != nullptr && nLen > 0) {
        lpszText[0] = '\0';
    }
    // The length is measured only after a successful read into a usable buffer; otherwise the
    // result is 0.
    return GetItem(&item) && lpszText != nullptr && nLen > 0 ? static_cast<int>(std::strlen(lpszText)) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->SetItemData(nItem, static_cast<LPARAM>(dwData));
}

// Zero is returned for want of a control, so it does not prove that zero was stored.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    platform::ListViewControl* view = View();
    return view == nullptr ? 0 : static_cast<DWORD_PTR>(view->GetItemData(nItem));
}

BOOL CListCtrl::DeleteItem(int nItem) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->DeleteItem(nItem);
}

BOOL CListCtrl::DeleteAllItems() {
    platform::ListViewControl* view = View();
    return view != nullptr && view->DeleteAllItems();
}

int CListCtrl::GetItemCount() const {
    platform::ListViewControl* view = View();
    return view == nullptr ? 0 : view->GetItemCount();
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    platform::ListViewControl* view = View();
    return view == nullptr ? 0 : view->GetItemState(nItem, nMask);
}

// nMask names the bits to change and nState gives their new values: to deselect an item, pass
// state 0 with mask LVIS_SELECTED.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->SetItemState(nItem, nState, nMask);
}

int CListCtrl::GetSelectedCount() const {
    platform::ListViewControl* view = View();
    return view == nullptr ? 0 : view->GetSelectedCount();
}

// The search starts after nItem, so -1 includes the first item; -1 as the result means there is no
// further match.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    platform::ListViewControl* view = View();
    return view == nullptr ? -1 : view->GetNextItem(nItem, nFlags);
}

// Starts a walk over the selection; a null result means nothing is selected.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    return PositionOf(GetNextItem(-1, LVNI_SELECTED));
}

// Returns the item held in pos and moves pos on to the next selected one. With items 2 and 5
// selected, pos starts as 3; the first call returns 2 and sets pos to 6, the second returns 5 and
// sets pos to null. Stop at null. A position is just an index, so deleting or inserting rows
// during the walk makes it point at a different row.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    const int item = static_cast<int>(reinterpret_cast<std::uintptr_t>(pos)) - 1;
    pos = PositionOf(GetNextItem(item, LVNI_SELECTED));
    return item;
}

// The answer is the item that has the focus, or -1 if none has; it need not be selected.
int CListCtrl::GetSelectionMark() const {
    return GetNextItem(-1, LVNI_FOCUSED);
}

int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
    platform::ListViewControl* view = View();
    return view == nullptr || pFindInfo == nullptr ? -1 : view->FindItem(*pFindInfo, nStart);
}

// The callback receives dwData unchanged as its last argument. Sorting moves rows, so indexes and
// positions taken earlier may no longer name the same items.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->SortItems(pfnCompare, static_cast<LPARAM>(dwData));
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->EnsureVisible(nItem, bPartialOK);
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    platform::ListViewControl* view = View();
    return view != nullptr && view->GetItemRect(nItem, lpRect, static_cast<int>(nCode));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
    platform::ListViewControl* view = View();
    return view != nullptr && view->GetSubItemRect(iItem, iSubItem, nArea, &ref);
}

int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
    platform::ListViewControl* view = View();
    return view == nullptr ? -1 : view->HitTest(pHitTestInfo);
}

// The structure starts zeroed, so the flags come out as 0 when there is no control to fill them
// in.
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO info{};
    info.pt = pt;
    const int item = HitTest(&info);
    if (pFlags != nullptr) {
        *pFlags = info.flags;
    }
    return item;
}

int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) {
    platform::ListViewControl* view = View();
    return view == nullptr ? -1 : view->SubItemHitTest(pInfo);
}

int CListCtrl::GetTopIndex() const {
    platform::ListViewControl* view = View();
    return view == nullptr ? 0 : view->GetTopIndex();
}

int CListCtrl::GetCountPerPage() const {
    platform::ListViewControl* view = View();
    return view == nullptr ? 0 : view->GetCountPerPage();
}

BOOL CListCtrl::Scroll(CSize size) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->Scroll(size.cx, size.cy);
}

BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->RedrawItems(nFirst, nLast);
}

// The range includes both ends, so giving the same index twice redraws one row.
BOOL CListCtrl::Update(int nItem) {
    return RedrawItems(nItem, nItem);
}

int CListCtrl::SetHotItem(int iIndex) {
    platform::ListViewControl* view = View();
    return view == nullptr ? -1 : view->SetHotItem(iIndex);
}

int CListCtrl::GetHotItem() const {
    platform::ListViewControl* view = View();
    return view == nullptr ? -1 : view->GetHotItem();
}

// CLR_NONE stands for no control here and in the other two colour getters; a caller cannot tell it
// from a control that reports CLR_NONE as its colour.
COLORREF CListCtrl::GetBkColor() const {
    platform::ListViewControl* view = View();
    return view == nullptr ? CLR_NONE : view->GetBkColor();
}

BOOL CListCtrl::SetBkColor(COLORREF cr) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->SetBkColor(cr);
}

COLORREF CListCtrl::GetTextColor() const {
    platform::ListViewControl* view = View();
    return view == nullptr ? CLR_NONE : view->GetTextColor();
}

BOOL CListCtrl::SetTextColor(COLORREF cr) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->SetTextColor(cr);
}

COLORREF CListCtrl::GetTextBkColor() const {
    platform::ListViewControl* view = View();
    return view == nullptr ? CLR_NONE : view->GetTextBkColor();
}

BOOL CListCtrl::SetTextBkColor(COLORREF cr) {
    platform::ListViewControl* view = View();
    return view != nullptr && view->SetTextBkColor(cr);
}

// Hands over only the handle: the CImageList still owns the images and destroys them in its
// destructor, so it must outlive the control's use of them. A null argument passes a null handle.
// The handle the control returns is mapped back to its owner, and comes out as null if no
// framework object owns it.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    platform::ListViewControl* view = View();
    if (view == nullptr) {
        return nullptr;
    }
    return CImageList::FromHandle(
        view->SetImageList(pImageList != nullptr ? pImageList->GetSafeHandle() : nullptr, nImageListType));
}

// Null can also mean that a list is set but was made without a CImageList, since only attached
// handles are registered.
CImageList* CListCtrl::GetImageList(int nImageList) const {
    platform::ListViewControl* view = View();
    return view == nullptr ? nullptr : CImageList::FromHandle(view->GetImageList(nImageList));
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    platform::ListViewControl* view = View();
    // The first argument is the mask; by list-view convention 0 means every bit is replaced, so
    // include the styles to keep.
    return view == nullptr ? 0 : view->SetExtendedStyle(0, dwNewStyle);
}

DWORD CListCtrl::GetExtendedStyle() const {
    platform::ListViewControl* view = View();
    return view == nullptr ? 0 : view->GetExtendedStyle();
}

int CListCtrl::GetStringWidth(LPCSTR lpsz) const {
    platform::ListViewControl* view = View();
    return view == nullptr ? 0 : view->GetStringWidth(lpsz);
}

// Rows of an owner-drawn list stay unpainted unless a derived class overrides this.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// Owner drawing arrives from the parent window as a child notification. Returning TRUE marks the
// message as handled, and *pResult carries the answer for its sender; pResult may be null. Other
// messages keep the base class's handling.
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (pResult != nullptr) {
            *pResult = TRUE;
        }
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
