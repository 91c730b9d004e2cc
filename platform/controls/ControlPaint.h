#pragma once
// The drawing the system-look controls share: the push-button face, the check-box and radio marks,
// the etched group frame, text in a control (with '&' prefixes, greyed when disabled), the image of
// a static or button, and the font a control draws with.

#include "platform/base/Types.h"
#include "platform/gdi/GdiPaint.h"

#include <string>

namespace platform {

// A control's WM_PAINT: BeginPaint with the control's font selected; EndPaint and the control's border
// (PaintControlFrame) when it goes.
class ControlPaint {
public:
    ControlPaint(HWND hWnd, HFONT font);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;

    HDC Dc() const { return m_dc; }
    const RECT& Client() const { return m_client; }
    // The part that needs painting.
    const RECT& Update() const { return m_paint.rcPaint; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
    RECT m_client{};
    HGDIOBJ m_oldFont = nullptr;
};

// Asks the control's parent to draw it: WM_DRAWITEM of the whole control with `type` (ODT_*) and
// `state` (ODS_*).
void SendDrawItem(HWND control, UINT type, UINT state, HDC dc, const RECT& rect);

// Whether a brush fills nothing (NULL_BRUSH, a BS_HOLLOW brush).
bool IsHollowBrush(HBRUSH brush);

// Fills `area` of a control with the brush its parent gave; a hollow brush fills it with the parent's
// own drawing (PaintParentUnder), so a see-through control never keeps what it showed before.
void FillControlBackground(HWND control, HDC dc, const RECT& area, HBRUSH brush);

// Shows a change of a control: it paints again, a see-through one over its parent's drawing.
void RedrawControl(HWND control);

// The font a control draws with: the one WM_SETFONT gave it, else the system's dialog font.
HFONT ControlFont(HFONT given);

// The window's text, GBK.
std::string ControlText(HWND hWnd);

// Draws a push button's face over `rect` and narrows `rect` to the area inside the edges: raised,
// or pressed in (a shadow line, the face's content one pixel down and right); `defaulted` adds the
// dark outer frame of the default button.
void DrawPushFace(HDC dc, RECT& rect, bool pushed, bool defaulted);

// The side of the square a check box or radio mark takes.
constexpr int kMarkSize = 13;

// A check box's square at `box` (kMarkSize square): sunken, white inside (button face when
// disabled or pushed), with the tick for BST_CHECKED and a grey tick for BST_INDETERMINATE.
void DrawCheckMark(HDC dc, const RECT& box, UINT check, bool pushed, bool disabled);

// A radio button's round mark at `box`, with its dot when checked.
void DrawRadioMark(HDC dc, const RECT& box, bool checked, bool pushed, bool disabled);

// The etched frame of a group box over `rect`, leaving out `gap` (where the caption is drawn).
void DrawGroupFrame(HDC dc, const RECT& rect, const RECT& gap);

// Draws `text` in `rect` with DrawText's `format` in the device's colours, or greyed (the raised
// white copy under the grey one) when `disabled`; with DT_CALCRECT only measures.
void DrawControlText(HDC dc, const std::string& text, RECT& rect, UINT format, bool disabled);

// The size of a bitmap (IMAGE_BITMAP) or icon (IMAGE_ICON); zero for none.
SIZE ImageSize(HANDLE image, UINT type);

// Draws the bitmap or icon with its top-left corner at `at`, in its own size.
void DrawControlImage(HDC dc, HANDLE image, UINT type, POINT at);

} // namespace platform
