#include "platform/mfc/Bitmap.h"

#include "platform/mfc/DC.h"
#include "tests/platform/skin/SkinImages.h"
#include "tests/support/Canvas.h"

#include <gtest/gtest.h>
#include <thread>

using test::Canvas;

namespace {

using namespace test::skin;

constexpr UINT kBitmapId = 4601;

// 3 x 2: red, green, blue on the top row, white below.
COLORREF Stripes(int x, int y) {
    if (y == 1) {
        return kWhite;
    }
    return x == 0 ? kRed : x == 1 ? kGreen : kBlue;
}

// Copies the bitmap onto the canvas at (x, y) through a memory device.
void DrawOnto(Canvas& canvas, CBitmap& bitmap, int x, int y) {
    CDC memory(CreateCompatibleDC(canvas.dc()));
    CBitmap* old = memory.SelectObject(&bitmap);
    ASSERT_NE(old, nullptr);
    BITMAP info{};
    ASSERT_EQ(bitmap.GetBitmap(&info), static_cast<int>(sizeof(BITMAP)));
    BitBlt(canvas.dc(), x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    DeleteDC(memory.Detach());
}

TEST(CBitmapTest, LoadsAResourceOnceAndDrawsIt) {
    // The application's resource handle is null here: the resource is registered for every module.
    ScopedBitmapResource resource(nullptr, kBitmapId, Bmp24(3, 2, Stripes));
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.LoadBitmap(kBitmapId + 1));
    EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
    ASSERT_TRUE(bitmap.LoadBitmap(kBitmapId));
    // An object holds one bitmap: a second load is refused and keeps the first.
    HGDIOBJ first = bitmap.GetSafeHandle();
    EXPECT_FALSE(bitmap.LoadBitmap(kBitmapId));
    EXPECT_EQ(bitmap.GetSafeHandle(), first);

    BITMAP info{};
    ASSERT_TRUE(bitmap.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);

    Canvas canvas(5, 4);
    DrawOnto(canvas, bitmap, 1, 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(canvas.At(x, y), inside ? Stripes(x - 1, y - 1) : kWhite) << x << "," << y;
        }
    }
}

TEST(CBitmapTest, CreatesLikeADeviceOrFromBits) {
    CDC screen(GetDC(nullptr));
    CBitmap compatible;
    ASSERT_TRUE(compatible.CreateCompatibleBitmap(&screen, 7, 5));
    BITMAP info{};
    ASSERT_TRUE(compatible.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 5);
    EXPECT_EQ(info.bmBitsPixel, 32);
    ReleaseDC(nullptr, screen.Detach());

    // One bit a pixel, rows 16-bit aligned: 1010 on top, 0101 below.
    const BYTE rows[] = {0xA0, 0x00, 0x50, 0x00};
    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(4, 2, 1, 1, rows));
    ASSERT_TRUE(mono.GetBitmap(&info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidthBytes, 2);
    Canvas canvas(4, 2);
    DrawOnto(canvas, mono, 0, 0);
    const COLORREF black = RGB(0, 0, 0);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(1, 0), black);
    EXPECT_EQ(canvas.At(0, 1), black);
    EXPECT_EQ(canvas.At(1, 1), kWhite);

    EXPECT_FALSE(mono.CreateBitmap(4, 2, 1, 32, nullptr));
    CBitmap none;
    EXPECT_EQ(none.GetBitmap(&info), 0);
}

TEST(CBitmapTest, OwnershipFollowsAttachAndDetachAndFromHandleFindsTheOwner) {
    HBITMAP handle = CreateBitmap(2, 2, 1, 32, nullptr);
    ASSERT_NE(handle, nullptr);
    {
        CBitmap owner;
        ASSERT_TRUE(owner.Attach(handle));
        EXPECT_FALSE(owner.Attach(handle));
        EXPECT_EQ(CBitmap::FromHandle(handle), &owner);
        // Other threads find the owner too.
        CBitmap* seen = nullptr;
        std::thread([&] { seen = CBitmap::FromHandle(handle); }).join();
        EXPECT_EQ(seen, &owner);
        EXPECT_EQ(static_cast<HBITMAP>(owner), handle);
        EXPECT_EQ(owner.Detach(), reinterpret_cast<HGDIOBJ>(handle));
        EXPECT_EQ(owner.GetSafeHandle(), nullptr);
    }
    // The detached handle outlived its object; a wrapper of it does not own it.
    EXPECT_EQ(GetObjectType(handle), OBJ_BITMAP);
    CBitmap* wrapper = CBitmap::FromHandle(handle);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(CBitmap::FromHandle(handle), wrapper);
    EXPECT_EQ(CBitmap::FromHandle(nullptr), nullptr);
    {
        CBitmap owner;
        ASSERT_TRUE(owner.Attach(handle));
        EXPECT_EQ(CBitmap::FromHandle(handle), &owner);
    }
    // An owner deletes its bitmap when it goes.
    EXPECT_EQ(GetObjectType(handle), 0u);
}

TEST(CBitmapTest, SelectingReturnsTheReplacedBitmap) {
    HDC memory = CreateCompatibleDC(nullptr);
    CDC dc(memory);
    CBitmap first;
    CBitmap second;
    ASSERT_TRUE(first.CreateBitmap(2, 2, 1, 32, nullptr));
    ASSERT_TRUE(second.CreateBitmap(2, 2, 1, 32, nullptr));
    // A new memory device's own bitmap comes back as an object that can be selected again.
    CBitmap* original = dc.SelectObject(&first);
    ASSERT_NE(original, nullptr);
    BITMAP info{};
    ASSERT_TRUE(original->GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(dc.SelectObject(&second), &first);
    EXPECT_EQ(dc.SelectObject(original), &second);
    EXPECT_EQ(dc.SelectObject(static_cast<CBitmap*>(nullptr)), nullptr);
    CDC empty;
    EXPECT_EQ(empty.SelectObject(&first), nullptr);
    DeleteDC(dc.Detach());
}

} // namespace
