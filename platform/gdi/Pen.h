#pragma once
// The GDI object behind an HPEN.

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiTypes.h"

namespace platform::gdi {

class Pen : public GdiObject {
public:
    Pen(int style, int width, COLORREF color) : style(style), width(width < 0 ? 0 : width), color(color) {}
    DWORD Type() const override { return OBJ_PEN; }
    int Describe(int size, void* buffer) const override;

    int BaseStyle() const { return style & PS_STYLE_MASK; }
    bool IsNull() const { return BaseStyle() == PS_NULL; }
    // Width in pixels: 0 and 1 both draw one pixel wide.
    int PixelWidth() const { return width < 1 ? 1 : width; }

    int style;
    int width;
    COLORREF color;
};

} // namespace platform::gdi
