/*
 * Checks drawing on a memory canvas: regions and clipping, saved device state, lines and pens,
 * filled shapes, frames and system colours, and the lifetime of selected objects. A test selects
 * pens, brushes or a clip into the canvas's device, draws, and then reads pixels or the bounding
 * box of what changed. State set on the device carries over from step to step within a test, so
 * the order of the calls matters. Most rectangles leave out their right and bottom edges, and many
 * probes sit just at those edges.
 */
#include "tests/support/Canvas.h"

#include "platform/gdi/RegionObject.h"

#include <gtest/gtest.h>

using test::Canvas;

TEST(Draw, RegionFillsAndClipsFollowTheRegion) {
    Canvas canvas(40, 30);
    HRGN round = CreateRoundRectRgn(5, 5, 35, 25, 12, 12);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    ASSERT_TRUE(FillRgn(canvas.dc(), round, red));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Compared in both directions for the whole canvas: a pixel is red exactly when the
            // region contains it, so filling and hit testing must agree on the rounded corners
            // too.
            ASSERT_EQ(canvas.At(x, y) == RGB(255, 0, 0), PtInRegion(round, x, y) != FALSE) << x << "," << y;
        }
    }
    // The same region as a clip: a fill of everything lands only inside it.
    canvas.Fill(RGB(255, 255, 255));
    EXPECT_EQ(SelectClipRgn(canvas.dc(), round), COMPLEXREGION);
    RECT clipBox;
    EXPECT_EQ(GetClipBox(canvas.dc(), &clipBox), COMPLEXREGION);
    // The box spans the region's outer bounds, although the corners themselves are cut away.
    EXPECT_EQ(clipBox.left, 5);
    EXPECT_EQ(clipBox.bottom, 25);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 40, 30};
    FillRect(canvas.dc(), &all, blue);
    EXPECT_EQ(canvas.At(20, 15), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255)); // the cut corner
    EXPECT_EQ(canvas.At(2, 15), RGB(255, 255, 255));
    // The clip region is a copy: changing the region afterwards changes nothing.
    OffsetRgn(round, 100, 100);
    EXPECT_FALSE(PtVisible(canvas.dc(), 2, 15));
    // Had the clip followed the region by 100,100, this point would no longer be visible.
    EXPECT_TRUE(PtVisible(canvas.dc(), 20, 15));
    // IntersectClipRect narrows it further, in logical coordinates; ExcludeClipRect cuts a hole.
    SetViewportOrgEx(canvas.dc(), 10, 0, nullptr);
    IntersectClipRect(canvas.dc(), 0, 0, 10, 30); // device 10..20
    ExcludeClipRect(canvas.dc(), 2, 10, 4, 12);   // device 12..14
    // The clip is held in device coordinates, so putting the origin back does not move it.
    SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    FillRect(canvas.dc(), &all, red);
    EXPECT_EQ(canvas.At(15, 15), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(25, 15), RGB(0, 0, 255)); // outside: still the earlier fill
    // The hole's first pixel keeps the blue of the earlier fill.
    EXPECT_EQ(canvas.At(12, 10), RGB(0, 0, 255));
    // No clip region again: everything.
    SelectClipRgn(canvas.dc(), nullptr);
    FillRect(canvas.dc(), &all, blue);
    // Blue counts as the background here, so zero means that the fill reached the whole canvas,
    // the former hole included.
    EXPECT_EQ(canvas.CountInk(RGB(0, 0, 255)), 0);
    DeleteObject(red);
    DeleteObject(blue);
    DeleteObject(round);
}

