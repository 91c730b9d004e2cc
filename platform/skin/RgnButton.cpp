/*
 * Keeps the window's size and region in step with its picture and draws picture and caption
 * itself. Loading and subclassing may come in either order: the step that finds both a window and
 * a picture runs ApplyShape. WM_PAINT goes through PaintOwnerDrawn back to DrawItem, which leaves
 * out the same key colour that shaped the region.
 */
#include "platform/skin/RgnButton.h"

#include "platform/gdi/Gdi.h"
#include "platform/skin/OwnerDrawnPaint.h"
#include "platform/skin/SkinDraw.h"

bool CRgnButton::LoadRgnImage(LPCSTR path, COLORREF key) {
    return Loaded(m_image.LoadImage(path), key);
}

bool CRgnButton::LoadRgnImage(HINSTANCE hInstance, UINT nIDResource, COLORREF key) {
    return Loaded(m_image.LoadImage(nIDResource, hInstance), key);
}

// The key is stored before ApplyShape, which builds the region from it.
bool CRgnButton::Loaded(BOOL loaded, COLORREF key) {
    m_crKey = key;
    if (m_hWnd != nullptr) {
        ApplyShape();
    }
    return loaded != FALSE;
}

// Needs an existing window. Without a picture it removes the region, so the button is a full
// rectangle again at its present size.
void CRgnButton::ApplyShape() {
    if (m_image.IsNull()) {
        SetWindowRgn(m_hWnd, nullptr, TRUE);
        Invalidate(FALSE);
        return;
    }
    SetWindowPos(nullptr, 0, 0, m_image.GetWidth(), m_image.GetHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The window owns the region from here on.
    SetWindowRgn(m_hWnd, platform::skin::RegionFromBitmap(m_image.GetBitmap(), m_crKey), TRUE);
}

void CRgnButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    platform::skin::MakeOwnerDrawn(*this);
    if (!m_image.IsNull()) {
        ApplyShape();
    }
}

void CRgnButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC dc(lpDrawItemStruct->hDC);
    // Moves picture and caption together; the window's region stays where it is.
    const int shift = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0 ? 1 : 0;
    m_image.DrawImageTrans(&dc, m_crKey, lpDrawItemStruct->rcItem.left + shift,
                           lpDrawItemStruct->rcItem.top + shift, 0, 0, 0, 0, 0, 0);
    // Holds 127 bytes and the terminator; a longer caption is cut.
    char caption[128]{};
    const int length = GetWindowText(caption, sizeof(caption));
    if (length > 0) {
        RECT text = lpDrawItemStruct->rcItem;
        OffsetRect(&text, m_ptText.x + shift, m_ptText.y + shift);
        const HDC hdc = lpDrawItemStruct->hDC;
        const HGDIOBJ oldFont = ::SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, m_crText);
        ::DrawText(hdc, caption, length, &text, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(hdc, oldFont);
    }
}

void CRgnButton::OnRButtonUp(UINT, CPoint) {
    if (CWnd* parent = GetParent()) {
        // Posted, not sent, so this handler returns without waiting for the parent to deal with
        // the menu.
        parent->PostMessage(WM_RGNBUTTON_MENU, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    }
}

void CRgnButton::OnPaint() {
    platform::skin::PaintOwnerDrawn(*this, false);
}

// Reports the background as erased, so no brush flashes up before the picture is drawn.
BOOL CRgnButton::OnEraseBkgnd(CDC*) {
    return TRUE;
}

BEGIN_MESSAGE_MAP(CRgnButton, CButton)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CRgnButton, CButton)
