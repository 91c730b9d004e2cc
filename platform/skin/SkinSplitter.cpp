/*
 * A bar window turns a mouse drag into a new position for itself and a call to its owner. The
 * press takes focus and capture and draws an inverted ghost, each move shifts that ghost, and the
 * release removes it, moves the window and then calls the callback; losing the focus ends the drag
 * with no move and no call. The drag limits are in the parent's client coordinates while the ghost
 * is in the bar's own, so the handlers map points both ways. `Upright`, `Moving` and `PlacedAt`
 * choose the axis, so the drag code is written once for both directions.
 */
#include "platform/skin/SkinSplitter.h"

#include "platform/gdi/GdiBitmaps.h"
#include "platform/gdi/GdiDcEx.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/gdi/GdiTools.h"
#include "platform/skin/SkinDraw.h"
#include "platform/user/Rects.h"
#include "platform/user/WindowTree.h"

#include <algorithm>

// The callback may be null: the drop and the button click both test it before they call. The bar
// never deletes it.
CSkinSplitter::CSkinSplitter(int orientation, ISplitterCallBack* callBack, SplitterLook look)
    : m_nOrientation(orientation), m_pCallBack(callBack), m_Look(look) {}

// With limits 100 to 300 and half 3, 305 is reported as outside and comes back as 303, while 302
// is inside and stays.
int CSkinSplitter::LimitTracking(int c, int lower, int upper, int half, bool* inside) {
    *inside = c >= lower - half && c <= upper + half;
    return std::max(std::min(c, upper + half), lower - half);
}

// When the limits cross, the lower one wins: 90 with lower 100 and upper 80 is first cut to 80 and
// then raised to 100.
int CSkinSplitter::LimitDrop(int c, int lower, int upper) {
    return std::max(std::min(c, upper), lower);
}

bool CSkinSplitter::Upright() const {
    return m_Look == SplitterLook::Frame ? m_nOrientation == 1 : m_nOrientation != 0;
}

// Does nothing but report success when the button exists, so a picture can be set again at any
// time. A new button starts empty and hidden; `CentreButton` shows it.
BOOL CSkinSplitter::CreateButton() {
    return m_btCollapse.GetSafeHwnd() != nullptr ||
           m_btCollapse.Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, IDC_COLLAPSE_BUTTON);
}

BOOL CSkinSplitter::SetButtonImage(LPCSTR path) {
    if (CreateButton()) {
        m_btCollapse.LoadRgnImage(path, RGB(255, 0, 255));
        // Centred after the picture is loaded, since the place is worked out from the button's
        // size at that moment.
        CentreButton();
    }
    return TRUE;
}

BOOL CSkinSplitter::SetButtonImage(UINT resourceID, HINSTANCE module) {
    if (CreateButton()) {
        m_btCollapse.LoadRgnImage(module, resourceID, RGB(255, 0, 255));
        CentreButton();
    }
    return TRUE;
}

BOOL CSkinSplitter::RedrawButton() {
    if (m_btCollapse.GetSafeHwnd() != nullptr) {
        m_btCollapse.Invalidate(FALSE);
    }
    return TRUE;
}

void CSkinSplitter::DestroyButton() {
    if (m_btCollapse.GetSafeHwnd() != nullptr) {
        m_btCollapse.DestroyWindow();
    }
}

