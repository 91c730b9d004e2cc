/*
 * Tests text output by measuring a string, drawing it on a Canvas and comparing the box of inked
 * pixels with the measurement. Text is passed as GBK bytes, and counts are in bytes, not
 * characters. Most limits are ranges because glyph ink does not fill its cell exactly. Fonts made
 * here are deselected, by selecting a stock font, before they are deleted. Where one test draws
 * several times, it refills the canvas so that each ink box belongs to one drawing.
 */
#include "tests/support/Canvas.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

using test::Canvas;

namespace {

// The sign of the height chooses its meaning, as in GDI: negative gives the em height, positive
// the height of the whole cell. The charset and face name ask for a Chinese font.
HFONT SongTi(int height) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    std::strcpy(lf.lfFaceName, "宋体");
    return CreateFontIndirect(&lf);
}

} // namespace

TEST(Text, CjkTextDrawsVisibleGlyphsOfTheExpectedExtent) {
    Canvas canvas(200, 40);
    HFONT font = SongTi(-16);
    SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    const char* text = "中文测试"; // GBK: four characters, eight bytes
    // Guards the encoding of the literal: if it were compiled as UTF-8 it would have twelve bytes,
    // and the counts of 8 below would cut it.
    ASSERT_EQ(std::strlen(text), 8u);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), text, 8, &size));
    // A CJK character is one em wide.
    EXPECT_GE(size.cx, 4 * 16 - 2);
    // Four characters of 16 pixels make 64, so the accepted width is 62 to 68.
    EXPECT_LE(size.cx, 4 * 16 + 4);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    EXPECT_EQ(size.cy, tm.tmHeight);
    EXPECT_GE(tm.tmHeight, 16);
    EXPECT_LE(tm.tmHeight, 24);
    ASSERT_TRUE(TextOut(canvas.dc(), 10, 5, text, 8));
    // The drawing starts at x 10, so ink may begin a little later but never earlier, and it must
    // end within the measured width.
    RECT ink = canvas.InkBox();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 13);
    EXPECT_GE(ink.right - ink.left, 4 * 16 - 6);
    EXPECT_LE(ink.right, 10 + size.cx + 1);
    EXPECT_GE(ink.bottom - ink.top, 12);
    EXPECT_LE(ink.bottom, 5 + tm.tmHeight + 1);
    EXPECT_GT(canvas.CountInk(), 100); // strokes, not a box or nothing
    // A font must not be deleted while it is selected into a device context.
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(Text, InvalidGbkDrawsAReplacementMarkAndColoursAndBackgroundApply) {
    Canvas canvas(100, 30);
    SelectObject(canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
    // 0x81 is a lead byte but 0x20 cannot follow it, and 0xFF starts no GBK character. Only these
    // three bytes are passed, not the terminator.
    const char bad[] = {'\x81', '\x20', '\xFF', '\0'};
    SIZE size;
    GetTextExtentPoint32(canvas.dc(), bad, 3, &size);
    EXPECT_GT(size.cx, 0);
    SetTextColor(canvas.dc(), RGB(255, 0, 0));
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    ASSERT_TRUE(TextOut(canvas.dc(), 0, 0, bad, 3));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255)); // the opaque background behind the text
    bool red = false;
    for (int y = 0; y < 20 && !red; ++y) {
        for (int x = 0; x < size.cx && !red; ++x) {
            // Thresholds instead of pure red accept smoothed glyph edges, while the blue
            // background can never match.
            red = GetRValue(canvas.At(x, y)) > 200 && GetBValue(canvas.At(x, y)) < 60;
        }
    }
    EXPECT_TRUE(red);
    // A lead byte at the very end is cut, not read past.
    const char lead[] = {'a', '\xB0'};
    // The array has no terminator, so the count of 2 is the only thing that marks its end.
    EXPECT_TRUE(TextOut(canvas.dc(), 0, 0, lead, 2));
}

