/*
 * Draws a group box frame with a gap in its top line where the caption goes. OnPaint starts from
 * the window rectangle in client coordinates, shrinks it for the extended border styles, measures
 * the caption and asks CaptionSpan for the gap. The frame comes first, then the text inside the
 * gap. The same span serves both, so the line and the caption stay in step.
 */
#include "frame/widgets/TGroupBox.h"

#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <utility>

std::pair<int, int> CTGroupBox::CaptionSpan(DWORD style, int left, int right, int textWidth) {
    // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so it also serves as the mask for the
    // alignment. With no bit set the caption goes left: from 0, a width of 50 spans 10 to 60.
    const DWORD align = style & BS_CENTER;
    if (align == BS_RIGHT) {
        return {right - 10 - textWidth, right - 10};
    }
    if (align == BS_CENTER) {
        const int start = (right - left - textWidth) / 2;
        return {start, start + textWidth};
    }
    return {left + 10, left + 10 + textWidth};
}

void CTGroupBox::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    const int saved = SaveDC(dc);
    RECT box{};
    ::GetWindowRect(m_hWnd, &box);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&box), 2);
    char caption[256] = {};
    ::GetWindowText(m_hWnd, caption, sizeof(caption));
    // The added spaces are measured with the caption, so the gap in the line is wider than the
    // visible text.
    const std::string text = platform::FormatString(" %s ", caption);
    // The font has to be selected before the text is measured. A null answer means the control
    // uses the system font, so the DC keeps its own.
    const HFONT font = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    if (font != nullptr) {
        SelectObject(dc, font);
    }
    SIZE extent{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
    const int edgeX = GetSystemMetrics(SM_CXEDGE);
    const int edgeY = GetSystemMetrics(SM_CYEDGE);
    // These border tests add up rather than exclude one another. With an edge width of 2, a box
    // from 0 to 100 becomes 3 to 96 for the modal frame, and 5 to 94 with the client edge as well.
    if ((exStyle & WS_EX_DLGMODALFRAME) != 0) {
        InflateRect(&box, -2 * edgeX, -2 * edgeY);
        --box.left;
    }
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
        InflateRect(&box, -(edgeX + 1), -(edgeY + 1));
        --box.left;
        if ((exStyle & WS_EX_DLGMODALFRAME) != 0) {
            ++box.right;
        }
    }
    if ((exStyle & WS_EX_STATICEDGE) != 0) {
        InflateRect(&box, -2 * GetSystemMetrics(SM_CXBORDER), -2 * GetSystemMetrics(SM_CYBORDER));
        --box.left;
    }
    const DWORD style = static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
    // The top line runs through the middle of the caption's height: for text 16 high it lies 8
    // below the box top.
    const int y = box.top + extent.cy / 2;
    const auto [a, b] = CaptionSpan(style, box.left, box.right, extent.cx);
    const auto polyline = [dc](std::initializer_list<POINT> points, COLORREF colour) {
        const HPEN pen = CreatePen(PS_SOLID, 1, colour);
        const HGDIOBJ old = SelectObject(dc, pen);
        Polyline(dc, points.begin(), static_cast<int>(points.size()));
        // A pen still selected into a DC must not be deleted, so the old one goes back first.
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    const LONG L = box.left, R = box.right, B = box.bottom;
    if ((style & BS_FLAT) != 0) {
        polyline({{a, y}, {L, y}, {L, B - 1}, {R - 1, B - 1}, {R - 1, y}, {b, y}}, RGB(255, 0, 0));
    } else {
        // The path starts at the gap's left end, goes round the box and stops at its right end.
        // The highlight lines below repeat it one pixel right and down, which gives the etched
        // look.
        polyline({{a, y}, {L, y}, {L, B - 1}, {R - 1, B - 1}, {R - 1, y}, {b, y}},
                 GetSysColor(COLOR_BTNSHADOW));
        const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
        polyline({{a, y + 1}, {L + 1, y + 1}, {L + 1, B - 1}}, light);
        polyline({{L, B}, {R, B}, {R, y - 1}}, light);
        polyline({{R - 2, y + 1}, {b, y + 1}}, light);
    }
    // Either of these extended style bits suppresses the text but not the frame. The raw caption
    // is tested because the padded text is never empty.
    if ((exStyle & (0x40 | 0x80)) == 0 && caption[0] != '\0') {
        RECT span{a, y - extent.cy / 2, b, y + extent.cy / 2 + 1};
        SetBkMode(dc, TRANSPARENT);
        if (::IsWindowEnabled(m_hWnd)) {
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &span,
                     DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        } else {
            span.top = y - extent.cy;
            span.bottom = y;
            ::SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &span, DT_SINGLELINE | DT_NOCLIP);
        }
    }
    // Puts back the font, text colour and background mode together. The font belongs to the
    // control's owner and is not deleted here.
    RestoreDC(dc, saved);
    EndPaint(m_hWnd, &paint);
}
