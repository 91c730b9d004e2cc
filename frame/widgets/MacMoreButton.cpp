/*
 * Adds a shown or hidden flag to the push button: a click turns it over through SetMoreShown, and
 * DrawFace lays a filled triangle over the base class's finished face.
 */
#include "frame/widgets/MacMoreButton.h"

#include "platform/gdi/Gdi.h"

void CMacMoreButton::SetMoreShown(BOOL shown) {
    if (m_bMore != (shown != FALSE)) {
        m_bMore = shown != FALSE;
        // The flag may be set before the window exists; the first drawing then shows it.
        if (m_hWnd != nullptr) {
            Invalidate(FALSE);
        }
    }
}

void CMacMoreButton::OnClicked() {
    SetMoreShown(m_bMore ? FALSE : TRUE);
}

void CMacMoreButton::DrawFace(HDC dc, const RECT& rect, bool pushed, bool disabled, bool focused) {
    CMacButton::DrawFace(dc, rect, pushed, disabled, focused);
    // The arrow at the right end: down while the more part is hidden, up while it shows.
    const int x = rect.right - 12;
    const int y = (rect.top + rect.bottom) / 2;
    // In a 100 x 21 face the centre is (88, 10), giving a downward triangle of (85, 8), (91, 8)
    // and (88, 12).
    const POINT down[] = {{x - 3, y - 2}, {x + 3, y - 2}, {x, y + 2}};
    const POINT up[] = {{x - 3, y + 2}, {x + 3, y + 2}, {x, y - 2}};
    const HBRUSH ink = CreateSolidBrush(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    const HGDIOBJ oldBrush = SelectObject(dc, ink);
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, m_bMore ? up : down, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(ink);
}
