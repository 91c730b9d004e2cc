#include "lobby/core/bitmaps/BitmapRegion.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(BitmapRegionTest, KeyColourWithToleranceIsLeftOut) {
    constexpr DWORD M = 0x00FF00FF, X = 0x00102030, N = 0x00F810F8; // N: magenta within 8
    const DWORD bits[] = {M, X, X, M, X, N, M, X};
    HBITMAP bitmap = CreateBitmap(4, 2, 1, 32, bits);
    ASSERT_NE(nullptr, bitmap);
    HRGN exact = CreateRegionFromBitmap(bitmap, 0xFF00FF, 0);
    ASSERT_NE(nullptr, exact);
    const bool wantExact[2][4] = {{false, true, true, false}, {true, true, false, true}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(wantExact[y][x], PtInRegion(exact, x, y) != FALSE) << x << "," << y;
        }
    }
    // The tolerance counts upward from the key: 0xF8 is below 0xFF, so N stays unless the key is lower.
    HRGN tolerant = CreateRegionFromBitmap(bitmap, 0xF000F0, 0x0F100F);
    EXPECT_FALSE(PtInRegion(tolerant, 1, 1));
    EXPECT_FALSE(PtInRegion(tolerant, 0, 0));
    EXPECT_TRUE(PtInRegion(tolerant, 1, 0));
    EXPECT_EQ(nullptr, CreateRegionFromBitmap(nullptr, 0xFF00FF, 0));
    DeleteObject(exact);
    DeleteObject(tolerant);
    DeleteObject(bitmap);
}

// A checkerboard has a run for every other pixel: 2500 rectangles, more than one batch; every
// pixel lands where it belongs. A bitmap of nothing but the key gives an empty region.
TEST(BitmapRegionTest, ManyRunsAcrossBatchesAndAnAllKeyBitmap) {
    constexpr int kWidth = 100, kHeight = 50;
    std::vector<DWORD> bits(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bits[static_cast<std::size_t>(y * kWidth + x)] = (x + y) % 2 == 0 ? 0x00FF00FF : 0x00336699;
        }
    }
    HBITMAP board = CreateBitmap(kWidth, kHeight, 1, 32, bits.data());
    HRGN region = CreateRegionFromBitmap(board, 0xFF00FF, 0);
    ASSERT_NE(nullptr, region);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            wrong += (PtInRegion(region, x, y) != FALSE) != ((x + y) % 2 == 1) ? 1 : 0;
        }
    }
    EXPECT_EQ(0, wrong);
    RECT box{};
    EXPECT_EQ(COMPLEXREGION, GetRgnBox(region, &box));
    EXPECT_EQ(0, box.left);
    EXPECT_EQ(kWidth, box.right);
    EXPECT_EQ(kHeight, box.bottom);
    DeleteObject(region);
    DeleteObject(board);

    const std::vector<DWORD> key(16, 0x00FF00FF);
    HBITMAP blank = CreateBitmap(4, 4, 1, 32, key.data());
    HRGN empty = CreateRegionFromBitmap(blank, 0xFF00FF, 0);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(NULLREGION, GetRgnBox(empty, &box));
    DeleteObject(empty);
    DeleteObject(blank);
}

} // namespace
