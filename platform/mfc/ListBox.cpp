/*
 * Creates the list box, copies item text into a CString, decodes point lookups and routes the
 * parent's owner-draw notifications to the two virtual methods, which do nothing unless
 * overridden.
 */
#include "platform/mfc/ListBox.h"

#include <string>

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ListBox", "", dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& text) const {
    const int length = GetTextLen(nIndex);
    // A negative length is the control's error answer, as for a bad index; the caller then gets an
    // empty string.
    if (length < 0) {
        text = "";
        return;
    }
    // The extra byte is for the terminating null that LB_GETTEXT writes.
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    GetText(nIndex, buffer.data());
    text = buffer.c_str();
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    // The answer packs two values: 0x00010003 means item 3 is nearest and the point is outside;
    // 0x00000003 means it is inside item 3.
    const auto result = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    bOutside = HIWORD(result) != 0 ? TRUE : FALSE;
    return LOWORD(result);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

IMPLEMENT_DYNAMIC(CListBox, CWnd)
