/*
 * Paints a list header in one pass: a black ground, the skin picture stretched over it, then a
 * bevelled frame and a text for each item. OnPaint does this through frame::PaintBuffered and asks
 * the control for rectangles, texts and formats on each paint, so no item data is kept in between.
 * FrameRect and Alignment are its helpers, and ShownText cuts long texts before they are drawn.
 */
#include "frame/widgets/ODListHeader.h"

#include "frame/base/FramePaint.h"
#include "frame/base/SkinDefs.h"
#include "platform/base/Gbk.h"
#include "platform/gdi/Gdi.h"
#include "platform/skin/ImageEx.h"

namespace {

constexpr COLORREF kFrameLight = 0x000004;
constexpr COLORREF kFrameDark = 0x000010;

// The top and left strips stop one pixel short, so the right and bottom strips own the shared
// corners: in a 10 by 5 box the top covers x 0 to 8 and the right column is x 9.
void FrameRect(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    const auto line = [dc](int x, int y, int cx, int cy, COLORREF colour) {
        const RECT part{x, y, x + cx, y + cy};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &part, brush);
        DeleteObject(brush);
    };
    const int cx = r.right - r.left;
    const int cy = r.bottom - r.top;
    line(r.left, r.top, cx - 1, 1, topLeft);
    line(r.left, r.top, 1, cy - 1, topLeft);
    line(r.right - 1, r.top, 1, cy, bottomRight);
    line(r.left, r.bottom - 1, cx, 1, bottomRight);
}

UINT Alignment(int format) {
    switch (format & HDF_JUSTIFYMASK) {
    case HDF_CENTER:
        return DT_CENTER;
    case HDF_RIGHT:
        return DT_RIGHT;
    default:
        return DT_LEFT;
    }
}

} // namespace

std::string CODListHeader::ShownText(const char* text) {
    if (text == nullptr) {
        return {};
    }
    // The limit counts bytes, not characters: a two-byte character that starts after 27 bytes
    // would end at 29, so it is dropped whole.
    const std::string_view whole(text);
    return std::string(whole.substr(0, platform::GbkPrefixLength(whole, kTextLimit)));
}

void CODListHeader::OnPaint() {
    frame::PaintBuffered(m_hWnd, [this](HDC memory, const RECT& client) {
        SetBkMode(memory, TRANSPARENT);
        // This black ground is what remains when the skin picture does not load.
        FillRect(memory, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        LOGFONT description{};
        HFONT font = CreateFontIndirect(&description);
        HGDIOBJ oldFont = SelectObject(memory, font);
        SetTextColor(memory, g_SkinDefs.UserListHeaderTextColor);
        CImageEx face;
        if (face.LoadImage(frame::SkinFile("用户列表头.bmp").c_str())) {
            CDC dc(memory);
            face.DrawImage(&dc, 0, 0, client.right, client.bottom, 0, 0, face.GetWidth(), face.GetHeight());
        }
        for (int i = 0; i < GetItemCount(); ++i) {
            RECT r{};
            GetItemRect(i, &r);
            FrameRect(memory, r, kFrameLight, kFrameDark);
            r.left += 6;
            r.right -= 6;
            r.top += 2;
            r.bottom -= 2;
            char text[256] = {};
            HDITEM item{};
            item.mask = HDI_TEXT | HDI_FORMAT;
            item.pszText = text;
            item.cchTextMax = sizeof(text);
            GetItem(i, &item);
            const std::string shown = ShownText(text);
            DrawText(memory, shown.c_str(), static_cast<int>(shown.size()), &r,
                     DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | Alignment(item.fmt));
        }
        // The font must leave the DC before it is deleted.
        SelectObject(memory, oldFont);
        DeleteObject(font);
    });
}

BOOL CODListHeader::OnEraseBkgnd(CDC*) {
    return FALSE;
}
