/*
 * Loads bitmaps, icons and cursors from files or the resource store, and builds, inspects, copies
 * and draws icons. LoadImage picks a loader by type; the loader gets raw bytes or a ready bitmap,
 * turns it into a Bitmap or Icon and registers it in the object table, whose handle the caller
 * receives. Icons carry one image with alpha, which DrawIconEx blends onto a device and
 * GetIconInfo splits into colour and mask bitmaps.
 */
#include "platform/gdi/GdiImages.h"

#include "platform/base/LastError.h"
#include "platform/gdi/Blitter.h"
#include "platform/gdi/BmpReader.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/ImageDecoder.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/ResourceStore.h"
#include "platform/gdi/SystemIcons.h"

using platform::gdi::Bitmap;
using platform::gdi::Blitter;
using platform::gdi::BmpReader;
using platform::gdi::DeviceOf;
using platform::gdi::Icon;
using platform::gdi::ImageDecoder;
using platform::gdi::ObjectTable;
using platform::gdi::ResourceStore;

namespace {

constexpr int kDefaultIconSize = 32;

// Recognises the format by its first bytes and returns null when nothing can be decoded. `keepDib`
// matters just for the two DIB forms: it returns the bitmap as read, where otherwise a clone is
// returned.
std::shared_ptr<Bitmap> BitmapFromBytes(const std::vector<BYTE>& bytes, bool keepDib) {
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        auto dib = BmpReader::ReadFile(bytes.data(), bytes.size());
        return dib && !keepDib ? dib->Clone() : dib;
    }
    // A packed DIB starts with its header's size, 40, whose low byte comes first. One matching
    // byte is weak evidence, so a failed read falls through to the general decoder, unlike a
    // failed read after the BM signature.
    if (!bytes.empty() && bytes[0] == sizeof(BITMAPINFOHEADER)) {
        // A packed DIB, as a bitmap resource is stored.
        if (auto dib = BmpReader::ReadPacked(bytes.data(), bytes.size())) {
            return keepDib ? dib : dib->Clone();
        }
    }
    ImageDecoder::Image image = ImageDecoder::Decode(bytes.data(), bytes.size());
    return image.frames.empty() ? nullptr : image.frames.front().bitmap;
}

std::shared_ptr<Icon> IconFromBytes(const std::vector<BYTE>& bytes, bool isIcon, POINT hotspot, int width,
                                    int height) {
    // A cursor file is an icon file with type 2; its hot spot is in the directory entry.
    std::vector<BYTE> data = bytes;
    // 22 bytes are the 6-byte file header plus one 16-byte directory entry, so the reads at
    // offsets 10 to 13 stay in range. The hot spot found here replaces the one passed in.
    if (data.size() >= 22 && data[0] == 0 && data[1] == 0 && data[2] == 2 && data[3] == 0) {
        // Two little-endian 16-bit values: bytes 0x10 and 0x01 give 272.
        hotspot = POINT{data[10] | (data[11] << 8), data[12] | (data[13] << 8)};
        data[2] = 1; // decoded as the icon it is laid out like
    }
    ImageDecoder::Image image = ImageDecoder::Decode(data.data(), data.size());
    if (image.frames.empty()) {
        return nullptr;
    }
    return Icon::FromImage(*image.frames.front().bitmap, width, height, isIcon, hotspot);
}

