/*
 * Keeps dialog templates in a map by id and turns their dialog units into pixels. Registration and
 * lookup take the same mutex, and lookup hands out shared ownership, so a template found earlier
 * outlives its replacement. The sizing functions hold no state: a template's font gives a pixel
 * height, that gives the base units, and those scale coordinates.
 */
#include "platform/mfc/DialogTemplate.h"

#include "platform/base/Gbk.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace platform {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<UINT, std::shared_ptr<const DialogTemplate>> templates;
};

Registry& TheRegistry() {
    // Built on the first call, so a registration made during static initialisation already finds a
    // live map.
    static Registry registry;
    return registry;
}

// a * b / c rounded half away from zero.
int MulDivRound(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    const long long rounded = product >= 0 ? (product + half) / c : (product - half) / c;
    return static_cast<int>(rounded);
}

} // namespace

void RegisterDialogTemplate(DialogTemplate dialogTemplate) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Read before the move below empties the template.
    const UINT id = dialogTemplate.id;
    registry.templates[id] = std::make_shared<const DialogTemplate>(std::move(dialogTemplate));
}

std::shared_ptr<const DialogTemplate> FindDialogTemplate(UINT id) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.templates.find(id);
    return found == registry.templates.end() ? nullptr : found->second;
}

DialogBaseUnits DialogBaseUnitsFromFont(int letterExtent, int fontHeight) {
    // The division by 26 leaves twice the average width, and adding 1 before halving rounds it:
    // 312 gives 12, then 13 / 2 = 6.
    return {(letterExtent / 26 + 1) / 2, fontHeight};
}

int DialogUnitsToPixelsX(int x, DialogBaseUnits units) {
    return MulDivRound(x, units.cx, 4);
}

int DialogUnitsToPixelsY(int y, DialogBaseUnits units) {
    return MulDivRound(y, units.cy, 8);
}

RECT DialogRectToPixels(short x, short y, short cx, short cy, DialogBaseUnits units) {
    const LONG left = DialogUnitsToPixelsX(x, units);
    const LONG top = DialogUnitsToPixelsY(y, units);
    // The far edges are converted, not the size, so controls that touch in dialog units also touch
    // in pixels. With cx = 6, x = 1 and width 1 give edges 2 and 3.
    return {left, top, DialogUnitsToPixelsX(x + cx, units), DialogUnitsToPixelsY(y + cy, units)};
}

} // namespace platform

namespace platform {

namespace {

int FontPixelHeight(const DialogTemplate& dialogTemplate) {
    return MulDivRound(dialogTemplate.fontPoints > 0 ? dialogTemplate.fontPoints : 9, 96, 72);
}

} // namespace

DialogBaseUnits DialogBaseUnitsOfTemplate(const DialogTemplate& dialogTemplate) {
    const int height = FontPixelHeight(dialogTemplate);
    return DialogBaseUnitsFromFont(height / 2 * 52, height);
}

LOGFONT DialogFontOfTemplate(const DialogTemplate& dialogTemplate) {
    LOGFONT font{};
    font.lfHeight = -FontPixelHeight(dialogTemplate);
    font.lfWeight = dialogTemplate.fontWeight;
    font.lfCharSet = GB2312_CHARSET;
    platform::CopyGbk(font.lfFaceName, dialogTemplate.fontFace);
    return font;
}

} // namespace platform
