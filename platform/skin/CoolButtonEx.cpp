/*
 * Draws a push button from a strip of state pictures, or a plain edged face without one, and
 * follows the pointer for the hot look. The mouse handlers keep the hot flag and invalidate;
 * OnPaint hands that flag to the shared owner-drawn painting, and DrawItem chooses the picture
 * from the item state it receives.
 */
#include "platform/skin/CoolButtonEx.h"

#include "platform/gdi/Gdi.h"
#include "platform/skin/OwnerDrawnPaint.h"
#include "platform/skin/SkinDraw.h"
#include "platform/skin/SkinResource.h"

#include <string>

namespace {

// The order of the tests sets the priority: a disabled button never looks pressed, and a pressed
// one under the pointer shows picture 2, not 1.
int StatePicture(UINT itemState) {
    if ((itemState & ODS_DISABLED) != 0) {
        return 3;
    }
    if ((itemState & ODS_SELECTED) != 0) {
        return 2;
    }
    return (itemState & ODS_HOTLIGHT) != 0 ? 1 : 0;
}

} // namespace

CCoolButtonEx::CCoolButtonEx() {
    CSkinResource::LoadSkinResource();
}

BOOL CCoolButtonEx::SetButtonImage(LPCSTR path, int bFitWindow) {
    return ImageSet(m_image.LoadImage(path), bFitWindow);
}

BOOL CCoolButtonEx::SetButtonImage(UINT nIDResource, HINSTANCE hInstance, int bFitWindow) {
    return ImageSet(m_image.LoadImage(nIDResource, hInstance), bFitWindow);
}

BOOL CCoolButtonEx::ImageSet(BOOL loaded, int bFitWindow) {
    if (m_hWnd != nullptr) {
        // Fitting needs a window, so an image set before the window exists is stored without
        // resizing anything. A strip 300 pixels wide makes the button 75 wide. A failed load still
        // repaints, to show the plain face.
        if (loaded && bFitWindow) {
            SetWindowPos(nullptr, 0, 0, m_image.GetWidth() / kStateCount, m_image.GetHeight(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Invalidate(FALSE);
    }
    return loaded;
}

void CCoolButtonEx::SetTextColor(COLORREF colour) {
    m_crText = colour;
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

void CCoolButtonEx::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    platform::skin::MakeOwnerDrawn(*this);
}

void CCoolButtonEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC dc(lpDrawItemStruct->hDC);
    RECT face = lpDrawItemStruct->rcItem;
    const UINT state = lpDrawItemStruct->itemState;
    if (!m_image.IsNull()) {
        // With a 200-pixel strip each picture is 50 wide, and the pressed one is read from x =
        // 100.
        const int width = m_image.GetWidth() / kStateCount;
        m_image.DrawImage(&dc, face.left, face.top, face.right - face.left, face.bottom - face.top,
                          StatePicture(state) * width, 0, width, m_image.GetHeight());
    } else {
        FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
        RECT edge = face;
        DrawEdge(dc, &edge, (state & ODS_SELECTED) != 0 ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        if ((state & ODS_FOCUS) != 0) {
            RECT focus{face.left + 3, face.top + 3, face.right - 3, face.bottom - 3};
            DrawFocusRect(dc, &focus);
        }
    }
    char caption[256] = {};
    // The buffer keeps at most 255 bytes of the caption; anything longer is cut.
    const int length = ::GetWindowText(m_hWnd, caption, sizeof caption);
    if (length > 0) {
        if ((state & ODS_SELECTED) != 0) {
            // Moved only after the face is drawn, so a press shifts the caption and not the
            // picture.
            OffsetRect(&face, 1, 1);
        }
        platform::skin::DrawSkinText(
            dc, caption, length, &face,
            (state & ODS_DISABLED) != 0 ? CSkinResource::m_SkinResource.crDisabledText : m_crText,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void CCoolButtonEx::OnPaint() {
    platform::skin::PaintOwnerDrawn(*this, m_bHot);
}

BOOL CCoolButtonEx::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CCoolButtonEx::OnMouseMove(UINT nFlags, CPoint point) {
    // Leave tracking ends once it has reported, so it is requested anew on each entry; the flag
    // keeps further moves from asking and repainting again.
    if (!m_bHot) {
        m_bHot = true;
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        TrackMouseEvent(&track);
        Invalidate(FALSE);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CCoolButtonEx::OnMouseLeave() {
    m_bHot = false;
    Invalidate(FALSE);
    CButton::OnMouseLeave();
}

BEGIN_MESSAGE_MAP(CCoolButtonEx, CButton)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CCoolButtonEx, CButton)
