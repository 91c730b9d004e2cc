#pragma once
// Dialog templates as code tables: what a dialog resource holds (caption, font, size in dialog
// units, styles and the controls), registered by number at start-up.

#include "platform/base/Types.h"
#include "platform/gdi/GdiTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct DialogControlTemplate {
    int id = 0;
    std::string className; // "Button", "Edit", "Static", "ComboBox", "ListBox", "SysListView32" ...
    std::string text;      // GBK
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
    DWORD exStyle = 0;
};

struct DialogTemplate {
    UINT id = 0;
    std::string caption; // GBK
    // The font the dialog gives its controls (GBK face name). An empty face: the template has no
    // font and the controls keep the stock one.
    std::string fontFace = "宋体";
    WORD fontPoints = 9;
    int fontWeight = FW_NORMAL; // FW_BOLD for a bold font
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
    std::vector<DialogControlTemplate> controls;
};

// A template registered again replaces the earlier one (dialogs already open keep theirs).
void RegisterDialogTemplate(DialogTemplate dialogTemplate);
std::shared_ptr<const DialogTemplate> FindDialogTemplate(UINT id);

// The dialog base units of a font, as Windows takes them: the average width of the 52 letters,
// rounded, and the font's height.
struct DialogBaseUnits {
    int cx = 0;
    int cy = 0;
};
DialogBaseUnits DialogBaseUnitsFromFont(int letterExtent, int fontHeight);

// Dialog units to pixels: x * cx / 4 and y * cy / 8, rounded as MulDiv does.
int DialogUnitsToPixelsX(int x, DialogBaseUnits units);
int DialogUnitsToPixelsY(int y, DialogBaseUnits units);
RECT DialogRectToPixels(short x, short y, short cx, short cy, DialogBaseUnits units);

} // namespace platform

namespace platform {
// The base units of a template's font: its pixel height at 96 dots per inch, and half of it as the
// average letter width (what the CJK dialog fonts measure).
DialogBaseUnits DialogBaseUnitsOfTemplate(const DialogTemplate& dialogTemplate);
// The font a template asks for: its face in the GBK character set, its point size at 96 dots per
// inch as a character height, its weight. Only meaningful when the template has a face.
LOGFONT DialogFontOfTemplate(const DialogTemplate& dialogTemplate);
} // namespace platform