void CSkinSplitter::CentreButton() {
    // `OnSize` calls this too, also while no button has been made, so both windows are tested
    // first.
    if (m_btCollapse.GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    CRect button;
    // The rectangle is in screen coordinates, so only its width and height are used. In a client
    // area of 6 by 400 a button of 6 by 50 goes to (0, 175).
    m_btCollapse.GetWindowRect(&button);
    m_btCollapse.SetWindowPos(nullptr, (client.Width() - button.Width()) / 2,
                              (client.Height() - button.Height()) / 2, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btCollapse.Invalidate(FALSE);
    m_btCollapse.ShowWindow(SW_SHOW);
}

void CSkinSplitter::OnPaint() {
    PAINTSTRUCT paint{};
    CDC dc(BeginPaint(m_hWnd, &paint));
    CRect client;
    GetClientRect(&client);
    if (m_Look == SplitterLook::Frame) {
        m_Image.TileDrawImage(&dc, 0, 0, client.Width(), client.Height());
    } else if (m_Image.IsNull()) {
        const HBRUSH brush = CreateSolidBrush(RGB(140, 209, 244));
        FillRect(dc, &client, brush);
        // `FillRect` takes the brush without selecting it into the device, so it can be deleted
        // straight away; without this each paint would leak one.
        DeleteObject(brush);
    } else {
        m_Image.DrawImage(&dc, 0, 0, client.Width(), client.Height(), 0, 0, m_Image.GetWidth(),
                          m_Image.GetHeight());
    }
    EndPaint(m_hWnd, &paint);
}

BOOL CSkinSplitter::OnEraseBkgnd(CDC* pDC) {
    // TRUE tells the system the background is done, so the tiles go straight over the old pixels
    // without a flash in between.
    return m_Look == SplitterLook::Frame ? TRUE : CWnd::OnEraseBkgnd(pDC);
}

void CSkinSplitter::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    CentreButton();
}

void CSkinSplitter::OnWindowPosChanged(WINDOWPOS* pos) {
    CWnd::OnWindowPosChanged(pos);
    Invalidate(FALSE); // repainted where it now stands, without erasing
}

HCURSOR CSkinSplitter::SizingCursor() const {
    return LoadCursor(nullptr, m_nOrientation == 1 ? IDC_SIZEWE : IDC_SIZENS);
}

BOOL CSkinSplitter::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    // The button passes its cursor message up to this window, so `pWnd` can be the button. The
    // null tests keep a missing window from matching a button not yet made, whose handle is null
    // as well.
    const bool overButton = pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr &&
                            pWnd->GetSafeHwnd() == m_btCollapse.GetSafeHwnd();
    if (m_bEnableDrag == 0 || overButton) {
        return CWnd::OnSetCursor(pWnd, hitTest, message);
    }
    SetCursor(SizingCursor());
    return TRUE;
}

int CSkinSplitter::HalfThickness() const {
    CRect client;
    GetClientRect(&client);
    return (Upright() ? client.Width() : client.Height()) / 2;
}

CRect CSkinSplitter::PlacedAt(CRect rect, int c) const {
    const int half = HalfThickness();
    // References to the two edges that move, in the by-value copy of the rectangle; the other two
    // edges stay as they came in.
    int& low = Upright() ? rect.left : rect.top;
    int& high = Upright() ? rect.right : rect.bottom;
    if (m_Look == SplitterLook::Frame) {
        low = c - half;
        high = c + half;
    } else {
        const int thickness = high - low;
        // The far edge is counted from the near one, so an odd thickness survives the halving: 5
        // at centre 100 gives 98 to 103.
        low = c - thickness / 2;
        high = low + thickness;
    }
    return rect;
}

void CSkinSplitter::InvertTracking(const CRect& rect) {
    // The ghost is placed in the bar's coordinates but leaves the bar as it follows the pointer: the
    // bar's device takes its parent's visible part, so the ghost shows over the dialog and over
    // the panes it crosses, not clipped to the bar.
    if (const HDC dc = ::GetDCEx(m_hWnd, nullptr, DCX_CACHE | DCX_PARENTCLIP)) {
        // Erasing relies on inversion undoing itself: a second call with the same rectangle takes
        // the ghost away, so every ghost drawn needs exactly one more call.
        platform::skin::InvertHalftone(dc, rect);
        ::ReleaseDC(m_hWnd, dc);
    }
}

