#include "platform/skin/Image.h"
#include "platform/skin/AnimatedPicture.h"
#include "platform/skin/ImageHandle.h"
#include "tests/platform/skin/SkinImages.h"
#include "tests/support/Canvas.h"
#include "tests/support/TempFolders.h"

#include <filesystem>
#include <gtest/gtest.h>

using test::Canvas;

namespace {

using namespace test::skin;

constexpr UINT kResourceId = 4501;
const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(0x4500);

// 4 x 2: red on the left half, blue on the right; a magenta key pixel at (0, 0) and green at (3, 1).
COLORREF Quad(int x, int y) {
    if (x == 0 && y == 0) {
        return kKey;
    }
    if (x == 3 && y == 1) {
        return kGreen;
    }
    return x < 2 ? kRed : kBlue;
}

class SkinImage : public ::testing::Test {
protected:
    void SetUp() override {
        m_folders.Write("skin/quad.bmp", Bmp24(4, 2, Quad));
        ASSERT_TRUE(WritePng(m_folders.Linux("skin/quad.png"), 4, 2, Quad));
    }
    // The Windows form of a path below the fixture, in the case the system's code may write it.
    std::string Path(const std::string& relative) const { return m_folders.Windows(relative); }

    // Every pixel of the canvas: `expected` inside the rectangle, white outside.
    static void ExpectPixels(const Canvas& canvas, const RECT& area, const PixelFn& expected) {
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
                ASSERT_EQ(inside ? expected(x - area.left, y - area.top) : kWhite, canvas.At(x, y))
                    << "at " << x << "," << y;
            }
        }
    }

    test::TempFolders m_folders;
    ScopedBitmapResource m_resource{kModule, kResourceId, Bmp24(4, 2, Quad)};
};

