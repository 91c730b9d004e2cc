/*
 * Checks the block transfer calls by drawing on small in-memory canvases and reading single pixels
 * back. The tests cover raster operations, pattern fills, conversion between 1-bit and colour
 * bitmaps, scaling and mirroring, overlapping copies, colour keys and alpha blending. Expected
 * values are mostly exact colours, with probes placed on both sides of an edge so that an error of
 * one pixel shows. Brushes and bitmaps are created per test and taken out of their device before
 * they are deleted.
 */
#include "tests/support/Canvas.h"

#include <vector>

#include <gtest/gtest.h>

using test::Canvas;

namespace {

// These colours give a different result for each operation in the table below, so one operation
// run in place of another is noticed. Source and destination, for example, give 05 30 00 for AND,
// 5F F3 FF for OR and 5A C3 FF for XOR, in red, green, blue order.
constexpr COLORREF kDst = RGB(0x0F, 0x33, 0xC3);
constexpr COLORREF kSrc = RGB(0x55, 0xF0, 0x3C);
constexpr COLORREF kPat = RGB(0xA5, 0x0F, 0x99);

} // namespace

TEST(Blit, EachRasterOperationCombinesPatternSourceAndDestination) {
    const struct {
        DWORD rop;
        // Works on whole packed colours, since bitwise operations carry nothing between channels.
        // The inverting cases mask with 0xFFFFFF because ~ also sets the unused top byte.
        COLORREF (*expect)(COLORREF p, COLORREF s, COLORREF d);
    } cases[] = {
        {SRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return s; }},
        {SRCAND, [](COLORREF, COLORREF s, COLORREF d) { return s & d; }},
        {SRCINVERT, [](COLORREF, COLORREF s, COLORREF d) { return s ^ d; }},
        {SRCPAINT, [](COLORREF, COLORREF s, COLORREF d) { return s | d; }},
        {PATCOPY, [](COLORREF p, COLORREF, COLORREF) { return p; }},
        {PATINVERT, [](COLORREF p, COLORREF, COLORREF d) { return p ^ d; }},
        {DSTINVERT, [](COLORREF, COLORREF, COLORREF d) { return ~d & 0xFFFFFF; }},
        {NOTSRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return ~s & 0xFFFFFF; }},
        {MERGECOPY, [](COLORREF p, COLORREF s, COLORREF) { return p & s; }},
        {BLACKNESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF{0}; }},
        {WHITENESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF{0xFFFFFF}; }},
    };
    Canvas src(8, 8, kSrc);
    for (const auto& c : cases) {
        // A new destination for each case, so that no result feeds into the next operation.
        Canvas dst(8, 8, kDst);
        HBRUSH brush = CreateSolidBrush(kPat);
        // The selected brush is the pattern operand of the raster operation.
        HBRUSH old = SelectObject(dst.dc(), brush);
        ASSERT_TRUE(BitBlt(dst.dc(), 2, 2, 4, 4, src.dc(), 0, 0, c.rop));
        SelectObject(dst.dc(), old);
        DeleteObject(brush);
        // The copy covers 2 to 5 in both directions (2 + 4 = 6 is excluded), so 3,3 lies inside
        // while 1,1 and 6,6 touch its corners from outside.
        EXPECT_EQ(dst.At(3, 3), c.expect(kPat, kSrc, kDst)) << std::hex << c.rop;
        EXPECT_EQ(dst.At(1, 1), kDst) << "outside the rectangle " << std::hex << c.rop;
        EXPECT_EQ(dst.At(6, 6), kDst) << "right and bottom edges are outside " << std::hex << c.rop;
    }
}

