#include "tests/support/Canvas.h"
#include "tests/support/ChildProcess.h"

#include "platform/gdi/GdiImages.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/ImageDecoder.h"
#include "platform/gdi/ResourceStore.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using test::Canvas;

namespace {

using platform::gdi::ImageDecoder;
using platform::gdi::ResourceStore;

// The fixtures, written by an independent Python tool into a folder of this process's own.
class Fixtures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        m_dir = std::filesystem::temp_directory_path() / ("zb-gdi-images-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        std::string script = std::string(ZB_SOURCE_DIR) + "/tests/platform/gdi/make_images.py";
        std::string out = m_dir.string();
        test::ChildProcess writer({ZB_PYTHON, script, out}, test::ChildProcess::Output::Inherited);
        ASSERT_EQ(writer.Wait(std::chrono::minutes(2)), 0);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(m_dir); }
    static std::string Path(const char* name) { return (m_dir / name).string(); }
    static std::vector<BYTE> Bytes(const char* name) {
        std::ifstream in(Path(name), std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
    }
    // Selects the bitmap into a device and reads a pixel.
    static COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        COLORREF c = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteDC(dc);
        return c;
    }
    static std::filesystem::path m_dir;
};
std::filesystem::path Fixtures::m_dir;

} // namespace

TEST_F(Fixtures, OneBitBmpDecodesBottomUpWithItsPalette) {
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImage(nullptr, Path("mono.bmp").c_str(), IMAGE_BITMAP, 0, 0,
                                                    LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(bitmap, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, 10);
    EXPECT_EQ(ds.dsBm.bmHeight, 3);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 1);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 4);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(PixelOf(bitmap, x, 0), RGB(255, 0, 0)) << x;
        EXPECT_EQ(PixelOf(bitmap, x, 1), x % 2 ? RGB(255, 0, 0) : RGB(0, 0, 0)) << x;
        EXPECT_EQ(PixelOf(bitmap, x, 2), RGB(0, 0, 0)) << x;
    }
    // The bits are the file's own rows: the bottom row first, 1 bits set for palette entry 1.
    const BYTE* bits = static_cast<const BYTE*>(ds.dsBm.bmBits);
    EXPECT_EQ(bits[0], 0x00);
    EXPECT_EQ(bits[4], 0x55);
    EXPECT_EQ(bits[8], 0xFF);
    EXPECT_EQ(bits[9] & 0xC0, 0xC0);
    DeleteObject(bitmap);
}