void CSkinSplitter::OnLButtonDown(UINT flags, CPoint point) {
    if (m_bEnableDrag != 0) {
        // Focus is taken so that its loss can end the drag in `OnKillFocus`, and capture so that
        // moves and the release still arrive once the pointer leaves the thin bar.
        SetFocus();
        SetCapture();
        m_bDragging = 1;
        CRect client;
        GetClientRect(&client);
        // Kept in `m_rcTracking`, because the next move or `EndDrag` must invert this very
        // rectangle to remove it.
        m_rcTracking = PlacedAt(client, Moving(point));
        InvertTracking(m_rcTracking);
    }
    CWnd::OnLButtonDown(flags, point);
}

void CSkinSplitter::OnMouseMove(UINT flags, CPoint point) {
    if (m_bDragging != 0) {
        // The point goes to the parent's coordinates for the limits and back for the ghost. For an
        // upright bar 6 thick whose client area starts at parent x 200, with limits 100 to 300,
        // pointer x 150 is 350 in the parent, is limited to 303, returns as 103 and puts the ghost
        // at 100 to 106.
        CPoint parent = point;
        ::MapWindowPoints(m_hWnd, ::GetParent(m_hWnd), &parent, 1);
        bool inside = true;
        Moving(parent) =
            LimitTracking(Moving(parent), m_nLowerLimit, m_nUpperLimit, HalfThickness(), &inside);
        // Set by hand, since the system sends no WM_SETCURSOR while the mouse is captured.
        SetCursor(inside ? SizingCursor() : LoadCursor(nullptr, IDC_NO));
        ::MapWindowPoints(::GetParent(m_hWnd), m_hWnd, &parent, 1);
        CRect client;
        GetClientRect(&client);
        const CRect tracking = PlacedAt(client, Moving(parent));
        if (tracking != m_rcTracking) {
            InvertTracking(m_rcTracking);
            InvertTracking(tracking);
            m_rcTracking = tracking;
        }
    }
    CWnd::OnMouseMove(flags, point);
}

// Both callers test `m_bDragging` first. It is cleared here before the ghost is inverted, so a
// later focus loss cannot invert it a second time.
void CSkinSplitter::EndDrag() {
    ReleaseCapture();
    m_bDragging = 0;
    InvertTracking(m_rcTracking);
    m_rcTracking.SetRectEmpty();
    // The ghost went over the collapse button too: it draws itself afresh.
    RedrawButton();
}

void CSkinSplitter::OnLButtonUp(UINT flags, CPoint point) {
    if (m_bDragging != 0) {
        // The ghost has to go before the bar moves: its rectangle is in the bar's coordinates and
        // would land elsewhere afterwards.
        EndDrag();
        CPoint parent = point;
        ::MapWindowPoints(m_hWnd, ::GetParent(m_hWnd), &parent, 1);
        Moving(parent) = LimitDrop(Moving(parent), m_nLowerLimit, m_nUpperLimit);
        CRect current;
        // Brought from screen to parent coordinates, which `MoveWindow` expects for a child and in
        // which the drop point is already given.
        GetWindowRect(&current);
        ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&current), 2);
        const CRect moved = PlacedAt(current, Moving(parent));
        // A drop that leaves the bar where it stands neither moves it nor calls the owner.
        if (moved != current) {
            Invalidate(TRUE);
            MoveWindow(&moved, TRUE);
            if (m_pCallBack != nullptr) {
                // Called after the move, so an owner that lays out its panes here finds the bar at
                // its new place.
                m_pCallBack->OnSplitterMove(this, GetDlgCtrlID(), parent.x, parent.y);
            }
        }
    }
    CWnd::OnLButtonUp(flags, point);
}

void CSkinSplitter::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    if (m_bDragging != 0) {
        EndDrag();
    }
}

BOOL CSkinSplitter::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only the control id in the low word is compared; the notification code in the high word is
    // not looked at.
    if (LOWORD(wParam) == IDC_COLLAPSE_BUTTON) {
        if (m_pCallBack != nullptr) {
            m_pCallBack->OnSplitterButton(this, &m_btCollapse);
        }
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BEGIN_MESSAGE_MAP(CSkinSplitter, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CSkinSplitter, CWnd)
