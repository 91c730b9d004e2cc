/*
 * Draws a colour button and handles its exchange with the pop-up palette. A press opens the
 * palette, whose messages come back through WindowProc; both answers close the palette first, and
 * a new colour then goes through SetColor to the parent and the buddy window. m_bPaletteOpen ties
 * this together: it decides whether a button release is an answer, which cursor shows and whether
 * the raised edge is drawn.
 */
#include "lobby/core/widgets/ColorPicker.h"

#include "lobby/core/widgets/ColorPalette.h"
#include "lobby/core/widgets/SolidPaint.h"
#include "platform/base/Format.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"
#include "platform/mfc/ColorDialog.h"
#include "platform/user/User.h"

namespace {

// LineTo leaves out the end point, so the pixel at x2, y2 is not drawn. The old pen goes back
// first, because a pen still selected into a DC cannot be deleted.
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The eyedropper, its tip at the lower left: 'X' black, 'o' white, '.' transparent.
constexpr const char* kEyedropper[16] = {
    "...........XXX..", "..........XXXXX.", "..........XXXXX.", "........X.XXXXX.",
    ".........XXXXX..", "........XoXXX...", ".......XoooX....", "......XoooX.X...",
    ".....XoooX......", "....XoooX.......", "...XoooX........", "..XoooX.........",
    ".XoooX..........", ".XooX...........", "X.XX............", "X...............",
};

// The 16 x 16 eyedropper with its hot spot at the tip (0, 15), from its AND and XOR masks; none
// where the system's cursors are smaller or far bigger.
HCURSOR MakeEyedropper() {
    const int cx = GetSystemMetrics(SM_CXCURSOR);
    const int cy = GetSystemMetrics(SM_CYCURSOR);
    if (cx < 16 || cx > 99 || cy < 16 || cy > 99) {
        return nullptr;
    }
    // One monochrome bitmap twice as high: the AND mask above the XOR mask, two bytes a row.
    BYTE bits[2 * 16 * 2]{};
    // A pixel shows black with both mask bits 0, white with only the XOR bit set, and leaves the
    // screen as it is with only the AND bit set. The 'o' at row 5, column 9 sets bit 0x40 of byte
    // (16 + 5) * 2 + 1 = 43, in the lower half.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const char pixel = kEyedropper[y][x];
            const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
            if (pixel == '.') {
                bits[y * 2 + x / 8] |= bit;
            }
            if (pixel == 'o') {
                bits[(16 + y) * 2 + x / 8] |= bit;
            }
        }
    }
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = 0;
    info.yHotspot = 15;
    info.hbmMask = CreateBitmap(16, 32, 1, 1, bits);
    // With no colour bitmap given, the mask holds both halves. The system copies it, so the bitmap
    // is deleted here whether or not the cursor was made.
    const HCURSOR cursor = info.hbmMask != nullptr ? CreateIconIndirect(&info) : nullptr;
    if (info.hbmMask != nullptr) {
        DeleteObject(info.hbmMask);
    }
    return cursor;
}

} // namespace

CColorPicker::CColorPicker() : m_crColor(GetSysColor(COLOR_BTNFACE)), m_hEyedropper(MakeEyedropper()) {}

CColorPicker::~CColorPicker() {
    ClosePalette();
    if (m_hEyedropper != nullptr) {
        DestroyIcon(m_hEyedropper);
    }
}

// Stores the colour even before the window exists, but tells nobody then. The WM_COMMAND is
// posted, so the parent handles it later and GetColor already gives the new value. RGB(37, 56,
// 220) puts "#2538DC" into the buddy.
void CColorPicker::SetColor(COLORREF colour) {
    m_crColor = colour;
    if (m_hWnd == nullptr) {
        return;
    }
    if (CWnd* parent = GetParent(); parent != nullptr) {
        parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(m_hWnd));
    }
    if (m_hBuddy != nullptr) {
        const std::string text =
            platform::FormatString("#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        ::SetWindowText(m_hBuddy, text.c_str());
    }
    Invalidate(TRUE);
}

void CColorPicker::ClosePalette() {
    // The flag limits this to a palette opened by this button, as the one on screen may belong to
    // another; a second call does nothing.
    if (m_bPaletteOpen) {
        color_palette::Close();
        m_bPaletteOpen = false;
    }
}

