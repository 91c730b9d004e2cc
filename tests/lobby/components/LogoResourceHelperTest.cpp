#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/loaders/PropertyOperateHelper.h"
#include "lobby/core/loaders/QuerelHelper.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"
#include "platform/sys/Library.h"
#include "tests/support/Canvas.h"
#include "tests/support/TempFolders.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using test::Canvas;

std::vector<COLORREF> BitmapPixels(HBITMAP bitmap, int x, int width) {
    HDC dc = CreateCompatibleDC(nullptr);
    auto old = SelectObject(dc, bitmap);
    std::vector<COLORREF> pixels;
    for (int row = 0; row < LOGO_ICON_HEIGHT; ++row) {
        for (int column = x; column < x + width; ++column) {
            pixels.push_back(GetPixel(dc, column, row));
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixels;
}

TEST(LogoResourceHelper, LoadsTheComponentAndDrawsEachFaceOfBothRanges) {
    CLogoResourceHelper helper;
    ASSERT_TRUE(helper.Create()) << helper.GetErrorText();
    ILogoResource* logo = helper.GetInterface();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(g_pLogoResource, logo);
    EXPECT_TRUE(logo->IsReady());

    int normal = 0, member = 0, first = 0;
    logo->GetAvatarRanges(&normal, &member, &first);
    ASSERT_GT(normal, 0);
    ASSERT_GT(member, 0);
    EXPECT_GE(first, normal);
    EXPECT_EQ(logo->GetAvatarCount(), normal + member);

    // Only the two ranges have pictures.
    for (int index : {-1, normal, first - 1, first + member}) {
        EXPECT_EQ(logo->GetAvatarImage(index), nullptr) << index;
    }
    std::set<std::vector<COLORREF>> faces;
    std::vector<int> indexes;
    for (int i = 0; i < normal; ++i) {
        indexes.push_back(i);
    }
    for (int j = 0; j < member; ++j) {
        indexes.push_back(first + j);
    }
    for (int index : indexes) {
        const tagLogoImage* image = logo->GetAvatarImage(index);
        ASSERT_NE(image, nullptr) << index;
        EXPECT_EQ(image->nIndex, index);
        BITMAP info{};
        ASSERT_NE(GetObject(image->hBitmap, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, LOGO_AVATAR_SIZE);
        EXPECT_EQ(info.bmHeight, LOGO_AVATAR_SIZE);

        // Drawn at (4, 4) over white: the key colour is left out, the corner stays white, the
        // face shows in the middle, and nothing lands outside the 32 x 32 square.
        constexpr COLORREF kWhite = RGB(255, 255, 255);
        Canvas canvas(40, 40, kWhite);
        ASSERT_TRUE(logo->DrawAvatar(canvas.dc(), 4, 4, index));
        const std::vector<COLORREF> drawn = canvas.Pixels(4, 4, LOGO_AVATAR_SIZE, LOGO_AVATAR_SIZE);
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), LOGO_FACE_KEY), 0);
        EXPECT_EQ(canvas.At(4, 4 + LOGO_AVATAR_SIZE - 1), kWhite);
        EXPECT_NE(canvas.At(4 + 16, 4 + 16), kWhite);
        for (COLORREF outside : canvas.Pixels(0, 0, 40, 4)) {
            EXPECT_EQ(outside, kWhite);
        }
        faces.insert(drawn);
    }
    // Every face of the strip is a picture of its own.
    EXPECT_EQ(faces.size(), indexes.size());
    Canvas canvas(40, 40, RGB(255, 255, 255));
    EXPECT_FALSE(logo->DrawAvatar(canvas.dc(), 0, 0, first + member));

    // The face strip holds the same faces in list order, one 21 x 16 cell each.
    BITMAP strip{};
    ASSERT_NE(GetObject(logo->GetFaceStrip(), sizeof strip, &strip), 0);
    EXPECT_EQ(strip.bmWidth, LOGO_ICON_WIDTH * (normal + member));
    EXPECT_EQ(strip.bmHeight, LOGO_ICON_HEIGHT);
    EXPECT_EQ(BitmapPixels(logo->GetFaceStrip(), 0, 1),
              std::vector<COLORREF>(LOGO_ICON_HEIGHT, LOGO_FACE_KEY));
    EXPECT_NE(BitmapPixels(logo->GetFaceStrip(), LOGO_ICON_WIDTH * normal, LOGO_ICON_WIDTH),
              BitmapPixels(logo->GetFaceStrip(), LOGO_ICON_WIDTH * (normal - 1), LOGO_ICON_WIDTH));

    // Badges 1 to B after an empty cell 0, keyed magenta.
    const int badges = logo->GetBadgeCount();
    ASSERT_GT(badges, 0);
    ASSERT_NE(GetObject(logo->GetBadgeStrip(), sizeof strip, &strip), 0);
    EXPECT_EQ(strip.bmWidth, LOGO_ICON_WIDTH * (badges + 1));
    EXPECT_EQ(BitmapPixels(logo->GetBadgeStrip(), 0, LOGO_ICON_WIDTH),
              std::vector<COLORREF>(LOGO_ICON_WIDTH * LOGO_ICON_HEIGHT, LOGO_BADGE_KEY));
    EXPECT_NE(BitmapPixels(logo->GetBadgeStrip(), LOGO_ICON_WIDTH, LOGO_ICON_WIDTH),
              BitmapPixels(logo->GetBadgeStrip(), 0, LOGO_ICON_WIDTH));

    helper.Release();
    EXPECT_EQ(g_pLogoResource, nullptr);
    EXPECT_EQ(helper.GetInterface(), nullptr);
    EXPECT_EQ(GetModuleHandleA("Tamsel.dll"), nullptr);
}

