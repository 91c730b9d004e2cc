/*
 * Creates and deletes device contexts and reads or changes their drawing state: selected objects,
 * colours, modes, origins and clip region. Nearly all calls find the DeviceContext behind the
 * handle and work on its current State, with a failure value for an unknown handle. State holds
 * the objects themselves, so handles are looked up in the ObjectTable on the way in and again on
 * the way out. Code here that changes an origin, the clip region or the selected bitmap must call
 * ClipChanged before EffectiveClip is used again.
 */
#include "platform/gdi/GdiDc.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/RegionObject.h"
#include "platform/gdi/ScreenInfo.h"
#include "platform/gdi/StockObjects.h"

using platform::gdi::Bitmap;
using platform::gdi::Brush;
using platform::gdi::DeviceContext;
using platform::gdi::DeviceOf;
using platform::gdi::Font;
using platform::gdi::GdiObject;
using platform::gdi::ObjectTable;
using platform::gdi::Pen;
using platform::gdi::Region;
using platform::gdi::RegionObject;

namespace {

// Finds the handle by the object's address, since the state's slots keep shared pointers and not
// the handles they were selected by.
HGDIOBJ HandleOf(const std::shared_ptr<GdiObject>& object) {
    return reinterpret_cast<HGDIOBJ>(ObjectTable::Instance().HandleOf(object.get()));
}

// T is deduced from `fail` and is also the return type, so callers cast constants such as ERROR to
// the type they return. `f` runs only for a device that was found.
template <typename T, typename F> T WithDc(HDC hdc, T fail, F&& f) {
    auto dc = DeviceOf(hdc);
    return dc ? f(*dc) : fail;
}

// Returns the old value by copy. For a shared pointer this keeps the replaced object alive until
// its handle has been looked up.
template <typename T> T Swap(T& slot, T value) {
    T old = slot;
    slot = value;
    return old;
}

// Serves the viewport, window and brush origins through a pointer to the State member. A relative
// move adds to the current value: (10, 5) moved by (3, -2) becomes (13, 3).
BOOL MoveOrigin(HDC hdc, POINT DeviceContext::State::*member, int x, int y, bool relative, LPPOINT previous) {
    return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
        POINT& origin = dc.S().*member;
        // The old origin is handed out before the assignment below overwrites it; a null
        // `previous` is allowed.
        if (previous != nullptr) {
            *previous = origin;
        }
        origin = relative ? POINT{origin.x + x, origin.y + y} : POINT{x, y};
        dc.ClipChanged();
        return TRUE;
    });
}

} // namespace

HDC CreateCompatibleDC(HDC hdc) {
    // Null is accepted as a request for a plain memory device, but a handle that is not null must
    // name a device. Nothing is copied from that device.
    if (hdc != nullptr && !DeviceOf(hdc)) {
        return nullptr;
    }
    return ObjectTable::Instance().AddAs<HDC>(DeviceContext::CreateMemory());
}

BOOL DeleteDC(HDC hdc) {
    // The table holds objects of other kinds too, so the handle is checked to be a device before
    // it is removed.
    if (!DeviceOf(hdc)) {
        return FALSE;
    }
    return ObjectTable::Instance().Remove(reinterpret_cast<UINT_PTR>(hdc)) ? TRUE : FALSE;
}

int SaveDC(HDC hdc) {
    return WithDc(hdc, 0, [](DeviceContext& dc) { return dc.Save(); });
}

BOOL RestoreDC(HDC hdc, int savedDc) {
    return WithDc(hdc, FALSE, [&](DeviceContext& dc) { return dc.Restore(savedDc) ? TRUE : FALSE; });
}

