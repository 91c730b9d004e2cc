/*
 * Wraps the LB_ messages in typed calls that hold no item state of their own: indexes, texts and
 * data live in the window. Most calls return the control's own answer, in which a negative value
 * such as LB_ERR means failure, so callers must test it before using it as an index or count.
 * Parent notifications for owner-drawn items enter through OnChildNotify.
 */
#pragma once
// The framework's list box: items with texts and data, sorted or not, one selection, found by
// prefix or whole text ignoring case; owner-drawn items come back to DrawItem and MeasureItem.

#include "platform/base/CString.h"
#include "platform/controls/ListBoxTypes.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/mfc/Wnd.h"

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)

public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // In a sorted list the control chooses the place, so use the returned index rather than
    // assuming the item went last.
    int AddString(LPCSTR text) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // Puts the text at nIndex without sorting, even in a sorted list; -1 appends it.
    int InsertString(int nIndex, LPCSTR text) {
        return static_cast<int>(
            SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // Passing -1 clears the selection, and the control then answers LB_ERR although nothing
    // failed.
    int SetCurSel(int nSelect) {
        return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect)));
    }
    int GetSel(int nIndex) const {
        return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex)));
    }
    // The item's text into a buffer large enough for GetTextLen + 1 bytes.
    int GetText(int nIndex, LPSTR text) const {
        return static_cast<int>(
            SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text)));
    }
    void GetText(int nIndex, CString& text) const;
    int GetTextLen(int nIndex) const {
        return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)));
    }
    // The search begins after nStartAfter and wraps round to the top, so -1 searches from the
    // first item.
    int FindString(int nStartAfter, LPCSTR text) const {
        return static_cast<int>(
            SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int nIndexStart, LPCSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // Finds by prefix as FindString does, and also selects the match.
    int SelectString(int nStartAfter, LPCSTR text) {
        return static_cast<int>(
            SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(text)));
    }
    // A failure comes back as LB_ERR, which the cast turns into all bits set; stored data of that
    // same value cannot be told from an error.
    DWORD_PTR GetItemData(int nIndex) const {
        return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
    }
    int SetItemData(int nIndex, DWORD_PTR data) {
        return static_cast<int>(
            SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(data)));
    }
    // The pointer is stored as a plain number: this class neither owns nor frees what it points
    // to.
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* data) {
        return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(data));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int nIndex) {
        return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)));
    }
    int GetItemRect(int nIndex, LPRECT rect) const {
        return static_cast<int>(
            SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(rect)));
    }
    // The index is ignored here and in SetItemHeight, so both work on one height for the whole
    // list.
    int GetItemHeight(int) const { return static_cast<int>(SendMessage(LB_GETITEMHEIGHT)); }
    int SetItemHeight(int, UINT cyItemHeight) {
        // The height travels in the low 16 bits of LPARAM.
        return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, 0, MAKELPARAM(cyItemHeight, 0)));
    }
    int GetCaretIndex() const { return static_cast<int>(SendMessage(LB_GETCARETINDEX)); }
    // The second argument is accepted for callers that pass it but has no effect.
    int SetCaretIndex(int nIndex, BOOL = TRUE) {
        return static_cast<int>(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(nIndex)));
    }
    // The item nearest to a client point; `bOutside` tells whether the point is outside every item.
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
