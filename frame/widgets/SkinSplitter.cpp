/*
 * Runs a draggable bar and its fold button. A press records a ghost rectangle and inverts it on
 * screen, mouse moves undo and redraw it elsewhere, and the release undoes it, moves the window
 * and then tells the callback. Drag limits are in the parent's client coordinates while the ghost
 * is stored in the bar's own, so the handlers map between the two. StopDragging is the common end
 * of a drag, for a drop and for a lost focus alike.
 */
#include "frame/widgets/SkinSplitter.h"

#include "platform/gdi/GdiBitmaps.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/gdi/GdiTools.h"
#include "platform/skin/SkinDraw.h"
#include "platform/user/Rects.h"
#include "platform/user/WindowTree.h"

#include <algorithm>

namespace frame {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

} // namespace

// The callback is borrowed, not owned, and may be null: both places that notify it check first.
CSkinSplitter::CSkinSplitter(int orientation, ISplitterCallBack* callback)
    : m_nOrientation(orientation), m_pCallback(callback) {}

// The lower limit is applied last, so it wins if the limits are reversed. With limits 100 and 400,
// a drop at 410 gives 400 and one at 90 gives 100.
int CSkinSplitter::DropPosition(int at, int lower, int upper) {
    return std::max(std::min(at, upper), lower);
}

BOOL CSkinSplitter::SetButtonImage(const char* path) {
    if (!ButtonLoaded()) {
        return TRUE;
    }
    // The picture is loaded before centring, because CentreButton measures the button's window.
    m_Button.LoadRgnImage(path, kKey);
    CentreButton();
    return TRUE;
}

BOOL CSkinSplitter::SetButtonImage(UINT resourceId, HINSTANCE module) {
    if (!ButtonLoaded()) {
        return TRUE;
    }
    m_Button.LoadRgnImage(module, resourceId, kKey);
    CentreButton();
    return TRUE;
}

BOOL CSkinSplitter::ButtonLoaded() {
    // The button starts empty and without WS_VISIBLE; CentreButton shows it later. An existing
    // button is reused.
    return m_Button.GetSafeHwnd() != nullptr ||
           m_Button.Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, kButtonId);
}

void CSkinSplitter::DestroyButton() {
    if (m_Button.GetSafeHwnd() != nullptr) {
        m_Button.DestroyWindow();
    }
}

int CSkinSplitter::Half() const {
    CRect client;
    GetClientRect(&client);
    return (Along() ? client.Width() : client.Height()) / 2;
}

CRect CSkinSplitter::GhostAt(int at) const {
    CRect rect;
    GetClientRect(&rect);
    const int half = Half();
    if (Along()) {
        rect.left = at - half;
        rect.right = at + half;
    } else {
        rect.top = at - half;
        rect.bottom = at + half;
    }
    return rect;
}

HCURSOR CSkinSplitter::SizingCursor() const {
    return LoadCursor(nullptr, Along() ? IDC_SIZEWE : IDC_SIZENS);
}

// Inverting the same rectangle twice restores the pixels, so calls must come in pairs: one draws
// the ghost, the next with the same rectangle removes it.
void CSkinSplitter::Invert(const CRect& rect) {
    // The ghost is placed in the bar's coordinates but leaves the bar as it follows the pointer: it
    // is drawn over the main window the bar sits in, not clipped to the bar (nor to the dialog's
    // children, which it crosses).
    const HWND root = ::GetAncestor(m_hWnd, GA_ROOT);
    RECT place = rect;
    ::MapWindowPoints(m_hWnd, root, reinterpret_cast<POINT*>(&place), 2);
    platform::skin::InvertHalftone(root, place);
}

void CSkinSplitter::OnLButtonDown(UINT flags, CPoint point) {
    if (m_bDragEnabled) {
        // Taking the focus lets OnKillFocus end the drag, and the capture keeps mouse messages
        // coming once the pointer leaves the narrow bar.
        SetFocus();
        SetCapture();
        m_bDragging = 1;
        m_rcGhost = GhostAt(Along() ? point.x : point.y);
        Invert(m_rcGhost);
    }
    CWnd::OnLButtonDown(flags, point);
}

