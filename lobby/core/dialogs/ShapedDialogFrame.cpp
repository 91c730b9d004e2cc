/*
 * Gives a pop-up window the size and outline of its background picture, paints that picture with a
 * caption over it, and turns presses in a strip into window moves. The picture loaded by the
 * shaping call is the one painted later, so shaping comes first. If loading fails, the window
 * stays rectangular and painting falls back to a plain fill.
 */
#include "lobby/core/dialogs/ShapedDialogFrame.h"

#include "platform/base/Gbk.h"
#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinDraw.h"
#include "platform/user/User.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

} // namespace

BOOL ShapeToBackground(CWnd& window, CImageEx& background, LPCSTR skinPath) {
    const BOOL loaded = background.LoadImage(skinPath);
    RECT rect{};
    window.GetWindowRect(&rect);
    const int width = loaded ? background.GetWidth() : rect.right - rect.left;
    const int height = loaded ? background.GetHeight() : rect.bottom - rect.top;
    window.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (loaded) {
        // A successful SetWindowRgn hands the region to the system, so it is not deleted here.
        if (const HRGN region = platform::skin::RegionFromBitmap(background.GetBitmap(), kKey, 0)) {
            ::SetWindowRgn(window.m_hWnd, region, TRUE);
        }
    }
    return loaded;
}

void PaintShapedFrame(CWnd& window, HDC dc, CImageEx& background, LPCSTR title) {
    CDC target(dc);
    if (!background.IsNull()) {
        background.DrawImageTrans(&target, kKey, 0, 0, background.GetWidth(), background.GetHeight(), 0, 0,
                                  background.GetWidth(), background.GetHeight());
    } else {
        RECT client{};
        window.GetClientRect(&client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    }
    target.Detach();
    LOGFONT face{};
    // Nine points in pixels, with 36 added for rounding: 96 dots per inch gives 900 / 72 = 12. The
    // minus sign asks for character height, not cell height.
    face.lfHeight = -(9 * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72;
    face.lfWeight = FW_BOLD;
    face.lfCharSet = GB2312_CHARSET;
    platform::CopyGbk(face.lfFaceName, "宋体");
    const HFONT font = CreateFontIndirect(&face);
    const HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    RECT caption = SHAPED_FRAME_TITLE;
    DrawText(dc, title, -1, &caption, DT_LEFT | DT_TOP | DT_SINGLELINE);
    // The font must leave the device before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
}

BOOL DragByTopStrip(CWnd& window, POINT point) {
    return DragByStrip(window, point, SHAPED_FRAME_DRAG_STRIP);
}

BOOL DragByStrip(CWnd& window, POINT point, const RECT& strip) {
    // PtInRect leaves out the right and bottom edges: with a bottom of 26, y = 25 drags and y = 26
    // does not.
    if (!::PtInRect(&strip, point)) {
        return FALSE;
    }
    // The caption's press carries its point on the screen: a client point would start the drag
    // as far from the pointer as the window lies from the screen's corner.
    POINT screen = point;
    ::ClientToScreen(window.m_hWnd, &screen);
    ::ReleaseCapture();
    window.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    return TRUE;
}
