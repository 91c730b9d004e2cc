/*
 * Finds the resource library at the first request and loads bitmaps from it by an id shifted by
 * that library's offset.
 */
#include "frame/core/SkinBitmap.h"

#include "platform/gdi/GdiImages.h"
#include "platform/sys/Library.h"

namespace frame {
namespace {

struct ResourceLibrary {
    HMODULE module = nullptr;
    UINT offset = 0;
};

const ResourceLibrary& FindResourceLibrary() {
    // The static runs this search once; a failed search is kept too, so later calls do not try
    // again.
    static const ResourceLibrary library = [] {
        if (HMODULE tamsel = LoadLibrary("Tamsel")) {
            return ResourceLibrary{tamsel, 1026};
        }
        if (HMODULE res = LoadLibrary("res")) {
            return ResourceLibrary{res, 1027};
        }
        return ResourceLibrary{};
    }();
    return library;
}

} // namespace

HBITMAP LoadSkinBitmap(UINT id) {
    const ResourceLibrary& library = FindResourceLibrary();
    if (library.module == nullptr) {
        return nullptr;
    }
    // Id 5 becomes 1031 in Tamsel and 1032 in res.
    return LoadBitmap(reinterpret_cast<HINSTANCE>(library.module), MAKEINTRESOURCE(id + library.offset));
}

} // namespace frame
