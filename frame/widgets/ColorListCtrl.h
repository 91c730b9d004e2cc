#pragma once
// The frame's owner-drawn report list: every row drawn by the list itself, with a background per
// row number and colours per key (the row's item data: the panel keys users by user index), under a
// header painted from the skin. A selected row is highlighted up to the client edge. Dragging a
// scroll box scrolls the rows by pixels in proportion.

#include "frame/widgets/ODListHeader.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/user/ScrollBars.h"

#include <unordered_map>

class CColorListCtrl : public CListCtrl {
public:
    static constexpr int kRowColours = 1024;

    CColorListCtrl();

    // The background and text of one row number; only the background is drawn.
    void SetRowColors(int row, COLORREF background, COLORREF text);
    // Every row number's background and the list's own background.
    void SetBackColorAll(COLORREF colour);
    // Colours by item data; both repaint the list.
    void SetItemColors(DWORD key, COLORREF background, COLORREF text);
    void RemoveItemColors(DWORD key);
    BOOL HasItemColors(DWORD key) const { return m_KeyedColours.count(key) != 0; }

    // The pixels a drag of the scroll box to `newPosition` scrolls along its axis, from the bar's
    // range and page and the client extent along that axis; 0 for an empty range.
    static int ThumbScrollPixels(const SCROLLINFO& bar, int clientExtent, int newPosition);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Colours {
        COLORREF background;
        COLORREF text;
    };
    // Rows past the table take the list's background.
    COLORREF RowBackground(int row) const;
    void DrawSubItems(HDC dc, int item, const RECT& bounds, int padding);
    bool OnThumbDrag(UINT message, WPARAM wParam);

    Colours m_RowColours[kRowColours] = {};
    std::unordered_map<DWORD, Colours> m_KeyedColours;
    CODListHeader m_Header;
    HFONT m_hHeaderFont = nullptr;
};
