#pragma once
// The skinned library's shared look: the standard and caption fonts and the skin's colours and
// brushes, made once for the process and never deleted. The colours and brushes are there from the
// start; the fonts are made by LoadSkinResource, which every skinned window and button calls when
// it is constructed (making fonts while the library loads would start the font machinery in every
// program that links the library, used or not).

#include "platform/base/Types.h"
#include "platform/gdi/GdiTypes.h"

// The skin's colours, with a solid brush of each background colour.
struct tagSkinResource {
    COLORREF crBackground;    // dialog and static backgrounds
    COLORREF crText;          // text on that background
    COLORREF crCaption;       // skinned caption bar
    COLORREF crCaptionText;   // text on the caption bar
    COLORREF crBorder;        // frames of dialogs and controls
    COLORREF crControlBack;   // edits, lists and trees
    COLORREF crControlText;   // text inside them
    COLORREF crDisabledText;  // text of disabled controls
    HBRUSH hBackgroundBrush;  // of crBackground
    HBRUSH hControlBackBrush; // of crControlBack
};

class CSkinResource {
public:
    static HFONT m_HFont;        // "宋体", 12 pixels
    static HFONT m_HCaptionFont; // "宋体", 12 pixels, bold
    static tagSkinResource m_SkinResource;

    // Makes the fonts, once; any thread.
    static void LoadSkinResource();
};
