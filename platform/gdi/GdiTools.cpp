/*
 * Creates pens and brushes, enters them in the object table and returns their handles; system
 * colours and their brushes come from StockObjects. The two Indirect functions only unpack a
 * record and pass it to the matching function, so its checks apply to them as well. Unsupported
 * styles give null.
 */
#include "platform/gdi/GdiTools.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/StockObjects.h"

using platform::gdi::Bitmap;
using platform::gdi::Brush;
using platform::gdi::ObjectTable;
using platform::gdi::Pen;

HPEN CreatePen(int style, int width, COLORREF color) {
    // Only the masked line style is checked; the pen receives the full value with its other bits.
    int base = style & PS_STYLE_MASK;
    if (base > PS_INSIDEFRAME) {
        return nullptr;
    }
    // The mask drops the top byte, leaving plain RGB: 0x02112233 becomes 0x00112233.
    return ObjectTable::Instance().AddAs<HPEN>(std::make_shared<Pen>(style, width, color & 0xFFFFFF));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return ObjectTable::Instance().AddAs<HBRUSH>(Brush::Solid(color));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        return nullptr;
    }
    return ObjectTable::Instance().AddAs<HBRUSH>(Brush::Hatched(hatch, color));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    auto source = ObjectTable::Instance().Get<Bitmap>(bitmap);
    if (!source) {
        return nullptr;
    }
    auto brush = Brush::Pattern(*source);
    // If no brush can be made from the bitmap, nothing enters the table.
    return brush ? ObjectTable::Instance().AddAs<HBRUSH>(brush) : nullptr;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (brush == nullptr) {
        return nullptr;
    }
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        // Returns the stock handle instead of making a new object.
        return reinterpret_cast<HBRUSH>(platform::gdi::StockObjects::Instance().Handle(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
        // For this style lbHatch carries a bitmap handle, whereas for BS_HATCHED it is the hatch
        // index.
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
        return nullptr;
    }
}

COLORREF GetSysColor(int index) {
    return platform::gdi::StockObjects::Instance().SysColor(index);
}

HBRUSH GetSysColorBrush(int index) {
    return platform::gdi::StockObjects::Instance().SysColorBrush(index);
}
