#pragma once
// The GDI object behind an HDC: a drawing state (selected objects, colours, modes, origins, clip)
// over a target surface, which is the selected bitmap of a memory device, a window's part of its
// top-level surface, or nothing for the screen device. Coordinates: logical points map to device
// points by the window and viewport origins (MM_TEXT), and device points to surface points by the
// device's origin on its surface.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::gdi {

class DeviceContext : public GdiObject {
public:
    struct State {
        std::shared_ptr<Pen> pen;
        std::shared_ptr<Brush> brush;
        std::shared_ptr<Font> font;
        std::shared_ptr<Bitmap> bitmap; // memory devices only
        COLORREF textColor = 0;
        COLORREF bkColor = 0xFFFFFF;
        COLORREF dcBrushColor = 0xFFFFFF;
        COLORREF dcPenColor = 0;
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        int stretchMode = BLACKONWHITE;
        int polyFillMode = 1; // ALTERNATE
        UINT textAlign = TA_LEFT | TA_TOP;
        POINT viewportOrg{0, 0};
        POINT windowOrg{0, 0};
        POINT brushOrg{0, 0};
        POINT position{0, 0};
        std::optional<Region> clip; // in device coordinates
    };

    // A memory device with the default 1 by 1 black-and-white bitmap selected.
    static std::shared_ptr<DeviceContext> CreateMemory();
    // A device on `surface` (which it references), its device origin at `origin` of the surface, drawing
    // only inside `clip` (surface coordinates).
    static std::shared_ptr<DeviceContext> CreateOnSurface(cairo_surface_t* surface, POINT origin,
                                                          Region clip);
    // The screen device: its drawings go nowhere, it measures and makes compatible bitmaps.
    static std::shared_ptr<DeviceContext> CreateScreen();
    ~DeviceContext() override;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    DWORD Type() const override { return m_memory ? OBJ_MEMDC : OBJ_DC; }
    bool IsMemory() const { return m_memory; }

    State& S() { return m_state; }
    const State& S() const { return m_state; }
    int Save();
    bool Restore(int level);
    void ClipChanged() { m_clipValid = false; }
    // Replaces where a window device draws (the window moved or its surface was replaced).
    void Retarget(cairo_surface_t* surface, POINT origin, Region clip);

    // The target's pixels (current), its size, and whether it is a 1-bit bitmap or has alpha.
    Pixel* Row(int y);
    // The distance from one row of the target to the next, in pixels.
    std::ptrdiff_t Stride() const;
    int Width() const;
    int Height() const;
    bool IsMonoTarget() const { return m_memory && m_state.bitmap && m_state.bitmap->IsMono(); }
    bool TargetHasAlpha() const;
    void BeginPixels();
    // After drawing: bitmaps update their bits; a window device notes the changed area.
    void EndPixels();
    // Notes a changed area (surface coordinates) for the next EndPixels.
    void Touch(const RECT& area);
    // Called with each changed area of a window device (surface coordinates).
    void SetChangeListener(std::function<void(const RECT&)> listener) { m_changed = std::move(listener); }

    // Coordinates.
    POINT ToSurface(LONG x, LONG y) const;
    RECT ToSurface(const RECT& logical) const; // normalised
    POINT DeviceOrigin() const { return m_origin; }
    // Where drawing may land, in surface coordinates.
    const Region& EffectiveClip();
    // The clip box in logical coordinates (GetClipBox).
    int ClipBox(RECT* logical);

    // The colour a COLORREF becomes on this target (black or white on a 1-bit bitmap).
    Pixel TargetPixel(COLORREF color) const;
    // The current brush (DC_BRUSH resolved), the current pen (DC_PEN resolved).
    std::shared_ptr<Brush> CurrentBrush() const;
    std::shared_ptr<Pen> CurrentPen() const;

    // The brush's pixel at a surface point; `skip` is set where the brush leaves the target alone
    // (a null brush, the gaps of a hatch on a transparent background).
    Pixel BrushPixel(const Brush* brush, LONG x, LONG y, bool& skip) const;
    // Fills the part of `area` (surface coordinates) inside the clip with `brush` by `rop3`.
    void FillRegion(const Region& area, const Brush* brush, BYTE rop3);
    // Fills with a plain colour by `rop3` (the colour as pattern).
    void FillColor(const Region& area, COLORREF color, BYTE rop3);
    // A path built by `build` on a cairo context in surface coordinates, filled or stroked by it,
    // turned into a region inside `bounds` (aliased, as GDI draws).
    static Region Rasterize(const RECT& bounds, const std::function<void(cairo_t*)>& build);
    // A cairo context on the target, clipped, in surface coordinates (for text); the caller destroys it
    // and calls EndPixels.
    cairo_t* NewCairo();

private:
    DeviceContext() = default;
    cairo_surface_t* TargetSurface() const;

    bool m_memory = false;
    bool m_screen = false;
    cairo_surface_t* m_surface = nullptr; // window and screen devices
    POINT m_origin{0, 0};
    Region m_baseClip;
    State m_state;
    std::vector<State> m_saved;
    Region m_effective;
    bool m_clipValid = false;
    RECT m_dirty{0, 0, 0, 0};
    std::function<void(const RECT&)> m_changed;
};

// The device an HDC names, or null.
std::shared_ptr<DeviceContext> DeviceOf(HDC hdc);

} // namespace platform::gdi