// The object's kind is found by trying casts in turn, and each kind goes into its own slot. Null
// means failure: an unknown device or object, or a bitmap for a device that is not a memory
// device.
HGDIOBJ SelectGdiObject(HDC hdc, HGDIOBJ object) {
    auto dc = DeviceOf(hdc);
    auto found = ObjectTable::Instance().Get<GdiObject>(object);
    if (!dc || !found) {
        return nullptr;
    }
    auto& s = dc->S();
    if (auto pen = std::dynamic_pointer_cast<Pen>(found)) {
        return HandleOf(Swap(s.pen, pen));
    }
    if (auto brush = std::dynamic_pointer_cast<Brush>(found)) {
        return HandleOf(Swap(s.brush, brush));
    }
    if (auto font = std::dynamic_pointer_cast<Font>(found)) {
        return HandleOf(Swap(s.font, font));
    }
    if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(found)) {
        // Only a memory device draws on a bitmap that can be exchanged.
        if (!dc->IsMemory()) {
            return nullptr;
        }
        // `old` holds the replaced bitmap until its handle has been looked up, after the clip has
        // been marked as changed.
        auto old = Swap(s.bitmap, bitmap);
        dc->ClipChanged();
        return HandleOf(old);
    }
    if (auto region = std::dynamic_pointer_cast<RegionObject>(found)) {
        s.clip = region->region;
        dc->ClipChanged();
        // For a region the result is a complexity code in the shape of a handle, so it must not be
        // selected back or deleted. It describes the effective clip, not just the region passed
        // in.
        return reinterpret_cast<HGDIOBJ>(static_cast<UINT_PTR>(dc->EffectiveClip().Complexity()));
    }
    return nullptr;
}

GdiHandle GetCurrentObject(HDC hdc, UINT type) {
    // The empty HGDIOBJ fixes the lambda's result type; the outer return turns it into a
    // GdiHandle.
    return WithDc(hdc, HGDIOBJ{}, [&](DeviceContext& dc) -> HGDIOBJ {
        switch (type) {
        case OBJ_PEN:
            return HandleOf(dc.S().pen);
        case OBJ_BRUSH:
            return HandleOf(dc.S().brush);
        case OBJ_FONT:
            return HandleOf(dc.S().font);
        case OBJ_BITMAP:
            return HandleOf(dc.S().bitmap);
        default:
            return nullptr;
        }
    });
}

GdiHandle GetStockObject(int index) {
    return platform::gdi::StockObjects::Instance().Handle(index);
}

// Defines a setter that returns the value it replaces and a getter for the same State member.
// Values are stored unchecked, and `fail` is returned only for an unknown device.
#define ZB_DC_VALUE(Setter, Getter, Type, member, fail)                                                      \
    Type Setter(HDC hdc, Type value) {                                                                       \
        return WithDc(hdc, static_cast<Type>(fail),                                                          \
                      [&](DeviceContext& dc) { return Swap(dc.S().member, value); });                        \
    }                                                                                                        \
    Type Getter(HDC hdc) {                                                                                   \
        return WithDc(hdc, static_cast<Type>(fail), [&](DeviceContext& dc) { return dc.S().member; });       \
    }

// The failure value must not be a legal setting where 0 is one: 0 is black as a colour and TA_LEFT
// as an alignment, so these use CLR_INVALID and GDI_ERROR, while the modes can use 0.
ZB_DC_VALUE(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID)
ZB_DC_VALUE(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID)
ZB_DC_VALUE(SetBkMode, GetBkMode, int, bkMode, 0)
ZB_DC_VALUE(SetROP2, GetROP2, int, rop2, 0)
ZB_DC_VALUE(SetStretchBltMode, GetStretchBltMode, int, stretchMode, 0)
ZB_DC_VALUE(SetTextAlign, GetTextAlign, UINT, textAlign, GDI_ERROR)
#undef ZB_DC_VALUE

COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
    // Written out because the macro would define a getter as well, and the header declares none
    // for the two DC colours.
    return WithDc(hdc, static_cast<COLORREF>(CLR_INVALID),
                  [&](DeviceContext& dc) { return Swap(dc.S().dcBrushColor, color); });
}

COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
    return WithDc(hdc, static_cast<COLORREF>(CLR_INVALID),
                  [&](DeviceContext& dc) { return Swap(dc.S().dcPenColor, color); });
}

int SetMapMode(HDC hdc, int mode) {
    // Only MM_TEXT: the programs draw in pixels.
    return DeviceOf(hdc) && mode == MM_TEXT ? MM_TEXT : 0;
}

