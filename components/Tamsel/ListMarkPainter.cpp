/*
 * Paints one cell of the user lists' icon strip from its mark number. The number falls into three
 * ranges, tested in rising order: status dots below 29, the free seat at 29 and shields from 30
 * on. The cell is flooded with the key colour first, so a number without a picture leaves a fully
 * transparent cell and not old pixels.
 */
#include "components/Tamsel/ListMarkPainter.h"

#include "components/Tamsel/LogoResource.h"

#include <iterator>

namespace {

// The status dots by status 1 to 6.
constexpr COLORREF kStatus[] = {RGB(90, 200, 90), RGB(70, 140, 240),  RGB(250, 200, 40),
                                RGB(230, 70, 60), RGB(150, 150, 150), RGB(170, 100, 220)};
// Administrator, staff, bit 0x10, member, then the member classes.
constexpr COLORREF kShields[] = {RGB(220, 40, 40),   RGB(240, 140, 30), RGB(60, 170, 220),
                                 RGB(250, 210, 50),  RGB(255, 170, 60), RGB(230, 120, 200),
                                 RGB(140, 110, 240), RGB(60, 200, 160), RGB(255, 255, 255)};

void Draw(HDC hdc, COLORREF pen, COLORREF fill, int penWidth, auto draw) {
    HPEN newPen = CreatePen(PS_SOLID, penWidth, pen);
    HBRUSH newBrush = CreateSolidBrush(fill);
    auto oldPen = SelectObject(hdc, newPen);
    auto oldBrush = SelectObject(hdc, newBrush);
    draw();
    // Deselected before the deletes, as GDI does not delete a pen or brush in use by a device.
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(newPen);
    DeleteObject(newBrush);
}

} // namespace

void CListMarkPainter::DrawMark(HDC hdc, int x, int y, int mark) {
    HBRUSH key = CreateSolidBrush(LOGO_BADGE_KEY);
    RECT cell{x, y, x + LOGO_ICON_WIDTH, y + LOGO_ICON_HEIGHT};
    FillRect(hdc, &cell, key);
    DeleteObject(key);
    const int cx = x + LOGO_ICON_WIDTH / 2;
    const int cy = y + LOGO_ICON_HEIGHT / 2;
    const COLORREF ink = RGB(30, 30, 40);
    if (mark < 29) {
        // A mark is status + 7 * kind: 17 is status 3 of kind 2, a yellow dot with a thick pink
        // ring, and 26 is status 5 of kind 3, a grey dot crossed out. Remainder 0 and kind 1 have
        // no picture.
        const int status = mark % 7;
        const int kind = mark / 7;
        if (status < 1 || kind == 1) {
            return;
        }
        const COLORREF ring = kind == 2 ? RGB(255, 90, 160) : ink;
        // The right and bottom edges are exclusive, so -5 to +6 gives 11 pixels centred on the
        // cell's middle.
        Draw(hdc, ring, kStatus[status - 1], kind == 2 ? 2 : 1,
             [&] { Ellipse(hdc, cx - 5, cy - 5, cx + 6, cy + 6); });
        if (kind == 3) {
            Draw(hdc, ink, ink, 2, [&] {
                MoveToEx(hdc, cx - 5, cy - 5, nullptr);
                LineTo(hdc, cx + 5, cy + 5);
                MoveToEx(hdc, cx + 5, cy - 5, nullptr);
                LineTo(hdc, cx - 5, cy + 5);
            });
        }
        return;
    }
    if (mark == 29) {
        // A free seat: a hollow square.
        Draw(hdc, RGB(200, 200, 200), RGB(35, 112, 162), 1,
             [&] { Rectangle(hdc, cx - 5, cy - 5, cx + 6, cy + 6); });
        return;
    }
    const int shield = mark - 30;
    // Marks 30 to 38 have a colour; the strip's last mark, 39, stays blank here.
    if (shield >= static_cast<int>(std::size(kShields))) {
        return;
    }
    POINT outline[] = {{cx - 6, cy - 6}, {cx + 6, cy - 6}, {cx + 6, cy + 1}, {cx, cy + 7}, {cx - 6, cy + 1}};
    Draw(hdc, ink, kShields[shield], 1, [&] { Polygon(hdc, outline, 5); });
}
