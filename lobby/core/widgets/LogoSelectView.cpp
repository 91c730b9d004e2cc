/*
 * Shows two ranges of avatars as a scrolling grid and reports the one clicked. The constructor
 * reads the counts, and OnInitDialog turns them into columns, rows and a content height, which
 * HitTest, CellOf and the scrolling depend on. HitTest maps a point to an index and CellOf maps an
 * index back to a rectangle, so a layout change must be made in both. Mouse moves keep m_nHovered,
 * which painting highlights and a click sends; scroll bar, wheel and keys all end in ScrollTo.
 */
#include "lobby/core/widgets/LogoSelectView.h"

#include "lobby/core/loaders/LogoResourceHelper.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/Input.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"
#include "platform/user/VirtualKeys.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kHandCursor = 209;
constexpr int kLine = 10;
constexpr int kAvatarInset = 5;

void RegisterTemplate() {
    // The static runs the registration once, for the first view made. It has to happen before
    // ShowLeftOf calls Create with this id.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_LOGO_SELECT;
        t.style = WS_POPUP | WS_BORDER | WS_VSCROLL;
        t.cx = 242;
        t.cy = 144;
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// Rounds up, so a part-filled last row counts: 13 avatars in 8 columns give (13 + 7) / 8 = 2 rows,
// and none give 0.
int RowsFor(int count, int columns) {
    return columns > 0 ? (count + columns - 1) / columns : 0;
}

HFONT CreateHeadingFont(HDC dc) {
    LOGFONT font{};
    // Nine points in pixels, where the 36 rounds to the nearest: 100 dpi gives (900 + 36) / 72 =
    // 13. The minus sign asks for character height, not cell height. The caller deletes the font.
    font.lfHeight = -(9 * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEVICE_PRECIS;
    font.lfPitchAndFamily = FF_SWISS;
    std::strcpy(font.lfFaceName, "宋体");
    return CreateFontIndirect(&font);
}

} // namespace

BEGIN_MESSAGE_MAP(CLogoSelectView, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CLogoSelectView::CLogoSelectView(CWnd* owner) : CDialog(IDD_LOGO_SELECT, owner), m_pOwner(owner) {
    RegisterTemplate();
    // Without the resource the counts stay 0 and only the two headings appear. They are read once,
    // so avatars added later do not show in this view.
    if (g_pLogoResource != nullptr) {
        m_nTotal = g_pLogoResource->GetAvatarCount();
        g_pLogoResource->GetAvatarRanges(&m_nNormalCount, &m_nMemberCount, &m_nFirstMember);
    }
}

void CLogoSelectView::ShowLeftOf(CWnd* parent, const RECT& anchor) {
    // A picker that was only hidden is reused with its scroll position; one destroyed by OnCancel
    // is made again and goes through OnInitDialog.
    if (GetSafeHwnd() == nullptr && !Create(IDD_LOGO_SELECT, parent)) {
        return;
    }
    RECT picker{};
    GetWindowRect(&picker);
    SetWindowPos(nullptr, anchor.left - (picker.right - picker.left), anchor.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    // The focus brings the keys here, and losing it is what hides the picker in OnKillFocus.
    SetFocus();
}

BOOL CLogoSelectView::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nHovered = -1;
    RECT client{};
    GetClientRect(&client);
    const int width = client.right - client.left;
    // A picker narrower than one cell still keeps one column.
    m_nColumns = std::max(1, width / LOGO_CELL);
    // The width left over is split between both sides: 363 pixels hold 8 columns (336), leaving a
    // margin of 27 / 2 = 13.
    m_nLeftMargin = std::max(0, (width - LOGO_CELL * m_nColumns) / 2);
    m_nNormalRows = RowsFor(m_nNormalCount, m_nColumns);
    m_nMemberRows = RowsFor(m_nMemberCount, m_nColumns);
    m_nRows = m_nNormalRows + m_nMemberRows;
    // The 60 is the two heading bands of 30 each.
    m_nContentHeight = LOGO_CELL * m_nRows + 60;
    m_nPageHeight = client.bottom - client.top;
    m_nScrollPos = 0;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // With this range the bar can reach one pixel further than ScrollTo allows; the clamp there
    // decides.
    info.nMax = m_nContentHeight;
    info.nPage = static_cast<UINT>(m_nPageHeight);
    info.nPos = 0;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    // No background brush: painting covers the whole clip box (OnEraseBkgnd erases nothing).
    return TRUE;
}

int CLogoSelectView::HitTest(POINT point) const {
    const int x = point.x;
    const int y = point.y + m_nScrollPos;
    // Tested before the divisions, which round towards zero and would take a point just left of or
    // above the grid for column or row 0.
    if (y < LOGO_HEADING || x < m_nLeftMargin) {
        return -1;
    }
    const int col = (x - m_nLeftMargin) / LOGO_CELL;
    if (col >= m_nColumns) {
        return -1;
    }
    const int normalEnd = LOGO_CELL * m_nNormalRows + LOGO_HEADING;
    if (y < normalEnd) {
        // The division must come before the multiplication, as it yields the whole row. With 8
        // columns, margin 13 and no scrolling, point (100, 80) gives row 50 / 42 = 1, column 87 /
        // 42 = 2 and index 10. Past the last avatar of a part-filled row the answer is -1.
        const int index = (y - LOGO_HEADING) / LOGO_CELL * m_nColumns + col;
        return index < m_nNormalCount ? index : -1;
    }
    // The member heading's band picks nothing.
    const int memberTop = LOGO_CELL * m_nNormalRows + 60;
    if (y < memberTop) {
        return -1;
    }
    // Member indexes start at m_nFirstMember, which need not follow the last normal one.
    const int index = m_nFirstMember + (y - memberTop) / LOGO_CELL * m_nColumns + col;
    return index < m_nFirstMember + m_nMemberCount ? index : -1;
}

// The reverse of HitTest, with the scroll position taken off, so the rectangle is in client
// coordinates. With 8 columns, margin 13 and scroll 20, index 10 is row 1, column 2: left 13 + 84
// = 97, top 30 + 42 - 20 = 52. It divides by m_nColumns, so OnInitDialog must have run.
bool CLogoSelectView::CellOf(int index, RECT& cell) const {
    int row = 0;
    int col = 0;
    int top = 0;
    if (index >= 0 && index < m_nNormalCount) {
        row = index / m_nColumns;
        col = index % m_nColumns;
        top = LOGO_HEADING;
    } else if (index >= m_nFirstMember && index < m_nFirstMember + m_nMemberCount) {
        row = (index - m_nFirstMember) / m_nColumns;
        col = (index - m_nFirstMember) % m_nColumns;
        top = LOGO_CELL * m_nNormalRows + 60;
    } else {
        return false;
    }
    cell.left = m_nLeftMargin + LOGO_CELL * col;
    cell.top = top + LOGO_CELL * row - m_nScrollPos;
    cell.right = cell.left + LOGO_CELL;
    cell.bottom = cell.top + LOGO_CELL;
    return true;
}

void CLogoSelectView::DrawCell(HDC dc, int index, bool hovered) const {
    RECT cell{};
    // OnMouseMove relies on this: index -1 has no cell and draws nothing.
    if (!CellOf(index, cell)) {
        return;
    }
    HBRUSH back = CreateSolidBrush(hovered ? LOGO_HOVER_BACK : RGB(255, 255, 255));
    FillRect(dc, &cell, back);
    DeleteObject(back);
    if (hovered) {
        HBRUSH frame = CreateSolidBrush(LOGO_HOVER_FRAME);
        FrameRect(dc, &cell, frame);
        DeleteObject(frame);
    }
    if (g_pLogoResource != nullptr) {
        g_pLogoResource->DrawAvatar(dc, cell.left + kAvatarInset, cell.top + kAvatarInset, index);
    }
}

void CLogoSelectView::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT clip{};
    // After a scroll the clip box covers little more than the uncovered strip, so headings and
    // cells outside it are skipped.
    GetClipBox(dc, &clip);
    FillRect(dc, &clip, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HFONT font = CreateHeadingFont(dc);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    RECT headings[] = {
        {10, 10 - m_nScrollPos, 138, 30 - m_nScrollPos},
        {10, LOGO_CELL * m_nNormalRows + 40 - m_nScrollPos, 138,
         LOGO_CELL * m_nNormalRows + 60 - m_nScrollPos},
    };
    const char* texts[] = {"----普通头像-----", "----会员头像-----"};
    for (int i = 0; i < 2; ++i) {
        RECT shown{};
        if (IntersectRect(&shown, &headings[i], &clip)) {
            DrawText(dc, texts[i], -1, &headings[i], DT_LEFT | DT_SINGLELINE);
        }
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    auto drawRange = [&](int first, int count) {
        for (int index = first; index < first + count; ++index) {
            RECT cell{};
            RECT shown{};
            if (CellOf(index, cell) && IntersectRect(&shown, &cell, &clip)) {
                DrawCell(dc, index, index == m_nHovered);
            }
        }
    };
    drawRange(0, m_nNormalCount);
    drawRange(m_nFirstMember, m_nMemberCount);
    ::EndPaint(m_hWnd, &ps);
}

void CLogoSelectView::OnKillFocus(CWnd* pNewWnd) {
    CDialog::OnKillFocus(pNewWnd);
    ShowWindow(SW_HIDE);
}

void CLogoSelectView::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_nHovered != -1) {
        CWnd* target = m_pOwner != nullptr ? m_pOwner : GetParent();
        if (target != nullptr) {
            // SendMessage returns only after the target has handled the choice. The handler must
            // not delete this view, which is still used below. The index is the hovered one, not
            // one worked out from the point.
            target->SendMessage(WM_LOGO_SELECTED, static_cast<WPARAM>(m_nHovered),
                                static_cast<LPARAM>(m_nHovered));
        }
        ShowWindow(SW_HIDE);
    }
    CDialog::OnLButtonDown(nFlags, point);
}

BOOL CLogoSelectView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // WM_SETCURSOR carries no position, so the pointer is asked for it.
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(m_hWnd, &at);
    if (HitTest(at) != -1) {
        if (HCURSOR hand = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kHandCursor))) {
            ::SetCursor(hand);
            return TRUE;
        }
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CLogoSelectView::OnMouseMove(UINT nFlags, CPoint point) {
    const int index = HitTest(point);
    if (index != m_nHovered) {
        // Only the two cells that change are redrawn, at once and outside WM_PAINT; m_nHovered is
        // already updated, so a later paint agrees.
        HDC dc = ::GetDC(m_hWnd);
        const int old = m_nHovered;
        m_nHovered = index;
        DrawCell(dc, old, false);
        DrawCell(dc, index, true);
        ::ReleaseDC(m_hWnd, dc);
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CLogoSelectView::ScrollTo(int position) {
    // Content shorter than the page gives 0, which pins the position at the top.
    const int last = std::max(0, m_nContentHeight - m_nPageHeight);
    position = std::clamp(position, 0, last);
    ::SetFocus(m_hWnd);
    if (position == m_nScrollPos) {
        return;
    }
    const int delta = m_nScrollPos - position;
    // Must be stored before the uncovered strip is painted, since CellOf subtracts it. Going from
    // 100 to 140 gives a delta of -40, which moves the picture up.
    m_nScrollPos = position;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    info.nPos = position;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    ::ScrollWindow(m_hWnd, 0, delta, nullptr, nullptr);
}

void CLogoSelectView::OnVScroll(UINT nSBCode, UINT nPos, CWnd*) {
    int position = m_nScrollPos;
    switch (nSBCode) {
    case SB_LINEUP:
        position -= kLine;
        break;
    case SB_LINEDOWN:
        position += kLine;
        break;
    case SB_PAGEUP:
        position -= m_nPageHeight;
        break;
    case SB_PAGEDOWN:
        position += m_nPageHeight;
        break;
    case SB_THUMBTRACK:
        position = static_cast<int>(nPos);
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        // Past the last position on purpose; ScrollTo clamps it.
        position = m_nContentHeight;
        break;
    default:
        break;
    }
    ScrollTo(position);
}

BOOL CLogoSelectView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // One wheel notch of 120 moves 24 pixels; a positive delta, the wheel turned away from the
    // user, goes up.
    ScrollTo(m_nScrollPos - zDelta / 5);
    return TRUE;
}

void CLogoSelectView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    int code = -1;
    switch (nChar) {
    case VK_SPACE:
    case VK_NEXT:
        code = SB_PAGEDOWN;
        break;
    case VK_PRIOR:
        code = SB_PAGEUP;
        break;
    case VK_END:
        code = SB_BOTTOM;
        break;
    case VK_HOME:
        code = SB_TOP;
        break;
    case VK_UP:
        code = SB_LINEUP;
        break;
    case VK_DOWN:
        code = SB_LINEDOWN;
        break;
    default:
        CDialog::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Sent to this window so that keys take the same path as the scroll bar; OnVScroll ignores the
    // position for these codes.
    SendMessage(WM_VSCROLL, MAKEWPARAM(code, m_nScrollPos), 0);
}