int GetMapMode(HDC hdc) {
    // No mode is stored, since SetMapMode accepts only one; 0 reports an unknown device.
    return DeviceOf(hdc) ? MM_TEXT : 0;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return MoveOrigin(hdc, &DeviceContext::State::viewportOrg, x, y, false, previous);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
    return MoveOrigin(hdc, &DeviceContext::State::viewportOrg, dx, dy, true, previous);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
    // The comma expression copies the origin and then yields TRUE; a null pointer gives FALSE.
    return WithDc(hdc, FALSE,
                  [&](DeviceContext& dc) { return origin ? (*origin = dc.S().viewportOrg, TRUE) : FALSE; });
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return MoveOrigin(hdc, &DeviceContext::State::windowOrg, x, y, false, previous);
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
    return MoveOrigin(hdc, &DeviceContext::State::windowOrg, dx, dy, true, previous);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin) {
    return WithDc(hdc, FALSE,
                  [&](DeviceContext& dc) { return origin ? (*origin = dc.S().windowOrg, TRUE) : FALSE; });
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    // The brush origin takes the same path as the other two, so setting it calls ClipChanged too.
    return MoveOrigin(hdc, &DeviceContext::State::brushOrg, x, y, false, previous);
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin) {
    return WithDc(hdc, FALSE,
                  [&](DeviceContext& dc) { return origin ? (*origin = dc.S().brushOrg, TRUE) : FALSE; });
}

// With only MM_TEXT there is no scaling, just a shift by viewport origin minus window origin. For
// origins (10, 20) and (3, 5), the logical point (0, 0) becomes (7, 15). A null array changes
// nothing and still returns TRUE.
BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
    return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
        for (int i = 0; points && i < count; ++i) {
            points[i].x += dc.S().viewportOrg.x - dc.S().windowOrg.x;
            points[i].y += dc.S().viewportOrg.y - dc.S().windowOrg.y;
        }
        return TRUE;
    });
}

// The exact inverse of LPtoDP: with the same origins, (7, 15) goes back to (0, 0).
BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
    return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
        for (int i = 0; points && i < count; ++i) {
            points[i].x -= dc.S().viewportOrg.x - dc.S().windowOrg.x;
            points[i].y -= dc.S().viewportOrg.y - dc.S().windowOrg.y;
        }
        return TRUE;
    });
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
    return WithDc(hdc, FALSE,
                  [&](DeviceContext& dc) { return position ? (*position = dc.S().position, TRUE) : FALSE; });
}

// Combines the clip region with `rgn`, which is taken in device coordinates as it stands, without
// the origins. Each error return comes before the clip is changed, so a failed call leaves the old
// clip in force.
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
    return WithDc(hdc, static_cast<int>(ERROR), [&](DeviceContext& dc) {
        auto& s = dc.S();
        const Region* region = platform::gdi::RegionOf(rgn);
        if (rgn == nullptr) {
            // A null region has a meaning only for RGN_COPY, where it removes the clip; there is
            // nothing to combine in the other modes.
            if (mode != RGN_COPY) {
                return static_cast<int>(ERROR);
            }
            s.clip.reset(); // no clip region: the whole device
        } else if (region == nullptr) {
            return static_cast<int>(ERROR);
        } else if (mode == RGN_COPY || !s.clip) {
            // Combining with "no clip region" combines with the whole device.
            Region whole(-0x8000000, -0x8000000, 0x8000000, 0x8000000);
            // Any mode but RGN_COPY gets here only without a clip region, so `current` is then
            // `whole`. RGN_DIFF, for example, leaves everything except the given region.
            const Region& current = s.clip ? *s.clip : whole;
            switch (mode) {
            case RGN_COPY:
                s.clip = *region;
                break;
            case RGN_AND:
                s.clip = current.Intersect(*region);
                break;
            case RGN_OR:
                s.clip = current.Union(*region);
                break;
            case RGN_XOR:
                s.clip = current.Xor(*region);
                break;
            case RGN_DIFF:
                s.clip = current.Subtract(*region);
                break;
            default:
                return static_cast<int>(ERROR);
            }
        } else {
            Region::Op op = mode == RGN_AND   ? Region::Op::And
                            : mode == RGN_OR  ? Region::Op::Or
                            : mode == RGN_XOR ? Region::Op::Xor
                                              : Region::Op::Diff;
            // The choice above falls through to Diff for any other value, so the range check has
            // to come before `op` is used. RGN_COPY was already handled in the branch before.
            if (mode < RGN_AND || mode > RGN_DIFF) {
                return static_cast<int>(ERROR);
            }
            s.clip = Region::Combine(*s.clip, *region, op);
        }
        dc.ClipChanged();
        return dc.EffectiveClip().Complexity();
    });
}

