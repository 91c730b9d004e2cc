/*
 * Paints one table of the frame view centred in its own window and passes chair clicks to the
 * frame view's handle. Size, background and drawing come from the frame view, while presses and
 * hovers are written into the table view itself, so they show wherever that table is drawn. Mouse
 * input runs through a Press and Release pair that the two buttons share; one button at a time
 * holds the capture.
 */
#include "lobby/room/TableMirror.h"

#include "lobby/room/TableFrameHandle.h"
#include "lobby/room/TableFrameView.h"
#include "lobby/room/TableResources.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/User.h"

IMPLEMENT_DYNAMIC(CTableMirror, CWnd)

BEGIN_MESSAGE_MAP(CTableMirror, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CTableMirror::GetMirrorSize(int& width, int& height) {
    width = m_pFrame->Grid().TableWidth();
    height = m_pFrame->Grid().TableHeight();
    return TRUE;
}

void CTableMirror::ShowTable(WORD tableID, ITableView* table) {
    // A chair pressed on the former table is forgotten, so letting go over a chair of the new one
    // is no click.
    m_wTableID = tableID;
    m_pTableView = table;
    m_cbDownChair = TABLE_NO_CHAIR;
    if (GetSafeHwnd() != nullptr) {
        Invalidate(FALSE);
    }
}

RECT CTableMirror::TableRect() {
    CRect client;
    GetClientRect(&client);
    const int w = m_pFrame->Grid().TableWidth(), h = m_pFrame->Grid().TableHeight();
    // In a client smaller than the table these turn negative, and the picture is cropped evenly at
    // both sides.
    const int left = (client.Width() - w) / 2, top = (client.Height() - h) / 2;
    return RECT{left, top, left + w, top + h};
}

BYTE CTableMirror::ChairAt(CPoint point, bool* inside) {
    const RECT table = TableRect();
    const bool on = m_pTableView != nullptr && PtInRect(&table, point);
    if (inside != nullptr) {
        *inside = on;
    }
    return on ? m_pTableView->HitTestChair(point.x - table.left, point.y - table.top) : TABLE_NO_CHAIR;
}

// OnPaint fills the whole client itself; erasing first would only add flicker.
BOOL CTableMirror::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CTableMirror::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    CRect client;
    GetClientRect(&client);
    const COLORREF background = m_pFrame->GetBackground();
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    const RECT table = TableRect();
    const int w = table.right - table.left, h = table.bottom - table.top;
    if (m_pTableView != nullptr && w > 0 && h > 0) {
        // Users always show in a mirror.
        m_pFrame->PaintTable(dc, table.left, table.top, m_wTableID, TRUE);
    }
    EndPaint(m_hWnd, &paint);
}

// `held` is the flag of the button pressed. A second button is ignored while one is down, and the
// capture brings the release here even when it happens outside the window.
void CTableMirror::Press(BOOL& held, CPoint point) {
    if (m_bLeftDown || m_bRightDown || m_pTableView == nullptr) {
        return;
    }
    SetCapture();
    held = TRUE;
    m_cbDownChair = ChairAt(point);
    if (m_cbDownChair != TABLE_NO_CHAIR) {
        m_pTableView->SetMouseDown(TRUE);
        m_pTableView->SetHoverChair(m_cbDownChair);
    }
}

void CTableMirror::Release(BOOL& held, CPoint point, bool right) {
    if (!held) {
        return;
    }
    if (::GetCapture() == m_hWnd) {
        ReleaseCapture();
    }
    // The flag, the pressed look and the remembered chair are all reset before the handle is
    // called, so a handler finds the mirror idle.
    held = FALSE;
    if (m_pTableView != nullptr) {
        m_pTableView->SetMouseDown(FALSE);
        m_pTableView->SetHoverChair(TABLE_NO_CHAIR);
    }
    bool inside = false;
    const BYTE chair = ChairAt(point, &inside);
    const BYTE pressed = m_cbDownChair;
    m_cbDownChair = TABLE_NO_CHAIR;
    ITableFrameHandle* handle = m_pFrame->Handle();
    // Two equal values may both be 255: a press and release off the chairs still reports a click,
    // with table 0xFFFF if it ended outside the table.
    if (chair != pressed || handle == nullptr) {
        return;
    }
    const WORD table = inside ? m_wTableID : TABLE_NO_TABLE;
    if (right) {
        handle->OnChairRightClick(table, chair, TRUE);
    } else {
        handle->OnChairClick(table, chair, TRUE);
    }
}

void CTableMirror::OnLButtonDown(UINT, CPoint point) {
    Press(m_bLeftDown, point);
}

void CTableMirror::OnLButtonUp(UINT, CPoint point) {
    if (!m_bRightDown) {
        Release(m_bLeftDown, point, false);
    }
}

void CTableMirror::OnRButtonDown(UINT, CPoint point) {
    Press(m_bRightDown, point);
}

void CTableMirror::OnRButtonUp(UINT, CPoint point) {
    Release(m_bRightDown, point, true);
}

void CTableMirror::OnLButtonDblClk(UINT, CPoint) {
    // A double click replaces the second button-down message, so Press does not run and the
    // button-up after it finds nothing held.
    if (m_cbDownChair == TABLE_NO_CHAIR && m_wTableID != TABLE_NO_TABLE) {
        m_pFrame->EnsureTableVisible(m_wTableID);
        m_pFrame->FlashTable(m_wTableID);
    }
}

void CTableMirror::OnMouseMove(UINT, CPoint point) {
    if (!m_bLeftDown && !m_bRightDown && m_pTableView != nullptr) {
        m_pTableView->SetHoverChair(ChairAt(point));
    }
}

BOOL CTableMirror::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    if (hitTest == HTCLIENT && m_pTableView != nullptr && m_pTableView->GetHoverChair() != TABLE_NO_CHAIR) {
        if (HCURSOR hand = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_TABLE_HAND))) {
            ::SetCursor(hand);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, hitTest, message);
}