void CColorPicker::OnLButtonDown(UINT nFlags, CPoint point) {
    CButton::OnLButtonDown(nFlags, point);
    if (!m_bPaletteOpen && color_palette::Open(m_hWnd, m_crColor)) {
        m_bPaletteOpen = true;
        // The message posted below is no ordinary mouse message: wParam carries the button's
        // colour and lParam the press point in screen coordinates.
        POINT screen = point;
        ClientToScreen(&screen);
        ::PostMessage(color_palette::Window(), WM_LBUTTONDOWN, m_crColor, MAKELPARAM(screen.x, screen.y));
    }
    if (CWnd* parent = GetParent(); parent != nullptr) {
        CRect area;
        GetWindowRect(&area);
        parent->ScreenToClient(&area);
        parent->InvalidateRect(&area, TRUE);
    }
    Invalidate(TRUE);
}

void CColorPicker::OnPaletteChoice(COLORREF colour) {
    ClosePalette();
    if (colour == m_crColor) {
        Invalidate(TRUE);
        return;
    }
    SetColor(colour);
}

void CColorPicker::OnMoreColours() {
    ClosePalette();
    // The palette has to be closed by now, as it holds the mouse capture. OK calls SetColor even
    // for an unchanged colour, unlike a palette choice.
    CColorDialog dialog(m_crColor, CC_FULLOPEN, this);
    if (dialog.DoModal() == IDOK) {
        SetColor(dialog.GetColor());
    } else {
        Invalidate(TRUE);
    }
}

LRESULT CColorPicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The palette holds the capture: a button release here is the palette's answer.
    if (message == WM_LBUTTONUP && m_bPaletteOpen) {
        OnPaletteChoice(static_cast<COLORREF>(wParam));
        return 0;
    }
    if (message == WM_PALETTE_MORE) {
        OnMoreColours();
        return 1;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

// HTCLIENT is 1 as well, so an ordinary mouse move over the client area also gives the arrow.
BOOL CColorPicker::OnSetCursor(CWnd*, UINT nHitTest, UINT) {
    // The palette says 0 for the eyedropper and 1 for the arrow.
    const bool eyedropper = m_bPaletteOpen && nHitTest != 1 && m_hEyedropper != nullptr;
    ::SetCursor(eyedropper ? m_hEyedropper : LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void CColorPicker::OnDestroy() {
    ClosePalette();
    CButton::OnDestroy();
}

// DrawItem is empty, so the whole button is drawn in the erase step; a repaint must ask for
// erasing, as the Invalidate(TRUE) calls do.
BOOL CColorPicker::OnEraseBkgnd(CDC* pDC) {
    Paint(pDC->m_hDC);
    return TRUE;
}

void CColorPicker::Paint(HDC dc) {
    RECT client{};
    GetClientRect(&client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF white = RGB(255, 255, 255);
    FillSolid(dc, client, face);
    const int right = client.right - 1;
    const int bottom = client.bottom - 1;
    if (!m_bPaletteOpen) {
        Line(dc, 0, bottom, 0, 0, white);
        Line(dc, 0, 0, right, 0, white);
        Line(dc, right, 0, right, bottom, dark);
        Line(dc, right, bottom, -1, bottom, dark);
    }
    // The colour in a sunken well, inset by 3.
    const RECT well{3, 3, client.right - 3, client.bottom - 3};
    FillSolid(dc, well, m_crColor);
    Line(dc, well.left, well.bottom - 1, well.left, well.top, dark);
    Line(dc, well.left, well.top, well.right, well.top, dark);
    Line(dc, well.right - 1, well.top + 1, well.right - 1, well.bottom - 1, white);
    Line(dc, well.left + 1, well.bottom - 1, well.right, well.bottom - 1, white);
    // The notch at the bottom-right corner with its down arrow.
    const RECT notch{well.right - 10, well.bottom - 8, well.right - 1, well.bottom - 1};
    FillSolid(dc, notch, face);
    // Rows of 5, 3 and 1 pixels: the notch is 9 wide, and each row starts one pixel further in at
    // both ends.
    for (int i = 0; i < 3; ++i) {
        Line(dc, notch.left + 2 + i, notch.top + 2 + i, notch.right - 2 - i, notch.top + 2 + i, RGB(0, 0, 0));
    }
}

BEGIN_MESSAGE_MAP(CColorPicker, CButton)
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CColorPicker, CButton)
