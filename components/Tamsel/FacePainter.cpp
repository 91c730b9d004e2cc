/*
 * Paints avatar faces and glory badges with plain GDI shapes. Each picture starts by flooding its
 * area with a key colour, then lays shapes over it from back to front, so the order of the drawing
 * calls decides what stays visible. The look follows from the number alone, which lets the same
 * avatar be drawn again at another size and still match.
 */
#include "components/Tamsel/FacePainter.h"

#include "components/Tamsel/LogoResource.h"

#include <iterator>

namespace {

// Head and badge colours; none of them is one of the two key colours.
constexpr COLORREF kHeads[] = {RGB(250, 214, 170), RGB(236, 188, 140), RGB(198, 144, 100),
                               RGB(255, 226, 196), RGB(170, 206, 250), RGB(196, 240, 176),
                               RGB(250, 190, 210), RGB(220, 200, 250)};
constexpr COLORREF kBadges[] = {RGB(205, 127, 50), RGB(192, 192, 192), RGB(255, 200, 40), RGB(80, 160, 255),
                                RGB(220, 60, 60),  RGB(120, 200, 90),  RGB(160, 90, 220), RGB(40, 40, 40)};

void Fill(HDC hdc, int left, int top, int right, int bottom, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT rect{left, top, right, bottom};
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// Draws with a solid pen and brush of the given colours, selected for the call only.
template <typename Draw> void WithColours(HDC hdc, COLORREF pen, COLORREF fill, Draw draw) {
    HPEN newPen = CreatePen(PS_SOLID, 1, pen);
    HBRUSH newBrush = CreateSolidBrush(fill);
    auto oldPen = SelectObject(hdc, newPen);
    auto oldBrush = SelectObject(hdc, newBrush);
    draw();
    // The old objects go back in before the deletes, because GDI does not delete a pen or brush
    // that is still selected into a device.
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(newPen);
    DeleteObject(newBrush);
}

} // namespace

void CFacePainter::DrawFace(HDC hdc, int x, int y, int size, int index, bool member) {
    Fill(hdc, x, y, x + size, y + size, LOGO_FACE_KEY);
    // All features are measured in sixteenths of the size: 2 pixels at 32, 1 at 16. The floor of 1
    // keeps them from shrinking to nothing below 16.
    const int unit = size / 16 > 0 ? size / 16 : 1;
    // A member's head starts lower, exactly at the base of the crown drawn last.
    const int top = member ? y + 4 * unit : y + unit;
    const COLORREF head = kHeads[index % std::size(kHeads)];
    const COLORREF ink = RGB(40, 30, 30);
    WithColours(hdc, ink, head, [&] { Ellipse(hdc, x + unit, top, x + size - unit, y + size - unit); });
    const int centre = x + size / 2;
    const int eyeY = top + (y + size - unit - top) * 2 / 5;
    // The gap changes every eight indexes, after one round of head colours. Index 9 has head 1,
    // gap 3 and a smile; colour, gap and mouth together repeat after 24 indexes.
    const int eyeGap = (index / 8) % 3 + 2;
    WithColours(hdc, ink, ink, [&] {
        Ellipse(hdc, centre - eyeGap * unit - unit, eyeY, centre - eyeGap * unit + unit, eyeY + 2 * unit);
        Ellipse(hdc, centre + eyeGap * unit - unit, eyeY, centre + eyeGap * unit + unit, eyeY + 2 * unit);
    });
    // The mouth: a smile, a straight line or an open mouth, by the index.
    const int mouthY = y + size - 5 * unit;
    // The red brush shows only in the open mouth, since Polyline and LineTo use just the pen.
    WithColours(hdc, ink, RGB(200, 40, 40), [&] {
        switch (index % 3) {
        case 0: {
            POINT smile[] = {{centre - 3 * unit, mouthY - unit},
                             {centre, mouthY + unit},
                             {centre + 3 * unit, mouthY - unit}};
            Polyline(hdc, smile, 3);
            break;
        }
        case 1:
            MoveToEx(hdc, centre - 2 * unit, mouthY, nullptr);
            LineTo(hdc, centre + 2 * unit, mouthY);
            break;
        default:
            Ellipse(hdc, centre - unit - 1, mouthY - unit, centre + unit + 1, mouthY + unit + 1);
            break;
        }
    });
    if (member) {
        POINT crown[] = {{x + 4 * unit, y + 4 * unit},        {x + 4 * unit, y},
                         {x + 6 * unit, y + 2 * unit},        {centre, y},
                         {x + size - 6 * unit, y + 2 * unit}, {x + size - 4 * unit, y},
                         {x + size - 4 * unit, y + 4 * unit}};
        WithColours(hdc, RGB(150, 110, 0), RGB(255, 200, 0), [&] { Polygon(hdc, crown, 7); });
    }
}

void CFacePainter::DrawBadge(HDC hdc, int x, int y, int number) {
    Fill(hdc, x, y, x + LOGO_ICON_WIDTH, y + LOGO_ICON_HEIGHT, LOGO_BADGE_KEY);
    // Colours repeat every eight badges and the pips tell the rounds apart: badge 9 has the first
    // colour again, but 8 / 8 + 1 = 2 pips.
    const COLORREF colour = kBadges[(number - 1) % std::size(kBadges)];
    WithColours(hdc, RGB(60, 40, 0), colour, [&] {
        POINT shield[] = {{x + 4, y + 1}, {x + 16, y + 1}, {x + 16, y + 9}, {x + 10, y + 14}, {x + 4, y + 9}};
        Polygon(hdc, shield, 5);
    });
    // One to four pips for the level within its colour.
    const int pips = (number - 1) / static_cast<int>(std::size(kBadges)) + 1;
    WithColours(hdc, RGB(255, 255, 255), RGB(255, 255, 255), [&] {
        // Four pips fill the shield's width, so higher numbers stay at four.
        for (int i = 0; i < pips && i < 4; ++i) {
            Rectangle(hdc, x + 6 + 3 * i, y + 5, x + 8 + 3 * i, y + 7);
        }
    });
}