TEST(Draw, SaveAndRestoreKeepOriginsColoursObjectsAndClip) {
    Canvas canvas(20, 20);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    // SaveDC returns the depth of the saved state, starting at 1; the value is kept to return to
    // exactly this state later.
    int level = SaveDC(canvas.dc());
    EXPECT_EQ(level, 1);
    HPEN oldPen = SelectObject(canvas.dc(), pen);
    EXPECT_EQ(oldPen, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    SetTextColor(canvas.dc(), RGB(1, 2, 3));
    SetViewportOrgEx(canvas.dc(), 5, 5, nullptr);
    // With the origin at 5,5 this clips to device 5 to 7, which the last restore has to undo.
    IntersectClipRect(canvas.dc(), 0, 0, 2, 2);
    EXPECT_EQ(SaveDC(canvas.dc()), 2);
    SetTextColor(canvas.dc(), RGB(4, 5, 6));
    // A negative number counts back from the latest save, so this undoes the second colour and
    // keeps the first.
    EXPECT_TRUE(RestoreDC(canvas.dc(), -1));
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(1, 2, 3));
    // A positive number names a level: this returns to the state before the pen, colour, origin
    // and clip were changed.
    EXPECT_TRUE(RestoreDC(canvas.dc(), level));
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 0));
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN).get(), GetStockObject(BLACK_PEN).get());
    POINT origin;
    GetViewportOrgEx(canvas.dc(), &origin);
    EXPECT_EQ(origin.x, 0);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
    EXPECT_FALSE(RestoreDC(canvas.dc(), 1)); // nothing saved any more
    // The restore has put the black pen back, so this pen is no longer selected.
    DeleteObject(pen);
}

TEST(Draw, LinesLeaveOutTheirLastPixelAndStyledPensStep) {
    Canvas canvas(20, 20);
    MoveToEx(canvas.dc(), 2, 5, nullptr);
    LineTo(canvas.dc(), 10, 5);
    EXPECT_EQ(canvas.At(2, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(9, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(10, 5), RGB(255, 255, 255));
    POINT at;
    GetCurrentPositionEx(canvas.dc(), &at);
    // The position moves to the end point although that pixel was not drawn, so a following line
    // starts there and joined lines do not draw the point twice.
    EXPECT_EQ(at.x, 10);
    // A diagonal steps one pixel a row.
    MoveToEx(canvas.dc(), 0, 10, nullptr);
    LineTo(canvas.dc(), 5, 15);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(canvas.At(i, 10 + i), RGB(0, 0, 0)) << i;
    }
    // A dotted pen on a transparent background leaves gaps.
    canvas.Fill(RGB(255, 255, 255));
    HPEN dot = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    SelectObject(canvas.dc(), dot);
    // With an opaque background the gaps would be painted in the background colour.
    SetBkMode(canvas.dc(), TRANSPARENT);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 12, 0);
    // On at 0, off at 3 and on again at 6.
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(3, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(6, 0), RGB(255, 0, 0));
    // A wide pen covers its width.
    HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 0, 255));
    SelectObject(canvas.dc(), wide);
    MoveToEx(canvas.dc(), 5, 10, nullptr);
    LineTo(canvas.dc(), 15, 10);
    // Five pixels centred on row 10 cover rows 8 to 12; row 14 is clear of them.
    EXPECT_EQ(canvas.At(10, 8), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(10, 12), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(10, 14), RGB(255, 255, 255));
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(dot);
    DeleteObject(wide);
}

TEST(Draw, XorAndNotPensUndoThemselves) {
    Canvas canvas(16, 16, RGB(10, 200, 30));
    for (int mode : {R2_NOT, R2_XORPEN}) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
        SelectObject(canvas.dc(), pen);
        SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
        SetROP2(canvas.dc(), mode);
        Rectangle(canvas.dc(), 2, 2, 12, 12);
        COLORREF once = canvas.At(2, 2);
        // R2_NOT ignores the pen: 255 - 10, 255 - 200 and 255 - 30 give 245, 55, 225. XOR with
        // yellow flips red and green but leaves blue at 30. The probe is a corner, which would
        // show the old colour if two sides of the frame both drew it.
        EXPECT_EQ(once, mode == R2_NOT ? RGB(245, 55, 225) : RGB(10 ^ 255, 200 ^ 255, 30));
        EXPECT_EQ(canvas.At(6, 6), RGB(10, 200, 30)); // a null brush leaves the inside
        Rectangle(canvas.dc(), 2, 2, 12, 12);
        EXPECT_EQ(canvas.CountInk(RGB(10, 200, 30)), 0) << mode;
        // Back to plain drawing, so that the next mode starts from the default.
        SetROP2(canvas.dc(), R2_COPYPEN);
        SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
    // DrawFocusRect twice leaves nothing either.
    RECT focus{1, 1, 15, 15};
    DrawFocusRect(canvas.dc(), &focus);
    // Makes sure the first call drew something, or the zero below would prove nothing. The frame's
    // outline has 4 * 13 = 52 pixels, so 20 leaves room for a dotted one.
    EXPECT_GT(canvas.CountInk(RGB(10, 200, 30)), 20);
    DrawFocusRect(canvas.dc(), &focus);
    EXPECT_EQ(canvas.CountInk(RGB(10, 200, 30)), 0);
}

