// A game module asks the frame for face pictures by two calls: a user record's
// IClientUserInfo::GetFaceBitmap and the plug-in interface's IQuillet::LoadSkinBitmap. Both give
// the logo resource component's bitmap of the face id plus 1026, each face its own picture, and
// nothing for an id the component has no face of.

#include "components/Tamsel/LogoResource.h"
#include "frame/core/ClientUserInfo.h"
#include "frame/core/Quillet.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"
#include "platform/sys/Library.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The bitmap's pixels, or nothing when there is no bitmap; the bitmap is deleted.
std::vector<COLORREF> PixelsOf(HBITMAP bitmap) {
    std::vector<COLORREF> pixels;
    if (bitmap == nullptr) {
        return pixels;
    }
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < info.bmHeight; ++y) {
        for (int x = 0; x < info.bmWidth; ++x) {
            pixels.push_back(GetPixel(dc, x, y));
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return pixels;
}

// The component's own resource of the face, loaded from the library.
std::vector<COLORREF> LibraryFace(HMODULE library, int faceID) {
    return PixelsOf(LoadBitmap(reinterpret_cast<HINSTANCE>(library), MAKEINTRESOURCE(faceID + 1026)));
}

TEST(FaceBitmap, TheUserRecordAndThePlugInInterfaceGiveTheComponentsFaceOfTheId) {
    HMODULE tamsel = LoadLibrary("Tamsel");
    ASSERT_NE(tamsel, nullptr);
    CQuillet core;
    IQuillet* quillet = &core;
    std::set<std::vector<COLORREF>> seen;
    for (const int faceID : {0, 1, 23, 100, 107}) {
        SCOPED_TRACE(faceID);
        const std::vector<COLORREF> expected = LibraryFace(tamsel, faceID);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(LOGO_AVATAR_SIZE * LOGO_AVATAR_SIZE));

        tagFrameUserStatus status{};
        status.wUserIndex = 7;
        status.wFaceID = static_cast<WORD>(faceID);
        CClientUserInfo user(status);
        const IClientUserInfo* record = &user;
        EXPECT_EQ(PixelsOf(record->vtbl->GetFaceBitmap(record)), expected);
        EXPECT_EQ(PixelsOf(quillet->vtbl->LoadSkinBitmap(quillet, static_cast<UINT>(faceID))), expected);
        seen.insert(expected);
    }
    EXPECT_EQ(seen.size(), 5u) << "one face each";

    // Past the component's faces there is no picture.
    tagFrameUserStatus status{};
    status.wUserIndex = 8;
    status.wFaceID = 24;
    CClientUserInfo user(status);
    const IClientUserInfo* record = &user;
    EXPECT_EQ(record->vtbl->GetFaceBitmap(record), nullptr);
    EXPECT_EQ(quillet->vtbl->LoadSkinBitmap(quillet, 24), nullptr);
    FreeLibrary(tamsel);
}

} // namespace