void CSkinSplitter::OnMouseMove(UINT flags, CPoint point) {
    if (m_bDragging) {
        POINT at = point;
        ::MapWindowPoints(m_hWnd, ::GetParent(m_hWnd), &at, 1);
        int& along = Along() ? at.x : at.y;
        const int half = Half();
        // Tested before the clamp, which would hide the overshoot. The ghost may pass the limits
        // by half a bar, though a drop may not: for an 8-pixel bar with limits 100 and 400 its
        // centre runs from 96 to 404, and the no-drop cursor appears at 405.
        const bool outside = along > m_nUpper + half || along < m_nLower - half;
        // std::max keeps the upper bound from falling below the lower one, which std::clamp does
        // not allow.
        along = std::clamp(along, m_nLower - half, std::max(m_nLower - half, m_nUpper + half));
        SetCursor(outside ? LoadCursor(nullptr, IDC_NO) : SizingCursor());
        ::MapWindowPoints(::GetParent(m_hWnd), m_hWnd, &at, 1);
        const CRect ghost = GhostAt(Along() ? at.x : at.y);
        // An unchanged ghost is left alone, which avoids flicker.
        if (ghost != m_rcGhost) {
            Invert(m_rcGhost);
            Invert(ghost);
            m_rcGhost = ghost;
        }
    }
    CWnd::OnMouseMove(flags, point);
}

void CSkinSplitter::StopDragging() {
    ReleaseCapture();
    // With the flag cleared, a later loss of focus does not end the same drag again.
    m_bDragging = 0;
    Invert(m_rcGhost);
    m_rcGhost.SetRectEmpty();
    // The ghost went over the fold button too: it draws itself afresh.
    if (m_Button.GetSafeHwnd() != nullptr) {
        m_Button.Invalidate(FALSE);
    }
}

void CSkinSplitter::OnLButtonUp(UINT flags, CPoint point) {
    if (m_bDragging) {
        // The ghost must go before the bar moves: its rectangle is relative to the bar, so after
        // MoveWindow it would be inverted in the wrong place.
        StopDragging();
        const HWND parent = ::GetParent(m_hWnd);
        CRect bar;
        GetWindowRect(&bar);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bar), 2);
        POINT at = point;
        ::MapWindowPoints(m_hWnd, parent, &at, 1);
        int& along = Along() ? at.x : at.y;
        along = DropPosition(along, m_nLower, m_nUpper);
        const int half = Half();
        CRect moved = bar;
        if (Along()) {
            moved.left = along - half;
            moved.right = along + half;
        } else {
            moved.top = along - half;
            moved.bottom = along + half;
        }
        if (moved != bar) {
            Invalidate(TRUE);
            MoveWindow(&moved, TRUE);
            if (m_pCallback != nullptr) {
                // Sent after the move, so the owner can lay out its windows around the bar's new
                // place. The coordinate across the movement is the pointer's own, not clamped.
                m_pCallback->OnSplitterMove(this, GetDlgCtrlID(), at.x, at.y);
            }
        }
    }
    CWnd::OnLButtonUp(flags, point);
}

// Losing the focus cancels the drag: the ghost goes, the bar stays and the callback is not told.
void CSkinSplitter::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    if (m_bDragging) {
        StopDragging();
    }
}

BOOL CSkinSplitter::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    const bool overButton =
        pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && pWnd->GetSafeHwnd() == m_Button.GetSafeHwnd();
    if (!m_bDragEnabled || overButton) {
        return CWnd::OnSetCursor(pWnd, hitTest, message);
    }
    SetCursor(SizingCursor());
    return TRUE;
}

void CSkinSplitter::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    CentreButton();
}

void CSkinSplitter::CentreButton() {
    if (m_Button.GetSafeHwnd() == nullptr || m_hWnd == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    CRect button;
    m_Button.GetWindowRect(&button);
    // SWP_NOSIZE makes the two zero sizes ignored. A 6 by 60 button in an 8 by 400 bar lands at
    // (1, 170).
    m_Button.SetWindowPos(nullptr, (client.Width() - button.Width()) / 2,
                          (client.Height() - button.Height()) / 2, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_Button.Invalidate(FALSE);
    m_Button.ShowWindow(SW_SHOW);
}

void CSkinSplitter::OnWindowPosChanged(WINDOWPOS* pos) {
    CWnd::OnWindowPosChanged(pos);
    Invalidate(FALSE);
}

void CSkinSplitter::OnPaint() {
    PAINTSTRUCT paint{};
    CDC dc(BeginPaint(m_hWnd, &paint));
    CRect client;
    GetClientRect(&client);
    m_Image.TileDrawImage(&dc, 0, 0, client.Width(), client.Height());
    EndPaint(m_hWnd, &paint);
}

// TRUE reports the background as done, since OnPaint tiles over the client area.
BOOL CSkinSplitter::OnEraseBkgnd(CDC*) {
    return TRUE;
}

BOOL CSkinSplitter::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kButtonId) {
        if (m_pCallback != nullptr) {
            m_pCallback->OnSplitterButton(this, &m_Button);
        }
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

} // namespace frame
