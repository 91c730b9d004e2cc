/*
 * Paints a report list row by row and turns scroll-box drags into pixel scrolling. Two colour
 * sources meet in DrawItem: a table by row number, laid down first, and a map by item data, whose
 * entry covers it and sets the text colour too; a highlighted row uses neither. WindowProc diverts
 * thumb messages to OnThumbDrag before the base class sees them. The row table starts as zeros,
 * which is black, so SetBackColorAll belongs before the first paint, and SetRowColors after it, as
 * the former overwrites the latter's backgrounds.
 */
#include "frame/widgets/ColorListCtrl.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

void Fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

UINT Alignment(int format) {
    // The mask strips the other bits of the column format, such as the image flags, which would
    // otherwise make a right-aligned column miss its case.
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

// DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in a name
// from turning into an underline.
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

} // namespace

CColorListCtrl::CColorListCtrl() {
    m_KeyedColours.reserve(227);
}

// Rows outside the table are ignored, and nothing is repainted here, unlike in SetItemColors.
void CColorListCtrl::SetRowColors(int row, COLORREF background, COLORREF text) {
    if (row >= 0 && row < kRowColours) {
        m_RowColours[row] = {background, text};
    }
}

void CColorListCtrl::SetBackColorAll(COLORREF colour) {
    for (Colours& row : m_RowColours) {
        row.background = colour;
    }
    SetBkColor(colour);
}

void CColorListCtrl::SetItemColors(DWORD key, COLORREF background, COLORREF text) {
    m_KeyedColours[key] = {background, text};
    // Colours may be set before the window exists; they are then picked up by the first paint.
    if (m_hWnd != nullptr) {
        Invalidate(TRUE);
    }
}

void CColorListCtrl::RemoveItemColors(DWORD key) {
    m_KeyedColours.erase(key);
    if (m_hWnd != nullptr) {
        Invalidate(TRUE);
    }
}

COLORREF CColorListCtrl::RowBackground(int row) const {
    return row >= 0 && row < kRowColours ? m_RowColours[row].background : GetBkColor();
}

// Assumes a range that starts at 0. With nMax 99, nPage 10, nPos 0, an extent of 200 and a new
// position of 5, there are 100 rows and 100 * 200 / 10 = 2000 pixels of content, so the result is
// 5 * 2000 / 100 = 100 pixels. A drag towards the start gives a negative result.
int CColorListCtrl::ThumbScrollPixels(const SCROLLINFO& bar, int clientExtent, int newPosition) {
    const long long rows = static_cast<long long>(bar.nMax) + 1;
    if (rows <= 0) {
        return 0;
    }
    // The 64-bit product keeps rows times extent from overflowing; a page of 0 would divide by
    // zero, so the content then counts as one client extent.
    const long long content = bar.nPage == 0 ? clientExtent : rows * clientExtent / bar.nPage;
    return static_cast<int>((newPosition - bar.nPos) * content / rows);
}

BOOL CColorListCtrl::PreCreateWindow(CREATESTRUCT& cs) {
    // The type bits are one field, not separate flags, so they must be cleared before LVS_REPORT
    // is set.
    cs.style &= ~(LVS_TYPEMASK | LVS_SHOWSELALWAYS);
    cs.style |= LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_EDITLABELS;
    return CListCtrl::PreCreateWindow(cs);
}