TEST(Draw, ShapesFillInsideTheirPenFrame) {
    Canvas canvas(30, 30);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    SelectObject(canvas.dc(), green);
    Rectangle(canvas.dc(), 2, 2, 10, 10);
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
    // The box ends before 10, so the frame's last row and column are 9.
    EXPECT_EQ(canvas.At(9, 9), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 255, 0));
    // Without a pen the rectangle is a pixel smaller on the right and bottom.
    canvas.Fill(RGB(255, 255, 255));
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    Rectangle(canvas.dc(), 2, 2, 10, 10);
    RECT box = canvas.InkBox();
    EXPECT_EQ(box.left, 2);
    // The box's right edge is exclusive: the fill covers columns 2 to 8, while with a pen it would
    // end at 10.
    EXPECT_EQ(box.right, 9);
    EXPECT_EQ(box.bottom, 9);
    // An ellipse: the frame's box is the given box, the corners stay empty.
    canvas.Fill(RGB(255, 255, 255));
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    Ellipse(canvas.dc(), 0, 0, 30, 20);
    box = canvas.InkBox();
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 20);
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(15, 10), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(15, 0), RGB(0, 0, 0));
    // A round rectangle keeps its straight edges and cuts its corners.
    canvas.Fill(RGB(255, 255, 255));
    RoundRect(canvas.dc(), 0, 0, 30, 20, 10, 10);
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(15, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(0, 10), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(15, 10), RGB(0, 255, 0));
    // A triangle.
    canvas.Fill(RGB(255, 255, 255));
    POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
    // The polygon closes itself from the last point to the first. Its slanted side is x + y = 20,
    // so 4,4 is inside and 15,15 outside.
    Polygon(canvas.dc(), triangle, 3);
    EXPECT_EQ(canvas.At(4, 4), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(15, 15), RGB(255, 255, 255));
    // Takes the green brush out of the device before it is deleted.
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(green);
}

TEST(Draw, FramesEdgesSystemColoursAndPixels) {
    Canvas canvas(20, 20);
    RECT r{2, 2, 12, 12};
    FrameRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(11, 11), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));
    // A system colour index plus one stands for its brush.
    FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(canvas.At(5, 5), GetSysColor(COLOR_BTNFACE));
    DeleteObject(GetSysColorBrush(COLOR_BTNFACE)); // a stock brush: stays
    EXPECT_NE(GetSysColorBrush(COLOR_BTNFACE), nullptr);
    RECT edge{0, 0, 20, 20};
    // A sunken edge is two pixels thick, dark at the top left and light at the bottom right.
    // BF_ADJUST shrinks the rectangle by that thickness, from 0..20 to 2..18.
    DrawEdge(canvas.dc(), &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(canvas.At(0, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(canvas.At(19, 19), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(canvas.At(1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(edge.left, 2);
    EXPECT_EQ(edge.right, 18);
    InvertRect(canvas.dc(), &edge);
    // This pixel was filled with the button face colour above, and the edge does not reach it. The
    // mask drops the top byte that ~ sets.
    EXPECT_EQ(canvas.At(3, 3), ~GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
    EXPECT_EQ(SetPixel(canvas.dc(), 4, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(canvas.dc(), 4, 4), RGB(1, 2, 3));
    // Column 40 is outside the 20-pixel canvas.
    EXPECT_EQ(GetPixel(canvas.dc(), 40, 4), CLR_INVALID);
}

TEST(Draw, DeletingASelectedObjectKeepsTheDeviceWorking) {
    Canvas canvas(8, 8);
    HBRUSH brush = CreateSolidBrush(RGB(7, 8, 9));
    SelectObject(canvas.dc(), brush);
    EXPECT_TRUE(DeleteObject(brush));
    // The deleted brush must go on painting while the device still has it selected.
    EXPECT_TRUE(PatBlt(canvas.dc(), 0, 0, 8, 8, PATCOPY));
    EXPECT_EQ(canvas.At(3, 3), RGB(7, 8, 9));
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))); // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
    EXPECT_EQ(GetObjectType(canvas.dc()), OBJ_MEMDC);
    // A made-up handle value is refused with null.
    EXPECT_EQ(SelectObject(canvas.dc(), reinterpret_cast<HBRUSH>(0x42)), nullptr);
}
