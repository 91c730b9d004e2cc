/*
 * Draws one tab from a picture of two frames and cuts the window to the picture's shape. Loading
 * the picture sets the size and region of the window, creation and subclassing both switch the
 * button to owner drawing, and DrawItem chooses the frame by the selected flag. A left press is
 * passed to the owner before the base class handles it.
 */
#include "lobby/core/widgets/TabButton.h"

#include "lobby/core/bitmaps/BitmapRegion.h"
#include "platform/gdi/Gdi.h"
#include "platform/skin/OwnerDrawnPaint.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/User.h"

CTabButton::~CTabButton() = default; // the window owns the region it was given

BOOL CTabButton::LoadImage(LPCSTR path, COLORREF key) {
    if (!m_Image.LoadImage(path)) {
        return FALSE;
    }
    return ApplyImage(key);
}

BOOL CTabButton::ApplyImage(COLORREF key) {
    HRGN region = CreateRegionFromBitmap(m_Image.GetBitmap(), key, 0);
    if (region == nullptr) {
        return FALSE;
    }
    m_crKey = key;
    // A picture 120 wide and 20 high gives a window of 60 by 20.
    const int frameWidth = m_Image.GetWidth() / 2;
    // The picture's left frame gives the shape; the right frame lies outside the window.
    HRGN window = CreateRectRgn(0, 0, frameWidth, m_Image.GetHeight());
    CombineRgn(region, region, window, RGN_AND);
    DeleteObject(window);
    if (m_hWnd != nullptr) {
        SetWindowPos(nullptr, 0, 0, frameWidth, m_Image.GetHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // From here the system owns the region, so it must not be deleted by this class.
        SetWindowRgn(m_hWnd, region, TRUE); // the window deletes the region it had
    } else {
        // With no window to take the region over, it is freed here. Size and shape are not applied
        // later, so the window has to exist before the picture is loaded.
        DeleteObject(region);
    }
    m_hRegion = region;
    return TRUE;
}

void CTabButton::SetSelected(BOOL selected) {
    m_cbSelected = selected ? 1 : 0;
    // The flag may be set before there is a window; the first painting then shows it.
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

void CTabButton::BecomeOwnerDrawn() {
    platform::skin::MakeOwnerDrawn(*this);
    // Must come before the next line, which reads the skin's font.
    CSkinResource::LoadSkinResource();
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(CSkinResource::m_HFont), TRUE);
}

int CTabButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CButton::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    BecomeOwnerDrawn();
    return 0;
}

void CTabButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    BecomeOwnerDrawn();
}

LRESULT CTabButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN && m_pOwner != nullptr) {
        ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The base class still handles the press afterwards, so the owner must not destroy this
        // button during the call.
        m_pOwner->OnTabClick(GetDlgCtrlID(), m_nIndex);
    }
    return CButton::DefWindowProc(message, wParam, lParam);
}

void CTabButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC dc(lpDrawItemStruct->hDC);
    const RECT& item = lpDrawItemStruct->rcItem;
    if (!m_Image.IsNull()) {
        const int frameWidth = m_Image.GetWidth() / 2;
        // With a picture 120 wide, a selected tab takes the columns from 0 to 60 and any other tab
        // those from 60 to 120.
        const RECT source{m_cbSelected ? 0 : frameWidth, 0, (m_cbSelected ? 0 : frameWidth) + frameWidth,
                          m_Image.GetHeight()};
        m_Image.DrawImageTrans(&dc, m_crKey, item, source);
    }
    // Captions longer than 127 bytes are cut to fit.
    char text[128]{};
    ::GetWindowText(m_hWnd, text, sizeof(text));
    if (text[0] != 0) {
        RECT area = item;
        ::SetBkMode(dc.m_hDC, TRANSPARENT);
        const bool disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
        ::SetTextColor(dc.m_hDC, disabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_crText);
        ::DrawText(dc.m_hDC, text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

void CTabButton::OnPaint() {
    platform::skin::PaintOwnerDrawn(*this, false);
}

BOOL CTabButton::OnEraseBkgnd(CDC*) {
    // Invalidating without erasing keeps the repaint from asking for another erase, and
    // UpdateWindow paints at once, so no blank background shows.
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

BEGIN_MESSAGE_MAP(CTabButton, CButton)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CTabButton, CButton)