// The game modules' skin bitmaps: each avatar's face as the library's bitmap resource of its id
// plus 1026, as the frame loads them; gone with the library.
TEST(LogoResourceHelper, TheLibraryCarriesEachFaceAsABitmapAtItsIdPlus1026) {
    HMODULE tamsel = LoadLibrary("Tamsel");
    ASSERT_NE(tamsel, nullptr);
    std::vector<std::vector<COLORREF>> faces;
    for (int id : {0, 1, 23, 100, 107}) {
        HBITMAP face = LoadBitmap(reinterpret_cast<HINSTANCE>(tamsel), MAKEINTRESOURCE(id + 1026));
        ASSERT_NE(face, nullptr) << id;
        BITMAP info{};
        ASSERT_NE(GetObject(face, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, LOGO_AVATAR_SIZE);
        EXPECT_EQ(info.bmHeight, LOGO_AVATAR_SIZE);
        faces.push_back(BitmapPixels(face, 0, LOGO_AVATAR_SIZE));
        DeleteObject(face);
    }
    EXPECT_EQ(std::set<std::vector<COLORREF>>(faces.begin(), faces.end()).size(), faces.size())
        << "one face each";
    EXPECT_EQ(LoadBitmap(reinterpret_cast<HINSTANCE>(tamsel), MAKEINTRESOURCE(24 + 1026)), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(1026)), nullptr) << "the library's own, not everybody's";
    FreeLibrary(tamsel);
}

// The table position of a virtual operation: under the C++ ABI the builds use, a pointer to a
// virtual member holds 1 + its byte offset in the table.
template <typename Member> std::ptrdiff_t SlotOf(Member member) {
    static_assert(sizeof(member) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2] = {};
    std::memcpy(words, &member, sizeof(words));
    EXPECT_EQ(words[0] % static_cast<std::ptrdiff_t>(sizeof(void*)), 1) << "not a virtual operation";
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// Modules built apart (game modules, the frame's panels) call the component by position: the
// pictures the service sent at 3, the glory count at 6 and the icon strip at 7.
TEST(LogoResourceHelper, TheOperationsOthersCallByPositionAreAtTheirSlots) {
    EXPECT_EQ(SlotOf(&ILogoResource::RefreshPictures), 3);
    EXPECT_EQ(SlotOf(&ILogoResource::GetBadgeCount), 6);
    EXPECT_EQ(SlotOf(&ILogoResource::GetListIconStrip), 7);
    CLogoResourceHelper helper;
    ASSERT_TRUE(helper.Create()) << helper.GetErrorText();
    ILogoResource* logo = helper.GetInterface();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetBadgeCount(), 16);
    BITMAP strip{};
    ASSERT_NE(GetObject(logo->GetListIconStrip(), sizeof(strip), &strip), 0);
    EXPECT_EQ(strip.bmWidth, LOGO_ICON_WIDTH * (logo->GetBadgeCount() + 1 + LOGO_LIST_MARK_CELLS));
    EXPECT_EQ(strip.bmHeight, LOGO_ICON_HEIGHT);
    helper.Release();
}

// The settings object's loaders fail when their file is absent, keep the text and leave their
// feature off; without the logo resource component the lobby does not start.
TEST(ComponentLoaders, AbsentComponentsFailWithTheLoadText) {
    // A program folder without the components (the program's own folder has their stand-ins).
    test::TempFolders folders;
    CPropertyOperateHelper props;
    EXPECT_FALSE(props.Create());
    EXPECT_STREQ(props.GetErrorText(), "组件加载失败");
    EXPECT_EQ(props.GetInterface(), nullptr);

    CQuerelHelper complaint;
    EXPECT_FALSE(complaint.Create("127.0.0.1", 9000));
    EXPECT_STREQ(complaint.GetErrorText(), "组件加载失败");
    EXPECT_EQ(complaint.GetInterface(), nullptr);

    CLogoResourceHelper logo;
    EXPECT_FALSE(logo.Create());
    EXPECT_STREQ(logo.GetErrorText(), "组件加载失败");
    EXPECT_EQ(g_pLogoResource, nullptr);
}

} // namespace