TEST_F(SkinImage, LoadsFromBmpAndPngFilesAndFromResources) {
    struct Case {
        const char* what;
        std::function<BOOL(CImageEx&)> load;
    };
    const Case cases[] = {
        {"bmp file", [this](CImageEx& image) { return image.LoadImageA(Path("SKIN/Quad.BMP").c_str()); }},
        {"png file", [this](CImageEx& image) { return image.LoadImageA(Path("skin/quad.png").c_str()); }},
        {"resource", [](CImageEx& image) { return image.LoadImageA(kResourceId, kModule); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CImageEx image;
        ASSERT_TRUE(c.load(image));
        EXPECT_FALSE(image.IsNull());
        EXPECT_EQ(4, image.GetWidth());
        EXPECT_EQ(2, image.GetHeight());
        Canvas canvas(8, 4);
        CDC dc(canvas.dc());
        EXPECT_TRUE(image.DrawImage(&dc, 1, 1));
        ExpectPixels(canvas, RECT{1, 1, 5, 3}, Quad);
    }
    // The framework's bitmap of an image is the image's own bitmap, which the image keeps.
    {
        CImageEx image;
        EXPECT_EQ(static_cast<CBitmap*>(image), nullptr);
        ASSERT_TRUE(image.LoadImageA(kResourceId, kModule));
        CBitmap* bitmap = image;
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(static_cast<HBITMAP>(*bitmap), static_cast<HBITMAP>(image));
        BITMAP info{};
        ASSERT_TRUE(bitmap->GetBitmap(&info));
        EXPECT_EQ(info.bmWidth, 4);
        EXPECT_EQ(info.bmHeight, 2);
    }
    // Missing pictures are empty images that draw nothing.
    CImageEx missing;
    EXPECT_FALSE(missing.LoadImageA(Path("skin/none.bmp").c_str()));
    EXPECT_TRUE(missing.IsNull());
    EXPECT_FALSE(missing.LoadImageA(kResourceId + 1, kModule));
    EXPECT_EQ(0, missing.GetWidth());
    Canvas canvas(4, 4);
    CDC dc(canvas.dc());
    EXPECT_FALSE(missing.DrawImage(&dc, 0, 0, 4, 4));
    EXPECT_FALSE(missing.TileDrawImage(&dc, 0, 0, 4, 4));
    EXPECT_EQ(0, canvas.CountInk());
}

TEST_F(SkinImage, StretchesAndDrawsPartsAndRasterOperations) {
    CImageEx image;
    ASSERT_TRUE(image.LoadImageA(Path("skin/quad.bmp").c_str()));
    Canvas canvas(8, 4);
    CDC dc(canvas.dc());
    // The whole image doubled.
    ASSERT_TRUE(image.DrawImage(&dc, 0, 0, 8, 4, 0, 0, 4, 2));
    ExpectPixels(canvas, RECT{0, 0, 8, 4}, [](int x, int y) { return Quad(x / 2, y / 2); });
    // The right-hand bottom corner of the image, in its own size, and inverted by a raster operation.
    canvas.Fill(kWhite);
    ASSERT_TRUE(image.DrawImage(&dc, 5, 2, 2, 1, 2, 1, 2, 1));
    ASSERT_TRUE(image.BitBlt(&dc, 5, 3, 2, 1, 2, 1, NOTSRCCOPY));
    EXPECT_EQ(kBlue, canvas.At(5, 2));
    EXPECT_EQ(kGreen, canvas.At(6, 2));
    EXPECT_EQ(RGB(255, 255, 0), canvas.At(5, 3));
    EXPECT_EQ(RGB(255, 0, 255), canvas.At(6, 3));
    EXPECT_EQ(4, canvas.CountInk());
}

TEST_F(SkinImage, ColourKeyedDrawLeavesKeyPixelsOut) {
    CImageEx image;
    ASSERT_TRUE(image.LoadImageA(Path("skin/quad.bmp").c_str()));
    Canvas canvas(8, 4);
    CDC dc(canvas.dc());
    ASSERT_TRUE(image.DrawImageTrans(&dc, kKey, 2, 1, 4, 2, 0, 0, 4, 2));
    ExpectPixels(canvas, RECT{2, 1, 6, 3},
                 [](int x, int y) { return x == 0 && y == 0 ? kWhite : Quad(x, y); });
    // Stretched, by rectangles: the key stays out at every size.
    canvas.Fill(kWhite);
    ASSERT_TRUE(image.DrawImageTrans(&dc, kKey, RECT{0, 0, 8, 4}, RECT{0, 0, 4, 2}));
    ExpectPixels(canvas, RECT{0, 0, 8, 4}, [](int x, int y) {
        const COLORREF c = Quad(x / 2, y / 2);
        return c == kKey ? kWhite : c;
    });
}

TEST_F(SkinImage, TilingRepeatsTheImageAndCutsItAtTheEdges) {
    CImageEx image;
    ASSERT_TRUE(image.LoadImageA(Path("skin/quad.bmp").c_str()));
    Canvas canvas(14, 8);
    CDC dc(canvas.dc());
    ASSERT_TRUE(image.TileDrawImage(&dc, 1, 2, 10, 5));
    ExpectPixels(canvas, RECT{1, 2, 11, 7}, [](int x, int y) { return Quad(x % 4, y % 2); });
}

TEST_F(SkinImage, LoadInformationWaitsForTheFirstUseAndHandlesHoldTheImage) {
    CImageEx image;
    // The file does not exist yet when the image is told where it is.
    ASSERT_TRUE(image.SetLoadInfo(Path("skin/later.bmp").c_str(), TRUE));
    EXPECT_TRUE(image.IsSetLoadInfo());
    m_folders.Write("skin/later.bmp", Bmp24(3, 3, [](int, int) { return kRed; }));
    {
        CImageHandle handle(&image);
        ASSERT_TRUE(handle.IsOpenHandle());
        EXPECT_NE(nullptr, handle.GetSafeHandle());
        EXPECT_EQ(3, handle->GetWidth());
        {
            CImageHandle second(&image);
            EXPECT_EQ(2, image.GetReferenceCount());
        }
        // Still held by the first handle: a changed file is not read again.
        m_folders.Write("skin/later.bmp", Bmp24(3, 3, [](int, int) { return kBlue; }));
        Canvas canvas(3, 3);
        CDC dc(canvas.dc());
        ASSERT_TRUE(handle->DrawImage(&dc, 0, 0));
        EXPECT_EQ(kRed, canvas.At(1, 1));
    }
    // The last handle let go of the bitmap; the next use reads the file again.
    EXPECT_EQ(0, image.GetReferenceCount());
    Canvas canvas(3, 3);
    CDC dc(canvas.dc());
    ASSERT_TRUE(image.DrawImage(&dc, 0, 0));
    EXPECT_EQ(kBlue, canvas.At(1, 1));

    // Load information for a missing file: a handle that is not open, and nothing drawn.
    CImageEx missing;
    missing.SetLoadInfo(Path("skin/none.bmp").c_str(), TRUE);
    CImageHandle handle(&missing);
    EXPECT_FALSE(handle.IsOpenHandle());
    EXPECT_EQ(nullptr, handle.GetSafeHandle());
    EXPECT_FALSE(missing.DrawImage(&dc, 0, 0));

    // Loaded at once when asked: the file may go afterwards.
    CImageEx now;
    ASSERT_TRUE(now.SetLoadInfo(Path("skin/quad.bmp").c_str(), FALSE));
    std::filesystem::remove(m_folders.Linux("skin/quad.bmp"));
    EXPECT_EQ(4, now.GetWidth());
    now.DestroyImage();
    EXPECT_FALSE(now.IsSetLoadInfo());
    EXPECT_TRUE(now.IsNull());
}

TEST_F(SkinImage, FrameImageClassKeepsItsSizeAndDrawsByZeroSizes) {
    CImage image;
    ASSERT_TRUE(image.LoadImageA(Path("skin/quad.png").c_str()));
    EXPECT_EQ(4, image.m_nWidth);
    EXPECT_EQ(2, image.m_nHeight);
    Canvas canvas(12, 6);
    CDC dc(canvas.dc());
    ASSERT_TRUE(image.DrawImage(&dc, 0, 0, 0, 0, 0, 0, 0, 0));
    ExpectPixels(canvas, RECT{0, 0, 4, 2}, Quad);
    // The left column of the image without its key pixel.
    canvas.Fill(kWhite);
    ASSERT_TRUE(image.TransDraw(&dc, kKey, 5, 3, 0, 0, 1, 2));
    ExpectPixels(canvas, RECT{5, 3, 6, 5},
                 [](int x, int y) { return x == 0 && y == 0 ? kWhite : Quad(x, y); });
    canvas.Fill(kWhite);
    ASSERT_TRUE(image.TitleBitmap(&dc, RECT{2, 1, 11, 6}));
    ExpectPixels(canvas, RECT{2, 1, 11, 6}, [](int x, int y) { return Quad(x % 4, y % 2); });

    CImage resource;
    ASSERT_TRUE(resource.LoadBitmapA(kResourceId, kModule));
    HBITMAP bitmap = resource.Detach();
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(0, resource.m_nWidth);
    EXPECT_TRUE(resource.IsNull());
    resource.Attach(bitmap);
    EXPECT_EQ(4, resource.m_nWidth);
    canvas.Fill(kWhite);
    ASSERT_TRUE(resource.TitleDrawImage(&dc, 0, 0, 12, 6));
    ExpectPixels(canvas, RECT{0, 0, 12, 6}, [](int x, int y) { return Quad(x % 4, y % 2); });
}

} // namespace

namespace {

TEST(AnimatedPictureFit, APictureLargerThanItsControlShrinksInProportion) {
    const struct {
        SIZE picture, control, shown;
    } cases[] = {
        {{96, 120}, {100, 150}, {96, 120}}, // fits: its own size
        {{96, 120}, {50, 70}, {50, 62}},    // the width limits
        {{96, 120}, {80, 50}, {40, 50}},    // the height limits
        {{4000, 1}, {50, 70}, {50, 1}},     // never thinner than a pixel
        {{96, 120}, {0, 70}, {96, 120}},    // no control yet
    };
    for (const auto& c : cases) {
        const SIZE shown = CAnimatedPicture::FittedSize(c.picture, c.control);
        EXPECT_EQ(shown.cx, c.shown.cx) << c.picture.cx << "x" << c.picture.cy;
        EXPECT_EQ(shown.cy, c.shown.cy) << c.picture.cx << "x" << c.picture.cy;
    }
}

} // namespace
