// The component's numbered bitmaps: each avatar's picture as the bitmap resource of its face id
// plus 1026, which the frame's skin bitmaps load from this library for the game modules (a face of
// a user, a skin picture by number). They are the library's own, registered when it is loaded and
// taken away when it goes, so that no other module's numbers meet them.

#include "components/Tamsel/FacePainter.h"
#include "components/Tamsel/TamselLogoResource.h"
#include "platform/gdi/ResourceStore.h"

#include <dlfcn.h>

namespace {

constexpr int kResourceOffset = 1026;

// This library's own handle, as LoadLibrary gave it to its loader.
HINSTANCE OwnModule() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&OwnModule), &info) == 0 || info.dli_fname == nullptr) {
        return nullptr;
    }
    void* handle = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        ::dlclose(handle); // no reference of its own
    }
    return static_cast<HINSTANCE>(handle);
}

template <typename Each> void ForEachAvatar(Each each) {
    for (int i = 0; i < CTamselLogoResource::kNormalCount; ++i) {
        each(i, false);
    }
    for (int i = 0; i < CTamselLogoResource::kMemberCount; ++i) {
        each(CTamselLogoResource::kFirstMember + i, true);
    }
}

[[gnu::constructor]] void RegisterFaceResources() {
    const HINSTANCE module = OwnModule();
    if (module == nullptr) {
        return;
    }
    ForEachAvatar([module](int index, bool member) {
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP face = CreateBitmap(LOGO_AVATAR_SIZE, LOGO_AVATAR_SIZE, 1, 32, nullptr);
        const GdiHandle old = SelectObject(dc, face);
        CFacePainter::DrawFace(dc, 0, 0, LOGO_AVATAR_SIZE, index, member);
        platform::gdi::ResourceStore::Instance().AddPixels(module, MAKEINTRESOURCE(index + kResourceOffset),
                                                           LOGO_AVATAR_SIZE, LOGO_AVATAR_SIZE,
                                                           [dc](int x, int y) { return GetPixel(dc, x, y); });
        SelectObject(dc, old);
        DeleteObject(face);
        DeleteDC(dc);
    });
}

[[gnu::destructor]] void RemoveFaceResources() {
    const HINSTANCE module = OwnModule();
    if (module == nullptr) {
        return;
    }
    ForEachAvatar([module](int index, bool) {
        platform::gdi::ResourceStore::Instance().Remove(module, platform::gdi::ResourceStore::Kind::Bitmap,
                                                        MAKEINTRESOURCE(index + kResourceOffset));
    });
}

} // namespace
