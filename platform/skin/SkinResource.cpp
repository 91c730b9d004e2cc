/*
 * Builds the shared look in two steps: colours and brushes during static initialisation, fonts on
 * the first LoadSkinResource call. Until that call both font handles are null.
 */
#include "platform/skin/SkinResource.h"

#include "platform/gdi/Gdi.h"

#include <mutex>

namespace {

HFONT SkinFont(int weight) {
    // A negative height asks for the character height, so internal leading comes on top of the 12.
    return CreateFont(-12, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
}

tagSkinResource SkinColours() {
    tagSkinResource skin{};
    skin.crBackground = RGB(207, 225, 233);
    skin.crText = RGB(0, 0, 0);
    skin.crCaption = RGB(24, 164, 230);
    skin.crCaptionText = RGB(255, 255, 255);
    skin.crBorder = RGB(76, 173, 221);
    skin.crControlBack = RGB(255, 255, 255);
    skin.crControlText = RGB(0, 0, 0);
    skin.crDisabledText = RGB(128, 128, 128);
    skin.hBackgroundBrush = CreateSolidBrush(skin.crBackground);
    skin.hControlBackBrush = CreateSolidBrush(skin.crControlBack);
    return skin;
}

} // namespace

HFONT CSkinResource::m_HFont = nullptr;
HFONT CSkinResource::m_HCaptionFont = nullptr;
tagSkinResource CSkinResource::m_SkinResource = SkinColours();

void CSkinResource::LoadSkinResource() {
    static std::once_flag once;
    // A call that races the first one waits until both fonts are made.
    std::call_once(once, [] {
        m_HFont = SkinFont(FW_NORMAL);
        m_HCaptionFont = SkinFont(FW_BOLD);
    });
}
