/*
 * Builds the stock objects, the system colour brushes and the default bitmap once, on the first
 * call of Instance, and registers them in the object table for their handles. Each is marked as
 * stock before it is registered. After construction the arrays do not change, and the accessors
 * only check the index and read them.
 */
#include "platform/gdi/StockObjects.h"

#include "platform/gdi/ObjectTable.h"

#include <cstring>

namespace platform::gdi {

namespace {

// The classic 3-D scheme.
constexpr COLORREF kSysColorTable[StockObjects::kSysColors] = {
    RGB(0xC8, 0xC8, 0xC8), // COLOR_SCROLLBAR
    RGB(0x3A, 0x6E, 0xA5), // COLOR_BACKGROUND
    RGB(0x0A, 0x24, 0x6A), // COLOR_ACTIVECAPTION
    RGB(0x80, 0x80, 0x80), // COLOR_INACTIVECAPTION
    RGB(0xD4, 0xD0, 0xC8), // COLOR_MENU
    RGB(0xFF, 0xFF, 0xFF), // COLOR_WINDOW
    RGB(0x00, 0x00, 0x00), // COLOR_WINDOWFRAME
    RGB(0x00, 0x00, 0x00), // COLOR_MENUTEXT
    RGB(0x00, 0x00, 0x00), // COLOR_WINDOWTEXT
    RGB(0xFF, 0xFF, 0xFF), // COLOR_CAPTIONTEXT
    RGB(0xD4, 0xD0, 0xC8), // COLOR_ACTIVEBORDER
    RGB(0xD4, 0xD0, 0xC8), // COLOR_INACTIVEBORDER
    RGB(0x80, 0x80, 0x80), // COLOR_APPWORKSPACE
    RGB(0x0A, 0x24, 0x6A), // COLOR_HIGHLIGHT
    RGB(0xFF, 0xFF, 0xFF), // COLOR_HIGHLIGHTTEXT
    RGB(0xD4, 0xD0, 0xC8), // COLOR_BTNFACE
    RGB(0x80, 0x80, 0x80), // COLOR_BTNSHADOW
    RGB(0x80, 0x80, 0x80), // COLOR_GRAYTEXT
    RGB(0x00, 0x00, 0x00), // COLOR_BTNTEXT
    RGB(0xD4, 0xD0, 0xC8), // COLOR_INACTIVECAPTIONTEXT
    RGB(0xFF, 0xFF, 0xFF), // COLOR_BTNHIGHLIGHT
    RGB(0x40, 0x40, 0x40), // COLOR_3DDKSHADOW
    RGB(0xD4, 0xD0, 0xC8), // COLOR_3DLIGHT
    RGB(0x00, 0x00, 0x00), // COLOR_INFOTEXT
    RGB(0xFF, 0xFF, 0xE1), // COLOR_INFOBK
    RGB(0xB5, 0xB5, 0xB5), // 25
    RGB(0x00, 0x00, 0x80), // COLOR_HOTLIGHT
    RGB(0xA6, 0xCA, 0xF0), // COLOR_GRADIENTACTIVECAPTION
    RGB(0xC0, 0xC0, 0xC0), // COLOR_GRADIENTINACTIVECAPTION
    RGB(0x31, 0x6A, 0xC5), // COLOR_MENUHILIGHT
    RGB(0xEC, 0xE9, 0xD8), // COLOR_MENUBAR
};

std::shared_ptr<Font> GuiFont() {
    LOGFONT lf{};
    // A negative height asks for the em height; a positive one would mean the cell height, which
    // includes the internal leading.
    lf.lfHeight = -Font::kDefaultEm;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    std::strcpy(lf.lfFaceName, "宋体");
    return std::make_shared<Font>(lf);
}

} // namespace

StockObjects& StockObjects::Instance() {
    static StockObjects stock;
    return stock;
}

StockObjects::StockObjects() {
    m_objects[WHITE_BRUSH] = Brush::Solid(RGB(255, 255, 255));
    m_objects[LTGRAY_BRUSH] = Brush::Solid(RGB(0xC0, 0xC0, 0xC0));
    m_objects[GRAY_BRUSH] = Brush::Solid(RGB(0x80, 0x80, 0x80));
    m_objects[DKGRAY_BRUSH] = Brush::Solid(RGB(0x40, 0x40, 0x40));
    m_objects[BLACK_BRUSH] = Brush::Solid(RGB(0, 0, 0));
    m_objects[NULL_BRUSH] = Brush::Null();
    m_objects[WHITE_PEN] = std::make_shared<Pen>(PS_SOLID, 0, RGB(255, 255, 255));
    m_objects[BLACK_PEN] = std::make_shared<Pen>(PS_SOLID, 0, RGB(0, 0, 0));
    m_objects[NULL_PEN] = std::make_shared<Pen>(PS_NULL, 0, 0);
    // One font object serves all seven font indices, so they also share one handle.
    auto font = GuiFont();
    for (int index : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                      SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT}) {
        m_objects[index] = font;
    }
    // IsDcBrush and IsDcPen recognise these two by address, so they must stay separate objects
    // from WHITE_BRUSH and BLACK_PEN, whose colours they start with.
    m_objects[DC_BRUSH] = Brush::Solid(RGB(255, 255, 255));
    m_objects[DC_PEN] = std::make_shared<Pen>(PS_SOLID, 0, 0);
    for (int i = 0; i < kCount; ++i) {
        // Slots 9 and 15 (DEFAULT_PALETTE) are not filled above; their object and handle stay
        // null.
        if (!m_objects[i]) {
            continue;
        }
        m_objects[i]->MarkStock();
        // The shared font comes round seven times. Looking for an existing handle first keeps it
        // from being registered again at each later index.
        UINT_PTR handle = ObjectTable::Instance().HandleOf(m_objects[i].get());
        if (handle == 0) {
            handle = ObjectTable::Instance().Add(m_objects[i]);
        }
        m_handles[i] = reinterpret_cast<HGDIOBJ>(handle);
    }
    // Only the handles of these brushes are kept in this class, in the order of kSysColorTable, so
    // index i gives the brush of colour i.
    for (int i = 0; i < kSysColors; ++i) {
        auto brush = Brush::Solid(kSysColorTable[i]);
        brush->MarkStock();
        m_sysBrushes[i] = ObjectTable::Instance().AddAs<HBRUSH>(brush);
    }
    m_defaultBitmap = Bitmap::CreateDevice(1, 1, true);
    m_defaultBitmap->MarkStock();
    ObjectTable::Instance().Add(m_defaultBitmap);
}

