/*
 * Paints the bar, lets the mouse drag it and reports where it was dropped. A press captures the
 * mouse and inverts an outline on the screen, each move shifts that outline, and the release
 * limits the point, moves the window and calls the callback. Losing the focus ends a drag without
 * moving the bar. The limits and the reported point are in the parent's client coordinates, while
 * mouse points and the outline are in the bar's own, so points are mapped between the two.
 */
#include "lobby/core/widgets/SkinSplitter.h"

#include "platform/gdi/GdiBitmaps.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/gdi/GdiTools.h"
#include "platform/skin/SkinDraw.h"

#include <algorithm>

CSkinSplitter::CSkinSplitter(int vertical, ISplitterCallBack* callBack) : m_nVertical(vertical), m_pCallBack(callBack) {}

// Lets the outline pass a limit by half a bar and says whether the mouse went further. With limits
// 100 to 300 and half 3, 302 stays 302 and is inside, while 310 becomes 303 and is outside.
int CSkinSplitter::LimitTracking(int c, int lower, int upper, int half, bool* inside) {
    *inside = c >= lower - half && c <= upper + half;
    return std::max(std::min(c, upper + half), lower - half);
}

// The lower limit is applied last and so wins if the limits cross: with lower 200 and upper 100,
// 150 becomes first 100 and then 200.
int CSkinSplitter::LimitDrop(int c, int lower, int upper) {
    return std::max(std::min(c, upper), lower);
}

BOOL CSkinSplitter::SetSkinImage(LPCSTR path) {
    return m_Image.LoadImage(path);
}

// Makes the button on first need and succeeds at once if it exists. It starts hidden and without
// size; CentreButton shows it.
BOOL CSkinSplitter::CreateButton() {
    return m_btCollapse.GetSafeHwnd() != nullptr ||
           m_btCollapse.Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, IDC_COLLAPSE_BUTTON);
}

BOOL CSkinSplitter::SetButtonImage(LPCSTR path) {
    if (!CreateButton()) {
        return FALSE;
    }
    // The picture is loaded before centring, because CentreButton works from the size the button
    // has at that moment.
    m_btCollapse.LoadRgnImage(path, RGB(255, 0, 255));
    CentreButton();
    return TRUE;
}

BOOL CSkinSplitter::SetButtonImage(UINT resourceID, HINSTANCE module) {
    if (!CreateButton()) {
        return FALSE;
    }
    m_btCollapse.LoadRgnImage(module, resourceID, RGB(255, 0, 255));
    CentreButton();
    return TRUE;
}

BOOL CSkinSplitter::RedrawButton() {
    if (m_btCollapse.GetSafeHwnd() != nullptr) {
        m_btCollapse.Invalidate(FALSE);
    }
    return TRUE;
}

void CSkinSplitter::CentreButton() {
    if (m_btCollapse.GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    CRect button;
    // These are screen coordinates, but only the width and height are used. In a client area of 6
    // by 300, a button of 6 by 50 goes to 0, 125.
    m_btCollapse.GetWindowRect(&button);
    m_btCollapse.SetWindowPos(nullptr, (client.Width() - button.Width()) / 2, (client.Height() - button.Height()) / 2,
                              0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btCollapse.ShowWindow(SW_SHOW);
}

void CSkinSplitter::OnPaint() {
    PAINTSTRUCT paint{};
    CDC dc(BeginPaint(m_hWnd, &paint));
    CRect client;
    GetClientRect(&client);
    if (m_Image.IsNull()) {
        const HBRUSH brush = CreateSolidBrush(RGB(140, 209, 244));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    } else {
        m_Image.DrawImage(&dc, 0, 0, client.Width(), client.Height(), 0, 0, m_Image.GetWidth(), m_Image.GetHeight());
    }
    EndPaint(m_hWnd, &paint);
}

void CSkinSplitter::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // Does nothing until both windows exist, so sizes that arrive before the button is made are
    // harmless.
    CentreButton();
}

LRESULT CSkinSplitter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_WINDOWPOSCHANGED && m_hWnd != nullptr) {
        Invalidate(FALSE); // repainted where it now stands, without erasing
    }
    return result;
}

BOOL CSkinSplitter::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    // The button's cursor messages also pass through its parent, so the bar leaves them to the
    // base class and shows the sizing arrows only over itself.
    if (m_bEnableDrag == 0 || (pWnd != nullptr && pWnd->GetSafeHwnd() == m_btCollapse.GetSafeHwnd())) {
        return CWnd::OnSetCursor(pWnd, hitTest, message);
    }
    SetCursor(LoadCursor(nullptr, m_nVertical == 1 ? IDC_SIZEWE : IDC_SIZENS));
    return TRUE;
}