HANDLE LoadBitmapImage(HINSTANCE module, LPCSTR name, UINT flags) {
    std::shared_ptr<Bitmap> bitmap;
    bool keepDib = (flags & LR_CREATEDIBSECTION) != 0;
    if (flags & LR_LOADFROMFILE) {
        std::vector<BYTE> bytes;
        // A numeric resource id is not a string pointer, so it must be turned away before the name
        // is read as a path.
        if (IS_INTRESOURCE(name) || !platform::gdi::ReadImageFile(name, bytes)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        bitmap = BitmapFromBytes(bytes, keepDib);
    } else {
        auto entry = ResourceStore::Instance().Find(module, ResourceStore::Kind::Bitmap, name);
        if (!entry) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        // A stored bitmap is cloned so that drawing on the loaded one leaves the store's copy as
        // it was. Raw data is decoded anew on each load.
        bitmap = entry->bitmap ? entry->bitmap->Clone() : BitmapFromBytes(entry->data, keepDib);
    }
    if (!bitmap) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return reinterpret_cast<HANDLE>(ObjectTable::Instance().Add(bitmap));
}

HANDLE LoadIconImage(HINSTANCE module, LPCSTR name, UINT type, int width, int height, UINT flags) {
    bool isIcon = type == IMAGE_ICON;
    // Fills in just the extents given as 0: 16 by 0 becomes 16 by 32. Without the flag, zeros are
    // passed on.
    if (flags & LR_DEFAULTSIZE) {
        width = width ? width : kDefaultIconSize;
        height = height ? height : kDefaultIconSize;
    }
    std::shared_ptr<Icon> icon;
    if (flags & LR_LOADFROMFILE) {
        std::vector<BYTE> bytes;
        if (IS_INTRESOURCE(name) || !platform::gdi::ReadImageFile(name, bytes)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        // A file brings no hot spot from outside, so (0,0) holds unless the data is a cursor with
        // its own.
        icon = IconFromBytes(bytes, isIcon, POINT{0, 0}, width, height);
    } else if (module == nullptr && IS_INTRESOURCE(name) && isIcon &&
               !ResourceStore::Instance().Find(nullptr, ResourceStore::Kind::Icon, name)) {
        icon = platform::gdi::SystemIcon(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
        // Scaled when both extents are positive; otherwise the system icon is used at its own
        // size.
        if (icon && width > 0 && height > 0) {
            icon = Icon::FromImage(*icon->image, width, height, true, POINT{0, 0});
        }
    } else {
        auto kind = isIcon ? ResourceStore::Kind::Icon : ResourceStore::Kind::Cursor;
        auto entry = ResourceStore::Instance().Find(module, kind, name);
        if (!entry) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        if (entry->bitmap) {
            icon = Icon::FromImage(*entry->bitmap, width, height, isIcon, entry->hotspot);
        } else {
            icon = IconFromBytes(entry->data, isIcon, entry->hotspot, width, height);
        }
    }
    // Reached when data was found but could not be made into an icon, or when no system icon has
    // that number; a missing file or resource has already returned with its own error.
    if (!icon) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return reinterpret_cast<HANDLE>(ObjectTable::Instance().Add(icon));
}

} // namespace

HANDLE LoadImage(HINSTANCE module, LPCSTR name, UINT type, int width, int height, UINT flags) {
    if (name == nullptr) {
        return nullptr;
    }
    switch (type) {
    case IMAGE_BITMAP:
        // The requested size is not passed on, so bitmaps keep the size they were stored with.
        return LoadBitmapImage(module, name, flags);
    case IMAGE_ICON:
    case IMAGE_CURSOR:
        return LoadIconImage(module, name, type, width, height, flags);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name) {
    return static_cast<HBITMAP>(LoadImage(module, name, IMAGE_BITMAP, 0, 0, 0));
}

HICON LoadIcon(HINSTANCE module, LPCSTR name) {
    // Zero extents without LR_DEFAULTSIZE, so the default of 32 is not applied here.
    return static_cast<HICON>(LoadImage(module, name, IMAGE_ICON, 0, 0, 0));
}

HICON CreateIconIndirect(PICONINFO info) {
    if (info == nullptr) {
        return nullptr;
    }
    auto mask = ObjectTable::Instance().Get<Bitmap>(info->hbmMask);
    auto color = ObjectTable::Instance().Get<Bitmap>(info->hbmColor);
    // The mask is required and the colour bitmap optional, since a monochrome icon is described by
    // its mask alone.
    if (!mask) {
        return nullptr;
    }
    POINT hotspot{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    if (info->fIcon) {
        // An icon's hot spot is its centre, whatever the caller gave. Without a colour bitmap the
        // mask holds two halves stacked, so a 32 by 64 mask describes a 32 by 32 icon with its
        // centre at (16,16).
        hotspot = POINT{mask->Width() / 2, (color ? mask->Height() : mask->Height() / 2) / 2};
    }
    auto icon = Icon::FromBitmaps(color.get(), *mask, info->fIcon != FALSE, hotspot);
    return icon ? ObjectTable::Instance().AddAs<HICON>(icon) : nullptr;
}

BOOL GetIconInfo(HICON icon, PICONINFO info) {
    auto found = platform::gdi::IconOf(icon);
    if (!found || info == nullptr) {
        return FALSE;
    }
    Bitmap& image = *found->image;
    auto color = image.Clone();
    auto mask = Bitmap::CreateDevice(image.Width(), image.Height(), true);
    // Both bitmaps must exist before `info` is written, so a failure here leaves the caller's
    // structure unchanged.
    if (!color || !mask) {
        return FALSE;
    }
    image.Surface();
    mask->Surface();
    for (int y = 0; y < image.Height(); ++y) {
        const platform::gdi::Pixel* row = image.Row(y);
        platform::gdi::Pixel* out = mask->Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            // The mask is derived from the image's alpha: 127 and below become white, which in an
            // icon mask lets the screen show through, and 128 and above become kOpaque.
            out[x] = (row[x] >> 24) < 128 ? 0xFFFFFFFFu : platform::gdi::kOpaque;
        }
    }
    mask->Drawn();
    info->fIcon = found->isIcon ? TRUE : FALSE;
    info->xHotspot = static_cast<DWORD>(found->hotspot.x);
    info->yHotspot = static_cast<DWORD>(found->hotspot.y);
    // Each call registers two new handles, which the caller has to delete.
    info->hbmColor = ObjectTable::Instance().AddAs<HBITMAP>(color);
    info->hbmMask = ObjectTable::Instance().AddAs<HBITMAP>(mask);
    return TRUE;
}

HICON CopyIcon(HICON icon) {
    auto found = platform::gdi::IconOf(icon);
    if (!found) {
        return nullptr;
    }
    // The copy is a separate Icon under its own handle, so destroying one handle leaves the other
    // registered.
    auto copy = std::make_shared<Icon>(*found);
    return ObjectTable::Instance().AddAs<HICON>(copy);
}

BOOL DestroyIcon(HICON icon) {
    // Checks the kind first, so a handle to some other object is not removed from the table by
    // mistake.
    if (!platform::gdi::IconOf(icon)) {
        return FALSE;
    }
    return ObjectTable::Instance().Remove(reinterpret_cast<UINT_PTR>(icon)) ? TRUE : FALSE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                UINT flags) {
    (void)step;
    (void)flickerFree;
    auto dc = DeviceOf(hdc);
    auto found = platform::gdi::IconOf(icon);
    if (!dc || !found) {
        return FALSE;
    }
    Bitmap& image = *found->image;
    // Each extent is settled on its own: a positive argument wins, then 32 with DI_DEFAULTSIZE,
    // then the image's own size. A width of 16 and a height of 0 with the flag give 16 by 32.
    int w = width > 0 ? width : (flags & DI_DEFAULTSIZE) ? kDefaultIconSize : image.Width();
    int h = height > 0 ? height : (flags & DI_DEFAULTSIZE) ? kDefaultIconSize : image.Height();
    POINT p = dc->ToSurface(x, y);
    Blitter::Source source = Blitter::Source::Of(image);
    // DI_NORMAL is the image and mask bits together, so this matches the image bit without the
    // mask bit. The pixels are then copied as they are, with alpha switched off in the source;
    // other combinations are blended.
    if ((flags & DI_NORMAL) == DI_IMAGE) {
        Blitter copy(*dc, Blitter::Mode::Rop);
        copy.SetRop(SRCCOPY);
        source.alpha = false;
        return copy.Run(p.x, p.y, w, h, &source, 0, 0, image.Width(), image.Height()) ? TRUE : FALSE;
    }
    Blitter blend(*dc, Blitter::Mode::Alpha);
    // A constant alpha of 255 adds no fading, so the image's own alpha alone decides how much of
    // the background remains.
    blend.SetBlend(BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    return blend.Run(p.x, p.y, w, h, &source, 0, 0, image.Width(), image.Height()) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    // Zero extents without DI_DEFAULTSIZE draw the icon at its image's own size.
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}