// Null comes back both for an index outside 0 to 19 and for a slot without an object.
std::shared_ptr<GdiObject> StockObjects::Get(int index) const {
    return index >= 0 && index < kCount ? m_objects[index] : nullptr;
}

HGDIOBJ StockObjects::Handle(int index) const {
    return index >= 0 && index < kCount ? m_handles[index] : nullptr;
}

// The static cast is unchecked: it relies on the constructor having put a Pen in this slot. The
// two methods below rely on their slots in the same way.
std::shared_ptr<Pen> StockObjects::DefaultPen() const {
    return std::static_pointer_cast<Pen>(m_objects[BLACK_PEN]);
}
std::shared_ptr<Brush> StockObjects::DefaultBrush() const {
    return std::static_pointer_cast<Brush>(m_objects[WHITE_BRUSH]);
}
std::shared_ptr<Font> StockObjects::DefaultFont() const {
    return std::static_pointer_cast<Font>(m_objects[SYSTEM_FONT]);
}

// An index out of range gives 0, which is also plain black, so the result alone does not tell a
// bad index from COLOR_WINDOWTEXT.
COLORREF StockObjects::SysColor(int index) const {
    return index >= 0 && index < kSysColors ? kSysColorTable[index] : 0;
}

HBRUSH StockObjects::SysColorBrush(int index) const {
    return index >= 0 && index < kSysColors ? m_sysBrushes[index] : nullptr;
}

} // namespace platform::gdi