TEST(Text, DrawTextAlignsCalculatesBreaksAndEllipsizes) {
    Canvas canvas(300, 120);
    HFONT font = SongTi(-12);
    SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    TEXTMETRIC tm;
    GetTextMetrics(canvas.dc(), &tm);

    // DT_CALCRECT measures a single line.
    RECT calc{0, 0, 0, 0};
    int h = DrawText(canvas.dc(), "Hello 你好", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    SIZE size;
    // Ten bytes: six for "Hello " and two for each Chinese character. The same string is measured
    // above with -1, which means up to the terminator.
    GetTextExtentPoint32(canvas.dc(), "Hello 你好", 10, &size);
    EXPECT_EQ(calc.right, size.cx);
    EXPECT_EQ(h, calc.bottom);
    EXPECT_EQ(h, tm.tmHeight);

    // DT_WORDBREAK wraps at the width: three words of about 40 pixels in 60 give three lines.
    RECT wrap{0, 0, 60, 0};
    // DrawText returns the height of the text in pixels, not a number of lines, hence the
    // comparison with three line heights.
    int lines = DrawText(canvas.dc(), "aaaaaa bbbbbb cccccc", -1, &wrap, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(lines, 3 * tm.tmHeight - 2);
    EXPECT_LE(wrap.right, 60);
    // Chinese wraps between any two characters.
    RECT cjk{0, 0, 50, 0};
    // At 12 pixels each, about four characters fit into 50 pixels, so ten need more than one line.
    DrawText(canvas.dc(), "一二三四五六七八九十", -1, &cjk, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(cjk.bottom, 2 * tm.tmHeight);
    // Line breaks break lines, except on a single line.
    RECT two{0, 0, 200, 0};
    // "\r\n" counts as one break: two line heights, not three.
    EXPECT_EQ(DrawText(canvas.dc(), "one\r\ntwo", -1, &two, DT_CALCRECT), 2 * tm.tmHeight);
    RECT one{0, 0, 200, 0};
    EXPECT_EQ(DrawText(canvas.dc(), "one\r\ntwo", -1, &one, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);

    // DT_END_ELLIPSIS keeps a long line inside its rectangle; without it, clipping cuts the text.
    RECT box{10, 10, 70, 30};
    DrawText(canvas.dc(), "a long text that does not fit here", -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS);
    // The DT_CALCRECT calls before this only measure, so the ink comes from this one string.
    RECT ink = canvas.InkBox();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 70);
    EXPECT_GE(ink.right, 55); // the ellipsis reaches the right edge
    canvas.Fill(RGB(255, 255, 255));
    DrawText(canvas.dc(), "a long text that does not fit here", -1, &box, DT_SINGLELINE);
    EXPECT_LE(canvas.InkBox().right, 70);
    canvas.Fill(RGB(255, 255, 255));
    DrawText(canvas.dc(), "a long text that does not fit here", -1, &box, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(canvas.InkBox().right, 70);

    // Centring, right alignment and vertical centring on a single line.
    canvas.Fill(RGB(255, 255, 255));
    RECT wide{0, 0, 300, 120};
    DrawText(canvas.dc(), "中", -1, &wide, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ink = canvas.InkBox();
    // The middle of the 300 by 120 rectangle is (150, 60); the tolerance allows for ink that sits
    // off centre in its cell.
    EXPECT_NEAR((ink.left + ink.right) / 2, 150, 3);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 60, 4);
    canvas.Fill(RGB(255, 255, 255));
    DrawText(canvas.dc(), "中", -1, &wide, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    ink = canvas.InkBox();
    EXPECT_GE(ink.right, 296);
    EXPECT_GE(ink.bottom, 112);

    // '&' underlines the next character unless DT_NOPREFIX; "&&" is one '&'.
    RECT prefixed{0, 0, 0, 0};
    DrawText(canvas.dc(), "&File", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
    RECT plain{0, 0, 0, 0};
    DrawText(canvas.dc(), "File", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    // The prefix character takes no width of its own, so both strings measure the same.
    EXPECT_EQ(prefixed.right, plain.right);
    RECT literal{0, 0, 0, 0};
    DrawText(canvas.dc(), "&File", -1, &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(literal.right, plain.right);

    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(Text, FontsMapFaceNamesAndHeights) {
    Canvas canvas(10, 10);
    // A positive height is the cell height.
    HFONT cell = SongTi(20);
    SelectObject(canvas.dc(), cell);
    TEXTMETRIC tm;
    GetTextMetrics(canvas.dc(), &tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1);
    LOGFONT back{};
    // GetObject returns the number of bytes it stored, so a full LOGFONT must come back, with the
    // face name as requested.
    EXPECT_EQ(GetObject(cell, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_STREQ(back.lfFaceName, "宋体");
    char face[LF_FACESIZE];
    GetTextFace(canvas.dc(), sizeof face, face);
    EXPECT_STREQ(face, "宋体");
    HFONT bold = CreateFont(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(canvas.dc(), bold);
    GetTextMetrics(canvas.dc(), &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    int fit = 0;
    int dx[8] = {};
    SIZE size;
    // The limit of 12 pixels is less than one Chinese character at this size, so only one or both
    // letters fit. The widths in dx are running totals, one entry per byte, and they cover the
    // whole string even past the part that fits.
    ASSERT_TRUE(GetTextExtentExPoint(canvas.dc(), "ab中", 4, 12, &fit, dx, &size));
    EXPECT_GT(dx[0], 0);
    EXPECT_LT(dx[0], dx[1]);
    EXPECT_EQ(dx[2], dx[3]); // both bytes of a double-byte character
    EXPECT_EQ(dx[3], size.cx);
    EXPECT_GE(fit, 1);
    EXPECT_LE(fit, 2);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(cell);
    DeleteObject(bold);
}