void CColorListCtrl::PreSubclassWindow() {
    CListCtrl::PreSubclassWindow();
    const auto header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    // The check on m_Header keeps an already attached header from being subclassed a second time.
    if (header != nullptr && m_Header.m_hWnd == nullptr) {
        m_Header.SubclassWindow(header);
    }
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_UNDERLINEHOT | LVS_EX_ONECLICKACTIVATE |
                     LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_SUBITEMIMAGES);
    if (header == nullptr) {
        return;
    }
    LOGFONT description{};
    if (HFONT current = reinterpret_cast<HFONT>(::SendMessage(header, WM_GETFONT, 0, 0))) {
        GetObject(current, sizeof(description), &description);
    }
    // A positive height asks for the cell height, not the character height; the other font
    // attributes stay those of the header's current font, or zero defaults if it has none.
    description.lfHeight = 16;
    if (m_hHeaderFont != nullptr) {
        DeleteObject(m_hHeaderFont);
    }
    // WM_SETFONT does not hand over ownership, so the handle is kept until the window is gone.
    m_hHeaderFont = CreateFontIndirect(&description);
    ::SendMessage(header, WM_SETFONT, reinterpret_cast<WPARAM>(m_hHeaderFont), TRUE);
}

LRESULT CColorListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_VSCROLL || message == WM_HSCROLL) && OnThumbDrag(message, wParam)) {
        return 0;
    }
    // The base class handles the message first, while the font still exists. The object must
    // outlive that call, because its member is read and cleared afterwards.
    if (message == WM_NCDESTROY && m_hHeaderFont != nullptr) {
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        DeleteObject(m_hHeaderFont);
        m_hHeaderFont = nullptr;
        return result;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}

bool CColorListCtrl::OnThumbDrag(UINT message, WPARAM wParam) {
    const int code = LOWORD(wParam);
    // Line, page and end scrolling return false here and stay with the base class.
    if (code != SB_THUMBTRACK && code != SB_THUMBPOSITION) {
        return false;
    }
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof(SCROLLINFO);
    vertical.fMask = SIF_ALL;
    SCROLLINFO horizontal = vertical;
    ::GetScrollInfo(m_hWnd, SB_VERT, &vertical);
    ::GetScrollInfo(m_hWnd, SB_HORZ, &horizontal);
    RECT client{};
    GetClientRect(&client);
    const int position = static_cast<short>(HIWORD(wParam));
    if (message == WM_VSCROLL) {
        // LVM_SCROLL takes a distance, not a position, which is why the current nPos is subtracted
        // in ThumbScrollPixels.
        SendMessage(LVM_SCROLL, 0, ThumbScrollPixels(vertical, client.bottom, position));
    } else {
        SendMessage(LVM_SCROLL, ThumbScrollPixels(horizontal, client.right, position), 0);
    }
    return true;
}

void CColorListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    HDC dc = lpDrawItemStruct->hDC;
    const int item = static_cast<int>(lpDrawItemStruct->itemID);
    // The clip region, colours and background mode changed below are all undone by the matching
    // RestoreDC.
    const int saved = SaveDC(dc);

    // 1. Image and state; the row shows highlighted when dropped on, or selected while the list
    // has the focus or keeps its selection shown.
    LVITEM record{};
    record.mask = LVIF_IMAGE | LVIF_STATE | LVIF_PARAM;
    record.iItem = item;
    // The mask must take in the overlay bits and the state image bits as well as the selection and
    // focus flags, since step 4 reads both.
    record.stateMask = 0xFFFF;
    GetItem(&record);
    const bool focused = ::GetFocus() == m_hWnd;
    const bool highlighted =
        (record.state & LVIS_DROPHILITED) != 0 ||
        ((record.state & LVIS_SELECTED) != 0 && (focused || (GetStyle() & LVS_SHOWSELALWAYS)));

    // 2. The rectangles; the highlight reaches the client's right edge.
    RECT bounds{};
    RECT label{};
    RECT icon{};
    GetItemRect(item, &bounds, LVIR_BOUNDS);
    GetItemRect(item, &label, LVIR_LABEL);
    GetItemRect(item, &icon, LVIR_ICON);
    RECT client{};
    GetClientRect(&client);
    RECT highlight = bounds;
    highlight.right = std::max(highlight.right, client.right);

    // 3. Colours.
    if (highlighted) {
        ::SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        ::SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        Fill(dc, highlight, GetSysColor(COLOR_HIGHLIGHT));
    } else {
        Fill(dc, highlight, RowBackground(item));
        // Rows with equal item data share one entry, and a key without an entry keeps the row
        // background with the list's text colour.
        const auto keyed = m_KeyedColours.find(static_cast<DWORD>(record.lParam));
        if (keyed != m_KeyedColours.end()) {
            ::SetTextColor(dc, keyed->second.text);
            Fill(dc, highlight, keyed->second.background);
        } else {
            ::SetTextColor(dc, GetTextColor());
        }
    }
    SetBkMode(dc, TRANSPARENT);

    // 4. Column 0 within its width: the state image, then the item's image with its overlay.
    RECT first = bounds;
    first.right = first.left + GetColumnWidth(0);
    IntersectClipRect(dc, first.left, first.top, first.right, first.bottom);
    // The state image number sits in bits 12 to 15 and counts from 1, with 0 for none: a state of
    // 0x2000 gives 2 and draws image 1.
    if (const UINT state = (record.state & LVIS_STATEIMAGEMASK) >> 12; state != 0) {
        if (CImageList* images = GetImageList(LVSIL_STATE)) {
            ImageList_Draw(images->GetSafeHandle(), static_cast<int>(state) - 1, dc, first.left, first.top,
                           ILD_TRANSPARENT);
        }
    }
    if (CImageList* images = GetImageList(LVSIL_SMALL); images != nullptr && record.iImage >= 0) {
        // The overlay bits have the same position in the item state and in the draw style, so they
        // pass through unshifted.
        const UINT style =
            ILD_TRANSPARENT | (highlighted ? ILD_BLEND50 : 0) | (record.state & LVIS_OVERLAYMASK);
        ImageList_Draw(images->GetSafeHandle(), record.iImage, dc, icon.left, icon.top, style);
    }

    // 5. Column 0's text, padded by two blanks' width.
    SIZE blank{};
    GetTextExtentPoint32(dc, " ", 1, &blank);
    const int padding = 2 * blank.cx;
    const CString name = GetItemText(item, 0);
    RECT text = label;
    // With a blank 4 pixels wide the padding is 8, so the text starts 4 pixels into the label and
    // ends 8 before its right edge.
    text.left += padding / 2;
    text.right -= padding;
    DrawText(dc, name.GetString(), -1, &text, kTextFormat | DT_NOCLIP);

    // 6. The further columns, clipped to the row.
    SelectClipRgn(dc, nullptr);
    const RECT& row = highlight.right > bounds.right ? highlight : bounds;
    // IntersectClipRect can only narrow a region, so column 0's clip had to be dropped first or
    // the further columns would not show.
    IntersectClipRect(dc, row.left, row.top, row.right, row.bottom);
    DrawSubItems(dc, item, bounds, padding);

    // 7. The focus frame.
    if ((record.state & LVIS_FOCUSED) != 0 && focused) {
        // Drawn last and by inversion, so it stays visible over both the highlight and the row
        // colours.
        DrawFocusRect(dc, &highlight);
    }
    // 8.
    RestoreDC(dc, saved);
}

void CColorListCtrl::DrawSubItems(HDC dc, int item, const RECT& bounds, int padding) {
    RECT cell = bounds;
    cell.right = cell.left + GetColumnWidth(0);
    LVCOLUMN column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    // GetColumn fails past the last column, which ends the loop. With column 0 at 0 to 100, a
    // column 1 of 60 and a padding of 8, the cell is 100 to 160 and its text 108 to 152.
    for (int sub = 1; GetColumn(sub, &column); ++sub) {
        cell.left = cell.right;
        cell.right += column.cx;
        const CString value = GetItemText(item, sub);
        // The cell has already moved on by this column's width, so skipping an empty text does not
        // shift the columns after it.
        if (value.IsEmpty()) {
            continue;
        }
        RECT text = cell;
        text.left += padding;
        text.right -= padding;
        DrawText(dc, value.GetString(), -1, &text, kTextFormat | Alignment(column.fmt));
    }
}