int CSkinSplitter::HalfThickness() const {
    CRect client;
    GetClientRect(&client);
    return (m_nVertical != 0 ? client.Width() : client.Height()) / 2;
}

// Only the coordinate the bar moves along changes. For an upright bar 6 wide and a point at x 40,
// the rectangle runs from 37 to 43.
CRect CSkinSplitter::CentredAt(CPoint point) const {
    CRect rect;
    GetClientRect(&rect);
    if (m_nVertical != 0) {
        rect.OffsetRect(point.x - rect.Width() / 2, 0);
    } else {
        rect.OffsetRect(0, point.y - rect.Height() / 2);
    }
    return rect;
}

// Inverting the same rectangle twice restores the screen, so each outline drawn must be inverted
// once more with exactly the same rectangle. m_rcTracking holds the one now showing.
void CSkinSplitter::InvertTracking(const CRect& rect) {
    platform::skin::InvertHalftone(m_hWnd, rect);
}

void CSkinSplitter::OnLButtonDown(UINT flags, CPoint point) {
    if (m_bEnableDrag != 0) {
        // The bar takes the focus so that losing it later reaches OnKillFocus, which ends the
        // drag.
        SetFocus();
        SetCapture();
        m_bDragging = 1;
        m_rcTracking = CentredAt(point);
        InvertTracking(m_rcTracking);
    }
    CWnd::OnLButtonDown(flags, point);
}

void CSkinSplitter::OnMouseMove(UINT flags, CPoint point) {
    if (m_bDragging != 0) {
        CPoint parent = point;
        ::MapWindowPoints(m_hWnd, ::GetParent(m_hWnd), &parent, 1);
        bool inside = true;
        // Moving returns a reference to x or y, so only the coordinate along the drag is limited
        // and written back.
        Moving(parent) = LimitTracking(Moving(parent), m_nLowerLimit, m_nUpperLimit, HalfThickness(), &inside);
        const bool vertical = m_nVertical == 1;
        SetCursor(LoadCursor(nullptr, inside ? (vertical ? IDC_SIZEWE : IDC_SIZENS) : IDC_NO));
        ::MapWindowPoints(::GetParent(m_hWnd), m_hWnd, &parent, 1);
        const CRect tracking = CentredAt(parent);
        // An unchanged outline is left alone; inverting it twice would only flicker.
        if (tracking != m_rcTracking) {
            InvertTracking(m_rcTracking);
            InvertTracking(tracking);
            m_rcTracking = tracking;
        }
    }
    CWnd::OnMouseMove(flags, point);
}

void CSkinSplitter::EndDrag() {
    ReleaseCapture();
    m_bDragging = 0;
    InvertTracking(m_rcTracking);
    m_rcTracking.SetRectEmpty();
}

void CSkinSplitter::OnLButtonUp(UINT flags, CPoint point) {
    if (m_bDragging != 0) {
        // The outline must go before the window moves: its rectangle is relative to the bar, and
        // after MoveWindow the same numbers would mean another place on the screen.
        EndDrag();
        CPoint parent = point;
        ::MapWindowPoints(m_hWnd, ::GetParent(m_hWnd), &parent, 1);
        Moving(parent) = LimitDrop(Moving(parent), m_nLowerLimit, m_nUpperLimit);
        CRect current;
        GetWindowRect(&current);
        ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&current), 2);
        CRect moved = current;
        if (m_nVertical != 0) {
            // Shifts the bar so that its centre lands on the limited point. With left 100 and
            // width 6 the centre is 103, so a drop at 150 moves it by 47, to left 147.
            moved.OffsetRect(parent.x - (current.left + current.Width() / 2), 0);
        } else {
            moved.OffsetRect(0, parent.y - (current.top + current.Height() / 2));
        }
        // A drop that leaves the bar where it was neither moves the window nor calls the callback.
        if (moved != current) {
            Invalidate();
            MoveWindow(&moved, TRUE);
            if (m_pCallBack != nullptr) {
                m_pCallBack->OnSplitterMove(this, static_cast<UINT>(GetDlgCtrlID()), parent.x, parent.y);
            }
        }
    }
    CWnd::OnLButtonUp(flags, point);
}

void CSkinSplitter::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    // After a normal release the flag is already 0, so the outline is not inverted a second time.
    if (m_bDragging != 0) {
        EndDrag();
    }
}

BOOL CSkinSplitter::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_COLLAPSE_BUTTON) {
        if (m_pCallBack != nullptr) {
            m_pCallBack->OnSplitterButton(this, &m_btCollapse);
        }
        // The button's command ends here, with or without a callback.
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BEGIN_MESSAGE_MAP(CSkinSplitter, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CSkinSplitter, CWnd)
