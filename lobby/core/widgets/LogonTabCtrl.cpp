/*
 * Paints a whole tab control without the system's drawing. OnPaint fills the background and frames
 * the page, then DrawTab lays each tab over that, so a tab that reaches the frame's top line
 * covers it. Font, text mode and selection are settled once in OnPaint, and DrawTab counts on
 * them.
 */
#include "lobby/core/widgets/LogonTabCtrl.h"

#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/User.h"

BEGIN_MESSAGE_MAP(CLogonTabCtrl, CTabCtrl)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CLogonTabCtrl::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT clip{};
    GetClipBox(dc, &clip);
    HBRUSH back = CreateSolidBrush(LOGON_TAB_BACK);
    FillRect(dc, &clip, back);
    DeleteObject(back);
    RECT page{};
    GetClientRect(&page);
    page.top += LOGON_TAB_STRIP;
    HBRUSH line = CreateSolidBrush(LOGON_TAB_LINE);
    FrameRect(dc, &page, line);
    DeleteObject(line);

    // Neither the skin's font nor the stock one belongs to this control, so it is put back but not
    // deleted.
    HGDIOBJ oldFont = SelectObject(dc, CSkinResource::m_HFont != nullptr ? CSkinResource::m_HFont
                                                                         : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    const int selected = GetCurSel();
    for (int i = 0; i < GetItemCount(); ++i) {
        DrawTab(dc, i, i == selected);
    }
    SelectObject(dc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

void CLogonTabCtrl::DrawTab(HDC dc, int index, BOOL selected) {
    RECT item{};
    if (!GetItemRect(index, &item)) {
        return;
    }
    HBRUSH back = CreateSolidBrush(LOGON_TAB_BACK);
    FillRect(dc, &item, back);
    DeleteObject(back);
    HPEN pen = CreatePen(PS_SOLID, 1, LOGON_TAB_LINE);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The outline is left open at the bottom. A tab from (0, 0) to (60, 20) runs (0, 19), (0, 2),
    // (2, 0), (58, 0), (60, 2), (60, 19); only unselected tabs get the closing line below.
    const POINT outline[] = {
        {item.left, item.bottom - 1}, {item.left, item.top + 2},  {item.left + 2, item.top},
        {item.right - 2, item.top},   {item.right, item.top + 2}, {item.right, item.bottom - 1},
    };
    Polyline(dc, outline, static_cast<int>(std::size(outline)));
    RECT text = item;
    if (selected) {
        // The caption is centred vertically, so lowering the top by 3 moves it down by about half
        // of that.
        text.top += 3;
        ::SetTextColor(dc, LOGON_TAB_SELECTED_TEXT);
    } else {
        MoveToEx(dc, item.left, item.bottom - 1, nullptr);
        LineTo(dc, item.right, item.bottom - 1);
        text.top += 2;
        ::SetTextColor(dc, CSkinResource::m_SkinResource.crText);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    char caption[100]{};
    TCITEM tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = caption;
    // A longer caption is cut to 99 characters and the zero.
    tab.cchTextMax = sizeof(caption);
    GetItem(index, &tab);
    DrawText(dc, caption, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
