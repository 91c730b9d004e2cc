/*
 * Implements the region functions on handles whose objects hold a Region. Creation puts the
 * corners in order and enters a new object in the table; queries borrow the Region through
 * RegionOf. Changes compute a complete new Region first and store it with SetRegion, so the handle
 * stays the same and a failed call leaves the old contents alone. ExtCreateRegion and
 * GetRegionData exchange regions as a header followed by rectangles.
 */
#include "platform/gdi/GdiRegions.h"

#include "platform/base/LastError.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/RegionObject.h"

#include <algorithm>
#include <vector>

namespace platform::gdi {

namespace {
RegionObject* ObjectOf(HRGN rgn) {
    return ObjectTable::Instance().Get<RegionObject>(rgn).get();
}
} // namespace

// The pointer is borrowed from the object behind the handle: a later SetRegion on that handle
// changes what it shows, and it must not be kept past the handle's deletion.
const Region* RegionOf(HRGN rgn) {
    RegionObject* object = ObjectOf(rgn);
    return object ? &object->region : nullptr;
}

// Each call makes a separate object, which the caller gives back with DeleteObject.
HRGN NewRegionHandle(Region region) {
    return ObjectTable::Instance().AddAs<HRGN>(std::make_shared<RegionObject>(std::move(region)));
}

bool SetRegion(HRGN rgn, Region region) {
    RegionObject* object = ObjectOf(rgn);
    if (object == nullptr) {
        return false;
    }
    object->region = std::move(region);
    return true;
}

} // namespace platform::gdi

using platform::gdi::NewRegionHandle;
using platform::gdi::Region;
using platform::gdi::RegionOf;

namespace {
// Callers may name any two opposite corners: (30, 5, 10, 25) becomes (10, 5, 30, 25).
RECT Normalized(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}
} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return NewRegionHandle(Region(Normalized(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    return NewRegionHandle(
        Region::RoundRect(Normalized(left, top, right, bottom), cornerWidth, cornerHeight));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return NewRegionHandle(Region::Ellipse(Normalized(left, top, right, bottom)));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN ExtCreateRegion(const XFORM* xform, DWORD count, const RGNDATA* data) {
    // The byte count is tested first, since a shorter buffer would not hold the header fields read
    // after it. dwSize is also the offset of the first rectangle, so a header longer than the
    // known one is accepted.
    if (data == nullptr || count < sizeof(RGNDATAHEADER) || data->rdh.dwSize < sizeof(RGNDATAHEADER) ||
        data->rdh.iType != RDH_RECTANGLES) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only the rectangles that lie inside the given byte count are read.
    std::size_t room = count > data->rdh.dwSize ? (count - data->rdh.dwSize) / sizeof(RECT) : 0;
    // With a 32-byte header, 16-byte rectangles and a count of 80, there is room for (80 - 32) /
    // 16 = 3, so an nCount of 5 is cut to 3. No room at all gives a region built from no
    // rectangles.
    std::size_t n = std::min<std::size_t>(data->rdh.nCount, room);
    std::vector<RECT> rects(n);
    std::memcpy(rects.data(), reinterpret_cast<const char*>(data) + data->rdh.dwSize, n * sizeof(RECT));
    if (xform != nullptr) {
        // Scaling and translation; a rotation or shear has no rectangle form and is refused.
        if (xform->eM12 != 0 || xform->eM21 != 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        for (RECT& r : rects) {
            auto tx = [&](LONG x) { return static_cast<LONG>(x * xform->eM11 + xform->eDx); };
            auto ty = [&](LONG y) { return static_cast<LONG>(y * xform->eM22 + xform->eDy); };
            // A negative scale swaps the edges, so they are put in order again: eM11 = -1 turns
            // 10..30 into -10..-30, stored as -30..-10. The casts drop any fraction.
            r = Normalized(tx(r.left), ty(r.top), tx(r.right), ty(r.bottom));
        }
    }
    return NewRegionHandle(Region::FromRects(rects.data(), rects.size()));
}

// The result is built apart and stored last, so `dst` may be the same handle as either source.
// `dst` must already name a region, and every ERROR return leaves it unchanged.
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
    const Region* a = RegionOf(src1);
    if (RegionOf(dst) == nullptr || a == nullptr) {
        return ERROR;
    }
    Region result;
    // Handled before `src2` is looked up, so a copy works with a null second source.
    if (mode == RGN_COPY) {
        result = *a;
    } else {
        const Region* b = RegionOf(src2);
        if (b == nullptr) {
            return ERROR;
        }
        switch (mode) {
        case RGN_AND:
            result = Region::Combine(*a, *b, Region::Op::And);
            break;
        case RGN_OR:
            result = Region::Combine(*a, *b, Region::Op::Or);
            break;
        case RGN_XOR:
            result = Region::Combine(*a, *b, Region::Op::Xor);
            break;
        case RGN_DIFF:
            result = Region::Combine(*a, *b, Region::Op::Diff);
            break;
        default:
            return ERROR;
        }
    }
    // Read before the move, after which `result` can no longer be relied on to hold the region.
    int complexity = result.Complexity();
    platform::gdi::SetRegion(dst, std::move(result));
    return complexity;
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    return platform::gdi::SetRegion(rgn, Region(Normalized(left, top, right, bottom))) ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    const Region* region = RegionOf(rgn);
    return region && region->Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
    const Region* region = RegionOf(rgn);
    return region && rect && region->Intersects(Normalized(rect->left, rect->top, rect->right, rect->bottom))
               ? TRUE
               : FALSE;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    const Region* region = RegionOf(rgn);
    if (region == nullptr) {
        return ERROR;
    }
    // The move is made on a copy, as RegionOf gives read-only access; SetRegion then replaces the
    // original.
    Region moved = *region;
    moved.Offset(dx, dy);
    int complexity = moved.Complexity();
    platform::gdi::SetRegion(rgn, std::move(moved));
    return complexity;
}

int GetRgnBox(HRGN rgn, LPRECT rect) {
    const Region* region = RegionOf(rgn);
    if (region == nullptr || rect == nullptr) {
        return ERROR;
    }
    *rect = region->Box();
    return region->Complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    const Region* ra = RegionOf(a);
    const Region* rb = RegionOf(b);
    // Handles that do not resolve never compare equal, not even to themselves.
    return ra && rb && *ra == *rb ? TRUE : FALSE;
}

DWORD GetRegionData(HRGN rgn, DWORD size, LPRGNDATA data) {
    const Region* region = RegionOf(rgn);
    if (region == nullptr) {
        return 0;
    }
    const auto& rects = region->Rects();
    // Three rectangles need 32 + 3 * 16 = 80 bytes. A null `data` gets this number, so a caller
    // can ask first, allocate, and call again.
    DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    if (data == nullptr) {
        return needed;
    }
    // Too small a buffer is left untouched; the data is never cut short.
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // This is the layout ExtCreateRegion accepts, so the block can be handed back to it with the
    // returned size as its count.
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(rects.size());
    data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    data->rdh.rcBound = region->Box();
    std::memcpy(reinterpret_cast<char*>(data) + sizeof(RGNDATAHEADER), rects.data(),
                rects.size() * sizeof(RECT));
    return needed;
}
