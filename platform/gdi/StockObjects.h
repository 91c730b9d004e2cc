#pragma once
// The stock pens, brushes and fonts (GetStockObject), and the system colours with their brushes.
// Stock objects live as long as the process and are never deleted.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Pen.h"

#include <memory>

namespace platform::gdi {

class StockObjects {
public:
    static StockObjects& Instance();

    // The object and its handle, null for an index that names none.
    std::shared_ptr<GdiObject> Get(int index) const;
    HGDIOBJ Handle(int index) const;
    std::shared_ptr<Pen> DefaultPen() const;
    std::shared_ptr<Brush> DefaultBrush() const;
    std::shared_ptr<Font> DefaultFont() const;
    // The 1 by 1 black-and-white bitmap a new memory device holds: one object with a handle, so
    // that a program can select it back after its own bitmap.
    std::shared_ptr<Bitmap> DefaultBitmap() const { return m_defaultBitmap; }
    bool IsDcBrush(const GdiObject* object) const { return object == m_objects[DC_BRUSH].get(); }
    bool IsDcPen(const GdiObject* object) const { return object == m_objects[DC_PEN].get(); }

    COLORREF SysColor(int index) const;
    HBRUSH SysColorBrush(int index) const;

    static constexpr int kCount = 20;
    static constexpr int kSysColors = 31;

private:
    StockObjects();
    std::shared_ptr<GdiObject> m_objects[kCount];
    HGDIOBJ m_handles[kCount] = {};
    HBRUSH m_sysBrushes[kSysColors] = {};
    std::shared_ptr<Bitmap> m_defaultBitmap;
};

} // namespace platform::gdi