TEST(Blit, PatBltRefusesSourceOperationsAndTilesHatches) {
    Canvas dst(16, 16, RGB(255, 255, 255));
    // PatBlt has no source device, so an operation that needs one has to fail.
    EXPECT_FALSE(PatBlt(dst.dc(), 0, 0, 4, 4, SRCCOPY));
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
    SelectObject(dst.dc(), hatch);
    SetBkMode(dst.dc(), TRANSPARENT);
    EXPECT_TRUE(PatBlt(dst.dc(), 0, 0, 16, 16, PATCOPY));
    SelectObject(dst.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(hatch);
    // The cross repeats every 8 pixels; the gaps keep the background on a transparent device.
    EXPECT_EQ(dst.At(4, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(0, 4), RGB(255, 0, 0));
    // 12 mod 8 is 4, the vertical line of the second tile; row 9 is not on a horizontal line, so
    // this pixel proves the repeat.
    EXPECT_EQ(dst.At(12, 9), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(1, 1), RGB(255, 255, 255));
}

TEST(Blit, MonoBitmapsTakeTextAndBackgroundColours) {
    // A 1-bit bitmap: rows 16-bit aligned, 1 bits white, 0 bits black.
    const BYTE rows[4][2] = {{0xF0, 0}, {0xF0, 0}, {0x0F, 0}, {0x0F, 0}};
    HBITMAP mono = CreateBitmap(8, 4, 1, 1, rows);
    ASSERT_NE(mono, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC monoDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(monoDc, mono);

    // Mono to colour: 0 bits draw the text colour, 1 bits the background colour.
    Canvas colour(8, 4, RGB(9, 9, 9));
    SetTextColor(colour.dc(), RGB(200, 0, 0));
    SetBkColor(colour.dc(), RGB(0, 0, 200));
    BitBlt(colour.dc(), 0, 0, 8, 4, monoDc, 0, 0, SRCCOPY);
    // Row 0 is 0xF0, highest bit leftmost: pixels 0 to 3 are 1 and take the blue background, 4 to
    // 7 are 0 and take the red text colour. Row 3 is 0x0F and gives the reverse.
    EXPECT_EQ(colour.At(0, 0), RGB(0, 0, 200));
    EXPECT_EQ(colour.At(7, 0), RGB(200, 0, 0));
    EXPECT_EQ(colour.At(0, 3), RGB(200, 0, 0));
    EXPECT_EQ(colour.At(7, 3), RGB(0, 0, 200));

    // Colour to mono: the source's background colour becomes white (1), everything else black.
    Canvas picture(8, 4, RGB(0, 255, 0));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT left{0, 0, 4, 4};
    FillRect(picture.dc(), &left, red);
    DeleteObject(red);
    // For this direction the background colour is read from the source device, not from the mono
    // one.
    SetBkColor(picture.dc(), RGB(0, 255, 0));
    BitBlt(monoDc, 0, 0, 8, 4, picture.dc(), 0, 0, SRCCOPY);
    BYTE out[8] = {};
    // Four rows of two bytes make 8. Byte 6 therefore starts row 3, and 0x0F says that the red
    // left half became 0 and the green right half 1.
    EXPECT_EQ(GetBitmapBits(mono, sizeof out, out), 8);
    EXPECT_EQ(out[0], 0x0F);
    EXPECT_EQ(out[6], 0x0F);

    // The classic mask trick: SRCAND with the mask, then SRCPAINT with the image.
    Canvas scene(8, 4, RGB(50, 60, 70));
    // Black text and white background turn the mask into all-zero and all-one colours, so SRCAND
    // clears the left half and keeps the right half unchanged.
    SetTextColor(scene.dc(), RGB(0, 0, 0));
    SetBkColor(scene.dc(), RGB(255, 255, 255));
    BitBlt(scene.dc(), 0, 0, 8, 4, monoDc, 0, 0, SRCAND); // keeps the scene where the mask is white
    // The sprite is black outside its shape, because SRCPAINT with black leaves the scene as it
    // is.
    Canvas sprite(8, 4, RGB(0, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(sprite.dc(), &left, blue);
    DeleteObject(blue);
    BitBlt(scene.dc(), 0, 0, 8, 4, sprite.dc(), 0, 0, SRCPAINT);
    EXPECT_EQ(scene.At(0, 0), RGB(0, 0, 255));  // the sprite where the mask is black
    EXPECT_EQ(scene.At(7, 0), RGB(50, 60, 70)); // the scene elsewhere

    SelectObject(monoDc, old);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

TEST(Blit, StretchScalesAndMirrors) {
    Canvas src(2, 2);
    SetPixel(src.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(src.dc(), 1, 0, RGB(0, 255, 0));
    SetPixel(src.dc(), 0, 1, RGB(0, 0, 255));
    SetPixel(src.dc(), 1, 1, RGB(0, 0, 0));
    Canvas dst(8, 8);
    // Each source pixel becomes a 4x4 block: column 3 samples 3 * 2 / 8 = 0 and column 4 samples 4
    // * 2 / 8 = 1, so the checks at 3 and 4 straddle the seam.
    ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 8, 8, src.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(4, 3), RGB(0, 255, 0));
    EXPECT_EQ(dst.At(3, 4), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(7, 7), RGB(0, 0, 0));
    // A negative destination width mirrors left to right.
    ASSERT_TRUE(StretchBlt(dst.dc(), 8, 0, -8, 8, src.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dst.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(dst.At(7, 0), RGB(255, 0, 0));
    // A device may copy onto itself, overlapping.
    Canvas strip(6, 1);
    for (int x = 0; x < 3; ++x) {
        SetPixel(strip.dc(), x, 0, RGB(x * 100, 0, 0));
    }
    // Shifts 0, 100, 200 one pixel right. A plain left-to-right copy in place would read pixels it
    // had just written and spread the first value over all three.
    BitBlt(strip.dc(), 1, 0, 3, 1, strip.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(strip.At(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(strip.At(2, 0), RGB(100, 0, 0));
    EXPECT_EQ(strip.At(3, 0), RGB(200, 0, 0));
}

// Copies onto the same surface in every direction read what was there before; destination pixels
// whose sample falls outside the source are left alone, stretched or not.
TEST(Blit, SelfOverlapAndSourceEdges) {
    // The colour encodes the position, so a wrong pixel tells where it was read from. The largest
    // value is 7 * 30 = 210, which fits a channel.
    auto original = [](int x, int y) { return RGB(x * 30, y * 30, 7); };
    const struct {
        int dx, dy, sx, sy;
    } moves[] = {{0, 2, 0, 0}, {0, 0, 0, 2}, {2, 1, 0, 0}, {0, 0, 3, 1}, {1, 0, 0, 3}};
    for (const auto& m : moves) {
        Canvas c(8, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                SetPixel(c.dc(), x, y, original(x, y));
            }
        }
        ASSERT_TRUE(BitBlt(c.dc(), m.dx, m.dy, 5, 5, c.dc(), m.sx, m.sy, SRCCOPY));
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                ASSERT_EQ(c.At(m.dx + x, m.dy + y), original(m.sx + x, m.sy + y))
                    << "move " << m.dx << "," << m.dy << " from " << m.sx << "," << m.sy << " at " << x << ","
                    << y;
            }
        }
    }
    Canvas src(4, 4, RGB(1, 2, 3));
    Canvas dst(8, 8, RGB(200, 0, 0));
    // Destination x samples source x - 2, which lies inside the 4-pixel source for x from 2 to 5.
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 8, 8, src.dc(), -2, -2, SRCCOPY));
    EXPECT_EQ(dst.At(1, 1), RGB(200, 0, 0));
    EXPECT_EQ(dst.At(2, 2), RGB(1, 2, 3));
    EXPECT_EQ(dst.At(5, 5), RGB(1, 2, 3));
    EXPECT_EQ(dst.At(6, 6), RGB(200, 0, 0));
    dst.Fill(RGB(200, 0, 0));
    // Destination x samples 2 + x / 2: column 3 reads source column 3, the last one, and column 4
    // would read column 4, which does not exist.
    ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 8, 8, src.dc(), 2, 2, 4, 4, SRCCOPY)); // its right half is outside
    EXPECT_EQ(dst.At(3, 3), RGB(1, 2, 3));
    EXPECT_EQ(dst.At(4, 3), RGB(200, 0, 0));
    EXPECT_EQ(dst.At(3, 4), RGB(200, 0, 0));
}

TEST(Blit, TransparentBltLeavesTheKeyColourOut) {
    Canvas src(4, 4, RGB(255, 0, 255));
    SetPixel(src.dc(), 1, 1, RGB(10, 20, 30));
    SetPixel(src.dc(), 2, 2, RGB(255, 0, 254)); // near the key is not the key
    Canvas dst(8, 8, RGB(0, 128, 0));
    // Scaling must take whole source pixels: blending neighbours would produce colours that no
    // longer equal the key and leave a fringe.
    ASSERT_TRUE(TransparentBlt(dst.dc(), 0, 0, 8, 8, src.dc(), 0, 0, 4, 4, RGB(255, 0, 255)));
    EXPECT_EQ(dst.At(0, 0), RGB(0, 128, 0));
    EXPECT_EQ(dst.At(2, 2), RGB(10, 20, 30));
    EXPECT_EQ(dst.At(3, 3), RGB(10, 20, 30)); // scaled by two
    EXPECT_EQ(dst.At(5, 5), RGB(255, 0, 254));
    EXPECT_EQ(dst.At(7, 0), RGB(0, 128, 0));
}

TEST(Blit, AlphaBlendByConstantAndByPremultipliedPixels) {
    Canvas dst(4, 1, RGB(0, 0, 200));
    Canvas src(4, 1, RGB(200, 0, 0));
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    // Alpha 128 of 255 gives red 200 * 128 / 255, about 100, and leaves blue 200 * 127 / 255, also
    // about 100; the tolerance allows for rounding. The blend is two pixels wide, so column 3
    // keeps its colour.
    ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 2, 1, half));
    COLORREF mixed = dst.At(0, 0);
    EXPECT_NEAR(GetRValue(mixed), 100, 2);
    EXPECT_NEAR(GetBValue(mixed), 100, 2);
    EXPECT_EQ(dst.At(3, 0), RGB(0, 0, 200));

    // Per-pixel alpha: premultiplied source, a fully transparent pixel leaves the destination.
    src.SetRaw(0, 0, 0x80400000); // alpha 128, red 64 premultiplied
    src.SetRaw(1, 0, 0x00000000);
    src.SetRaw(2, 0, 0xFF00FF00);
    Canvas back(3, 1, RGB(0, 0, 200));
    // A constant alpha of 255 leaves the weighting to the pixels' own alpha.
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(back.dc(), 0, 0, 3, 1, src.dc(), 0, 0, 3, 1, perPixel));
    // Premultiplied red is added as it stands, so it remains 64 and is not halved again; blue
    // keeps 127/255 of 200.
    EXPECT_NEAR(GetRValue(back.At(0, 0)), 64, 1);
    EXPECT_NEAR(GetBValue(back.At(0, 0)), 100, 2);
    EXPECT_EQ(back.At(1, 0), RGB(0, 0, 200));
    EXPECT_EQ(back.At(2, 0), RGB(0, 255, 0));
    // The first field is the blend operation, and anything but AC_SRC_OVER (0) is refused.
    BLENDFUNCTION bad{1, 0, 255, 0};
    EXPECT_FALSE(AlphaBlend(back.dc(), 0, 0, 3, 1, src.dc(), 0, 0, 3, 1, bad));
}
