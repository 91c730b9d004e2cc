/*
 * Turns window style bits into pixel measures of the frame: edge thickness, caption height, the
 * caption strip and its buttons. Results depend on the arguments alone, so callers agree on where
 * a button lies as long as they pass the same styles and width. The search for a button at a point
 * reuses the button rectangles, which are themselves cut from the caption strip.
 */
#include "platform/user/Frame.h"

#include "platform/user/Styles.h"

#include <initializer_list>

namespace platform::user {

namespace {

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; either one alone
// gives an edge but no caption.
bool HasCaption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

} // namespace

int WindowEdge(DWORD style, DWORD exStyle) {
    if ((style & WS_THICKFRAME) != 0) {
        return 4;
    }
    if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
        return 3;
    }
    return (style & WS_BORDER) != 0 ? 1 : 0;
}

int ClientEdge(DWORD exStyle) {
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
        return 2;
    }
    return (exStyle & WS_EX_STATICEDGE) != 0 ? 1 : 0;
}

int CaptionHeight(DWORD style, DWORD exStyle) {
    if (!HasCaption(style)) {
        return 0;
    }
    return (exStyle & WS_EX_TOOLWINDOW) != 0 ? 15 : 19;
}

RECT FrameInsets(DWORD style, DWORD exStyle) {
    const int edge = WindowEdge(style, exStyle) + ClientEdge(exStyle);
    return RECT{edge, edge + CaptionHeight(style, exStyle), edge, edge};
}

RECT CaptionRect(DWORD style, DWORD exStyle, int width) {
    const int caption = CaptionHeight(style, exStyle);
    if (caption == 0) {
        return RECT{0, 0, 0, 0};
    }
    const int edge = WindowEdge(style, exStyle);
    // The bottom stops one pixel short to leave out the line under the caption. WS_CAPTION alone
    // at width 200 gives edge 3 and caption 19, so {3, 3, 197, 21}.
    return RECT{edge, edge, width - edge, edge + caption - 1};
}

bool CaptionButtonRect(DWORD style, DWORD exStyle, int width, CaptionButton button, RECT& out) {
    if (!HasCaption(style) || (style & WS_SYSMENU) == 0 || button == CaptionButton::None) {
        return false;
    }
    const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
    if (button != CaptionButton::Close && (tool || (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0)) {
        return false;
    }
    const RECT strip = CaptionRect(style, exStyle, width);
    // Buttons keep two pixels clear above and below. In that 18-pixel strip the height is 14 and
    // the side 16: Close spans x 179 to 195, Maximize 161 to 177 and Minimize 145 to 161.
    const int height = strip.bottom - strip.top - 4;
    const int side = height + 2;
    // Close at the right, a gap, then maximise and minimise side by side.
    int right = strip.right - 2;
    if (button != CaptionButton::Close) {
        right -= side + 2;
    }
    if (button == CaptionButton::Minimize) {
        right -= side;
    }
    out = RECT{right - side, strip.top + 2, right, strip.top + 2 + height};
    // In a window too narrow for the button the result is false, although `out` has been written.
    return out.left >= strip.left;
}

bool CaptionButtonEnabled(DWORD style, CaptionButton button) {
    switch (button) {
    case CaptionButton::Close:
        return true;
    case CaptionButton::Maximize:
        return (style & WS_MAXIMIZEBOX) != 0;
    case CaptionButton::Minimize:
        return (style & WS_MINIMIZEBOX) != 0;
    default:
        return false;
    }
}

CaptionButton CaptionButtonAt(DWORD style, DWORD exStyle, int width, POINT at) {
    for (const CaptionButton button :
         {CaptionButton::Close, CaptionButton::Maximize, CaptionButton::Minimize}) {
        RECT rect{};
        if (CaptionButtonRect(style, exStyle, width, button, rect) && at.x >= rect.left &&
            at.x < rect.right && at.y >= rect.top && at.y < rect.bottom) {
            return button;
        }
    }
    return CaptionButton::None;
}

} // namespace platform::user
