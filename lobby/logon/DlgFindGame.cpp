/*
 * Draws and drives a drop-down list without child controls: rows are computed rectangles, used
 * alike for painting and for hit testing. SetItems fills the table and clears the selection; the
 * mouse, SelectNext and SelectPrevious then move it, and ConfirmSelection reports the chosen kind
 * to the sink. The sink is not owned and must outlive the last confirmation.
 */
#include "lobby/logon/DlgFindGame.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kWidth = 250;
constexpr int kRowHeight = 20;
constexpr int kFrameHeight = 40;
constexpr int kCorner = 13;
constexpr COLORREF kFrameColour = RGB(86, 183, 228);
constexpr COLORREF kSelectedColour = RGB(33, 157, 239);

RECT RowRect(int row) {
    // Row 2 spans y from 20 * 2 + 6 = 46 to 20 * 2 + 24 = 64. Rows are 18 pixels high, so the 2
    // pixels between two rows belong to neither.
    return RECT{6, kRowHeight * row + 6, 244, kRowHeight * row + 24};
}

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_FIND_GAME;
        t.caption = "";
        t.style = WS_POPUP;
        t.cx = 167; // 250 pixels
        t.cy = 27;
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgFindGame::CDlgFindGame(IFindGameSink* owner) : CDialog(IDD_FIND_GAME, nullptr), m_pOwner(owner) {
    RegisterTemplate();
    m_hFont = CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
}

CDlgFindGame::~CDlgFindGame() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    DeleteObject(m_hFont);
}

void CDlgFindGame::SetItems(const tagFindGameItem* items, int count) {
    // Reads the full table whatever count says, so items must point to FIND_GAME_MAX_ITEMS
    // entries.
    std::memcpy(m_Items, items, sizeof m_Items);
    m_nItemCount = std::clamp(count, 0, FIND_GAME_MAX_ITEMS);
    if (m_hWnd != nullptr) {
        // Three items give a height of 20 * 3 + 40 = 100 pixels.
        SetWindowPos(nullptr, 0, 0, kWidth, kRowHeight * m_nItemCount + kFrameHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A row number of the old table means nothing in the new one.
    m_nSelected = -1;
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

void CDlgFindGame::Select(int row) {
    // OnMouseMove calls this for each move, so an unchanged row must not repaint.
    if (row != m_nSelected) {
        m_nSelected = row;
        Invalidate(FALSE);
    }
}

void CDlgFindGame::SelectNext() {
    // From -1 this goes to row 0; at the last row it stays.
    if (m_nSelected < m_nItemCount - 1) {
        Select(m_nSelected + 1);
    }
}

void CDlgFindGame::SelectPrevious() {
    if (m_nSelected > 0) {
        Select(m_nSelected - 1);
    }
}

void CDlgFindGame::ConfirmSelection() {
    if (m_nSelected >= 0 && m_nSelected < m_nItemCount && m_pOwner != nullptr) {
        m_pOwner->OnFindGameSelect(m_Items[m_nSelected].dwKindID);
    }
    if (m_hWnd != nullptr) {
        ShowWindow(SW_HIDE);
    }
}

int CDlgFindGame::RowAt(POINT point) const {
    for (int row = 0; row < m_nItemCount; ++row) {
        const RECT rect = RowRect(row);
        if (::PtInRect(&rect, point)) {
            return row;
        }
    }
    return -1;
}

void CDlgFindGame::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HPEN frame = CreatePen(PS_SOLID, 1, kFrameColour);
    HGDIOBJ oldPen = SelectObject(dc, frame);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, 0, 0, client.right - 1, client.bottom - 1, kCorner, kCorner);
    // The old brush and pen go back first, because GDI does not delete a pen that is still
    // selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(frame);

    HGDIOBJ oldFont = SelectObject(dc, m_hFont);
    SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < m_nItemCount; ++row) {
        RECT rect = RowRect(row);
        if (row == m_nSelected) {
            HBRUSH selected = CreateSolidBrush(kSelectedColour);
            FillRect(dc, &rect, selected);
            DeleteObject(selected);
        }
        SetTextColor(dc, row == m_nSelected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        // Moves only the text down; the selection bar is already filled.
        OffsetRect(&rect, 0, 2);
        DrawText(dc, m_Items[row].szName, -1, &rect, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
    EndPaint(m_hWnd, &paint);
}

void CDlgFindGame::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // The system owns the region after this call, so it is not deleted here.
    SetWindowRgn(m_hWnd, CreateRoundRectRgn(0, 0, cx, cy, kCorner, kCorner), TRUE);
}

void CDlgFindGame::OnMouseMove(UINT, CPoint point) {
    // Off the rows this is -1, which also clears a selection made by SelectNext or SelectPrevious.
    Select(RowAt(point));
}

void CDlgFindGame::OnLButtonDown(UINT, CPoint point) {
    const int row = RowAt(point);
    if (row >= 0) {
        Select(row);
        ConfirmSelection();
    }
}

IMPLEMENT_DYNAMIC(CDlgFindGame, CDialog)