int SelectClipRgn(HDC hdc, HRGN rgn) {
    return ExtSelectClipRgn(hdc, rgn, RGN_COPY);
}

namespace {
// Puts the corners in order and shifts them by the origins before combining. With a viewport x
// origin of 10 and a window x origin of 0, left 50 and right 10 become the span 20 to 60.
int CombineClipRect(HDC hdc, int left, int top, int right, int bottom, Region::Op op) {
    return WithDc(hdc, static_cast<int>(ERROR), [&](DeviceContext& dc) {
        auto& s = dc.S();
        // The rectangle is logical; the clip region is kept in device coordinates.
        LONG dx = s.viewportOrg.x - s.windowOrg.x;
        LONG dy = s.viewportOrg.y - s.windowOrg.y;
        Region rect(std::min(left, right) + dx, std::min(top, bottom) + dy, std::max(left, right) + dx,
                    std::max(top, bottom) + dy);
        Region whole(-0x8000000, -0x8000000, 0x8000000, 0x8000000);
        // Without a clip region the rectangle is combined with `whole`, so intersecting gives the
        // rectangle itself and excluding gives all but it. Either way the device has a clip region
        // afterwards.
        s.clip = Region::Combine(s.clip ? *s.clip : whole, rect, op);
        dc.ClipChanged();
        return dc.EffectiveClip().Complexity();
    });
}
} // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return CombineClipRect(hdc, left, top, right, bottom, Region::Op::And);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return CombineClipRect(hdc, left, top, right, bottom, Region::Op::Diff);
}

// The offsets are applied to the region directly, in device units. Without a clip region nothing
// moves, and the complexity of the effective clip is still returned.
int OffsetClipRgn(HDC hdc, int dx, int dy) {
    return WithDc(hdc, static_cast<int>(ERROR), [&](DeviceContext& dc) {
        if (dc.S().clip) {
            dc.S().clip->Offset(dx, dy);
            dc.ClipChanged();
        }
        return dc.EffectiveClip().Complexity();
    });
}

int GetClipBox(HDC hdc, LPRECT rect) {
    return WithDc(hdc, static_cast<int>(ERROR), [&](DeviceContext& dc) { return dc.ClipBox(rect); });
}

int GetClipRgn(HDC hdc, HRGN rgn) {
    return WithDc(hdc, -1, [&](DeviceContext& dc) {
        // Only the region the program set counts here, not the effective clip, and `rgn` is left
        // untouched when there is none.
        if (!dc.S().clip) {
            return 0;
        }
        return platform::gdi::SetRegion(rgn, *dc.S().clip) ? 1 : -1;
    });
}

BOOL PtVisible(HDC hdc, int x, int y) {
    return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
        // The effective clip is tested in surface coordinates, so the logical point is converted
        // first.
        POINT p = dc.ToSurface(x, y);
        return dc.EffectiveClip().Contains(p.x, p.y) ? TRUE : FALSE;
    });
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
        // Any overlap with the clip is enough; the rectangle need not be fully visible. A null
        // rectangle gives FALSE.
        return rect && dc.EffectiveClip().Intersects(dc.ToSurface(*rect)) ? TRUE : FALSE;
    });
}

int GetDeviceCaps(HDC hdc, int index) {
    (void)hdc;
    // The answers describe the screen whatever device is passed, so a memory device, or an invalid
    // handle, gets the same values.
    const auto screen = platform::gdi::ScreenInfo::Get();
    switch (index) {
    case HORZRES:
        return screen.width;
    case VERTRES:
        return screen.height;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // With more than 8 bits a pixel there is no count of palette colours to give, which
        // Windows reports as -1.
        return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        // Both axes share one resolution, so text and measures scale alike across and down.
        return screen.dpi;
    case RASTERCAPS:
        return 0x7E99; // bitmaps, scaling, DIBs; no palette
    case SIZEPALETTE:
        return 0;
    default:
        return 0;
    }
}