TEST_F(Fixtures, EightBitBmpTopDownAndRle8) {
    HBITMAP indexed = static_cast<HBITMAP>(
        LoadImage(nullptr, Path("indexed.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(indexed, nullptr);
    const COLORREF palette[] = {RGB(10, 20, 30), RGB(200, 100, 50), RGB(0, 255, 0)};
    const int rows[2][5] = {{0, 1, 2, 1, 0}, {2, 2, 2, 0, 1}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(PixelOf(indexed, x, y), palette[rows[y][x]]) << x << "," << y;
        }
    }
    DeleteObject(indexed);
    // The same palette run-length encoded, bottom-up.
    HBITMAP rle = static_cast<HBITMAP>(LoadImage(nullptr, Path("RLE8.BMP").c_str(), IMAGE_BITMAP, 0, 0,
                                                 LR_LOADFROMFILE)); // the case of a name does not matter
    ASSERT_NE(rle, nullptr);
    EXPECT_EQ(PixelOf(rle, 0, 0), palette[1]);
    EXPECT_EQ(PixelOf(rle, 5, 0), palette[1]);
    EXPECT_EQ(PixelOf(rle, 0, 1), palette[2]);
    EXPECT_EQ(PixelOf(rle, 5, 1), palette[0]);
    DeleteObject(rle);
}

TEST_F(Fixtures, BrokenBmpsAreRefused) {
    std::vector<BYTE> file = Bytes("indexed.bmp");
    ASSERT_GT(file.size(), 60u);
    // Cut short, a huge width, a colour count beyond the file: each refused, none read past.
    std::vector<BYTE> cut(file.begin(), file.end() - 3);
    EXPECT_TRUE(ImageDecoder::Decode(cut.data(), cut.size()).frames.empty());
    std::vector<BYTE> wide = file;
    wide[18] = 0xFF;
    wide[19] = 0xFF;
    wide[20] = 0xFF;
    EXPECT_TRUE(ImageDecoder::Decode(wide.data(), wide.size()).frames.empty());
    std::vector<BYTE> colours = file;
    colours[46] = 0xFF; // biClrUsed 255 entries in a file that holds 3
    EXPECT_TRUE(ImageDecoder::Decode(colours.data(), colours.size()).frames.empty());
    EXPECT_EQ(LoadImage(nullptr, Path("missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST_F(Fixtures, AnimatedGifGivesEveryFrameWithItsDelay) {
    ImageDecoder::Image image = ImageDecoder::DecodeFile(Path("anim.gif"));
    ASSERT_EQ(image.frames.size(), 3u);
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 4);
    EXPECT_EQ(image.frames[0].delayMs, 100);
    EXPECT_EQ(image.frames[1].delayMs, 200);
    EXPECT_EQ(image.frames[2].delayMs, 500);
    auto pixel = [&](int frame, int x, int y) { return image.frames[frame].bitmap->Row(y)[x] & 0xFFFFFF; };
    EXPECT_EQ(pixel(0, 0, 0), 0xFF0000u); // red
    EXPECT_EQ(pixel(1, 0, 0), 0x0000FFu); // blue
    EXPECT_EQ(pixel(2, 0, 0), 0xFF0000u);
    EXPECT_EQ(pixel(2, 1, 0), 0x0000FFu);
    std::vector<BYTE> bytes = Bytes("anim.gif");
    int loops = -1;
    EXPECT_EQ(ImageDecoder::GifDelays(bytes.data(), bytes.size(), &loops).size(), 3u);
    EXPECT_EQ(loops, 0);
    // Garbage after the header gives no more frames than are there.
    std::vector<BYTE> junk(bytes.begin(), bytes.begin() + 40);
    junk.resize(200, 0x2C);
    EXPECT_LE(ImageDecoder::GifDelays(junk.data(), junk.size()).size(), 3u);
    ImageDecoder::Decode(junk.data(), junk.size()); // must not crash
}

// A GIF of one 1 by 1 frame on a screen of the given size, the frame of the given size.
std::vector<BYTE> TinyGif(WORD screenWidth, WORD screenHeight, WORD frameWidth, WORD frameHeight) {
    return {'G',
            'I',
            'F',
            '8',
            '9',
            'a',
            LOBYTE(screenWidth),
            HIBYTE(screenWidth),
            LOBYTE(screenHeight),
            HIBYTE(screenHeight),
            0x80,
            0,
            0,
            0,
            0,
            0,
            0xFF,
            0xFF,
            0xFF, // screen, two colours
            0x2C,
            0,
            0,
            0,
            0,
            LOBYTE(frameWidth),
            HIBYTE(frameWidth),
            LOBYTE(frameHeight),
            HIBYTE(frameHeight),
            0,
            2,
            2,
            0x44,
            0x01,
            0, // one pixel, LZW coded
            0x3B};
}

// The GIF decoder allocates the screen and each frame at the sizes the file claims before it
// reports any size: a 14 GB claim in a hundred bytes must be refused before decoding, not allocated.
TEST(ImageDecoderTest, AGifClaimingAScreenOrFrameBeyondTheBitmapLimitsIsRefused) {
    const std::vector<BYTE> plain = TinyGif(1, 1, 1, 1);
    EXPECT_EQ(ImageDecoder::Decode(plain.data(), plain.size()).frames.size(), 1u) << "the fixture decodes";
    for (const auto& gif :
         {TinyGif(60000, 60000, 1, 1), TinyGif(1, 1, 60000, 60000), TinyGif(16384, 16384, 1, 1)}) {
        const ImageDecoder::Image image = ImageDecoder::Decode(gif.data(), gif.size());
        EXPECT_TRUE(image.frames.empty());
    }
}

TEST_F(Fixtures, ResourceStoreServesNumberedBitmapsAndIcons) {
    ResourceStore::Instance().Add(nullptr, ResourceStore::Kind::Bitmap, MAKEINTRESOURCE(4101),
                                  Bytes("indexed.bmp"));
    HBITMAP bitmap = LoadBitmap(reinterpret_cast<HINSTANCE>(0x1234), MAKEINTRESOURCE(4101));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(PixelOf(bitmap, 1, 0), RGB(200, 100, 50));
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(4102)), nullptr);
    EXPECT_NE(LoadBitmap(nullptr, "#4101"), nullptr);
    DeleteObject(bitmap);

    // An icon from a bitmap and a mask; drawn, the mask's 1 bits leave the background.
    Canvas color(4, 4, RGB(0, 0, 255));
    const BYTE maskRows[4][2] = {{0x30, 0}, {0x30, 0}, {0x30, 0}, {0x30, 0}}; // columns 2 and 3 transparent
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, maskRows);
    ICONINFO info{TRUE, 0, 0, mask, color.bitmap()};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    Canvas target(8, 8, RGB(255, 255, 255));
    EXPECT_TRUE(DrawIconEx(target.dc(), 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(target.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(target.At(7, 7), RGB(255, 255, 255));
    ICONINFO back{};
    ASSERT_TRUE(GetIconInfo(icon, &back));
    EXPECT_EQ(back.xHotspot, 2u);
    DeleteObject(back.hbmColor);
    DeleteObject(back.hbmMask);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    DeleteObject(mask);

    HICON system = LoadIcon(nullptr, IDI_QUESTION);
    ASSERT_NE(system, nullptr);
    Canvas shown(32, 32);
    DrawIcon(shown.dc(), 0, 0, system);
    EXPECT_GT(shown.CountInk(), 300);
    DestroyIcon(system);
}
