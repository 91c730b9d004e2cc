/*
 * Shows all tables of a room as one scrolling grid and turns mouse presses on chairs into calls on
 * the room's click handle. InitTableFrame makes the tables, takes size and background from table 0
 * and lays out the grid, which then answers both which cell to paint and which cell a point falls
 * in. Changes to a table or its records mark its cell and its mirrors for repainting, and the
 * drawing itself happens later in OnPaint. One stored table and chair pair serves as the hovered
 * chair while no button is held and as the pressed chair while one is.
 */
#include "lobby/room/TableFrameView.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/widgets/SolidPaint.h"
#include "lobby/room/GameTable.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/TableFrameHandle.h"
#include "lobby/room/TableMirror.h"
#include "lobby/room/TableResources.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/skin/SkinResource.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Time.h"
#include "platform/user/User.h"

#include <algorithm>
#include <random>

namespace {

// Pixels moved by one step of the scroll bar's arrows or of the up and down keys.
constexpr int kLine = 10;
// How far outside its target the first flashing frame stands on each side. FlashRect shrinks the
// frame by 4 pixels up to 18 times, and 18 * 4 = 72, so the last frame lies exactly on the target.
constexpr int kFlashMargin = 72;

// Chair count and bitmap id are template arguments and must be known at compile time, which is why
// InitTableFrame picks them with a switch.
template <BYTE N, UINT B> void MakeTables(std::vector<std::unique_ptr<CTableViewBase>>& tables, WORD count) {
    tables.reserve(count);
    for (WORD i = 0; i < count; ++i) {
        tables.push_back(std::make_unique<CGameTable<N, B>>());
    }
}

// A memory device of one table's size to draw a table into: transparent text in the skin's font.
struct CTableBitmap {
    // The bitmap is made compatible with `like`, not with the new memory device: a fresh memory
    // device holds a monochrome bitmap, and one made to match it would lose the colours.
    CTableBitmap(HDC like, int width, int height)
        : dc(CreateCompatibleDC(like)), bitmap(CreateCompatibleBitmap(like, width, height)),
          oldBitmap(SelectObject(dc, bitmap)), oldFont(SelectObject(dc, CSkinResource::m_HFont)) {
        SetBkMode(dc, TRANSPARENT);
    }
    // The old objects go back first, because GDI does not delete a bitmap that is still selected
    // into a device. The font belongs to the skin and is only deselected.
    ~CTableBitmap() {
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // A copy would delete the same handles a second time.
    CTableBitmap(const CTableBitmap&) = delete;
    CTableBitmap& operator=(const CTableBitmap&) = delete;

    // The order of these members matters: they are initialised as declared, and both SelectObject
    // calls need the device, the first one also the bitmap.
    HDC dc;
    HBITMAP bitmap;
    GdiHandle oldBitmap;
    GdiHandle oldFont;
};

// Seconds since Windows started, not a time of day. The tick count is 32 bits of milliseconds, so
// the value starts again from 0 after about 49.7 days.
DWORD ReceiptTime() {
    return GetTickCount() / 1000;
}

} // namespace

IMPLEMENT_DYNAMIC(CTableFrameView, CWnd)

BEGIN_MESSAGE_MAP(CTableFrameView, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEWHEEL()
ON_WM_SETCURSOR()
ON_WM_KEYDOWN()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CTableFrameView::CTableFrameView(tagRoomContext* context) : m_pRoomContext(context) {
    platform::CopyGbk(m_PlaceholderUser.m_szName, "游戏玩家");
    m_PlaceholderUser.m_wFace = 242;
    // The engine lives inside the mutable lambda, so each call continues the same sequence.
    // SetRandomSource replaces the whole function.
    m_Random = [engine = std::minstd_rand(GetTickCount())]() mutable {
        return static_cast<unsigned>(engine());
    };
}

// The mirrors' windows go first, while the view and the tables they were given pointers to still
// exist. The view's own window is destroyed here, not later, so that messages sent during its
// destruction still find the members alive.
CTableFrameView::~CTableFrameView() {
    for (auto& mirror : m_Mirrors) {
        if (mirror->GetSafeHwnd() != nullptr) {
            mirror->DestroyWindow();
        }
    }
    m_Mirrors.clear();
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
}

// Looked up in the context on each call, so a handle put there or replaced later takes effect at
// once. Callers must be ready for null.
ITableFrameHandle* CTableFrameView::Handle() const {
    return m_pRoomContext != nullptr ? m_pRoomContext->pTableFrameHandle : nullptr;
}

BOOL CTableFrameView::CreateTableFrame(CWnd* parent, UINT controlID) {
    CSkinResource::LoadSkinResource();
    // Without CS_DBLCLKS Windows would send a second plain press and OnLButtonDblClk would not
    // run. The class has no background brush, as painting fills the background itself.
    const LPCSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr);
    return Create(windowClass, "",
                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                  CRect(0, 0, 0, 0), parent, controlID);
}

// Tries three sources in turn: the file that the skin's GameTable.INI names for the game, then a
// bitmap named by the game kind, then the built-in resource. For kind 7 these are key GameID7 and
// file BEGIN_ID_7.bmp. A named file that does not load falls through to the next source.
void CTableFrameView::LoadBeginImage() {
    RegisterTableResources();
    const std::string skin = g_GlobalSettings.GetSkinPath("");
    const DWORD kind = m_pRoomContext != nullptr ? m_pRoomContext->dwGameKind : 0;
    char name[MAX_PATH]{};
    GetPrivateProfileString("BEGIN_IMAGE",
                            platform::FormatString("GameID%ld", static_cast<long>(kind)).c_str(), "", name,
                            sizeof(name), platform::FormatString("%s\\GameTable.INI", skin.c_str()).c_str());
    if (name[0] != '\0' &&
        m_ImageBegin.LoadImage(platform::FormatString("%s\\%s", skin.c_str(), name).c_str())) {
        return;
    }
    if (m_ImageBegin.LoadImage(
            platform::FormatString("%s\\BEGIN_ID_%d.bmp", skin.c_str(), static_cast<int>(kind)).c_str())) {
        return;
    }
    m_ImageBegin.LoadImage(IDB_TABLE_BEGIN, nullptr);
}

BOOL CTableFrameView::InitTableFrame(WORD tableCount, BYTE chairCount, std::string* errorText) {
    const auto fail = [errorText](const char* text) {
        if (errorText != nullptr) {
            *errorText = text;
        }
        return FALSE;
    };
    // Checked before anything is changed, so a bad chair count leaves the present tables as they
    // are.
    if (chairCount < 2 || chairCount > TABLE_MAX_CHAIRS) {
        return fail(TABLE_INIT_BAD_PARAMETERS);
    }
    // The server may send its room information again: the same tables keep their players, their
    // records and the mirrors other windows hold.
    if (!m_Tables.empty() && m_Tables.size() == tableCount && m_cbChairCount == chairCount) {
        return TRUE;
    }
    LoadBeginImage();
    // The mirrors were given pointers to the tables deleted here, so each way out below this line
    // has to run keepMirrors. The record lists and the pressed and focused numbers also refer to
    // the old tables and are dropped with them.
    m_Tables.clear();
    m_MsgBoards.clear();
    m_BlessingTables.clear();
    m_MatchTables.clear();
    m_wFocusTable = TABLE_NO_TABLE;
    m_wDownTable = TABLE_NO_TABLE;
    m_cbDownChair = TABLE_NO_CHAIR;
    switch (chairCount) {
    case 2:
        MakeTables<2, IDB_TABLE_2>(m_Tables, tableCount);
        break;
    case 3:
        MakeTables<3, IDB_TABLE_3>(m_Tables, tableCount);
        break;
    case 4:
        MakeTables<4, IDB_TABLE_4>(m_Tables, tableCount);
        break;
    case 5:
        MakeTables<5, IDB_TABLE_5>(m_Tables, tableCount);
        break;
    default:
        MakeTables<6, IDB_TABLE_6>(m_Tables, tableCount);
        break;
    }
    m_cbChairCount = chairCount;
    // Other windows hold the mirrors: they stay, showing their table of the new tables (the first
    // when theirs is gone, nothing when none is left).
    const auto keepMirrors = [this] {
        for (auto& mirror : m_Mirrors) {
            const WORD table = mirror->GetTableID() < m_Tables.size() ? mirror->GetTableID() : 0;
            mirror->ShowTable(table, table < m_Tables.size() ? m_Tables[table].get() : nullptr);
        }
    };
    int width = 0, height = 0;
    COLORREF colour = 0;
    if (tableCount > 0) {
        // A room without tables keeps an empty grid and never asks a table 0 that is not there.
        if (!m_Tables[0]->GetResourceInfo(width, height, colour)) {
            m_Tables.clear();
            m_Grid.SetTables(0, 0, 0);
            keepMirrors();
            return fail(TABLE_INIT_NO_RESOURCE);
        }
    }
    // For a room without tables this is still 0, so OnPaint fills the view with black.
    m_crBackground = colour;
    m_Grid.SetTables(tableCount, width, height);
    for (WORD i = 0; i < tableCount; ++i) {
        m_Tables[i]->Attach(i, this);
    }
    keepMirrors();
    ApplyLayout();
    return TRUE;
}

// Does nothing without a window, so the tables may be made before it; OnSize then does the layout.
// The grid is laid out first because the scroll bar's range and position are read back from it.
void CTableFrameView::ApplyLayout() {
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    m_Grid.Layout(client.Width(), client.Height());
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = m_Grid.TotalHeight();
    info.nPage = static_cast<UINT>(client.Height());
    info.nPos = m_Grid.ScrollPos();
    SetScrollInfo(SB_VERT, &info, TRUE);
    Invalidate(FALSE);
}

ITableView* CTableFrameView::GetTableView(WORD tableID) {
    return tableID < m_Tables.size() ? m_Tables[tableID].get() : nullptr;
}

// FALSE means only that there is no window; an unknown table or a skipped redraw still counts as
// success. To force a redraw pass exactly TRUE, since the test compares with that value.
BOOL CTableFrameView::UpdateTable(WORD tableID, BOOL force) {
    if (GetSafeHwnd() == nullptr) {
        return FALSE;
    }
    if ((!m_bShowUsers && force != TRUE) || tableID >= m_Tables.size()) {
        return TRUE;
    }
    const RECT cell = m_Grid.CellRect(tableID);
    // Only marks the area. Several changes before the next paint message therefore cost one
    // drawing.
    InvalidateRect(&cell, FALSE);
    for (auto& mirror : m_Mirrors) {
        if (mirror->GetTableID() == tableID && mirror->GetSafeHwnd() != nullptr) {
            mirror->Invalidate(FALSE);
        }
    }
    return TRUE;
}

BOOL CTableFrameView::ShowUsers(BOOL show) {
    m_bShowUsers = show;
    if (GetSafeHwnd() != nullptr) {
        Invalidate(FALSE);
    }
    return show;
}

// The new position is read back from the grid, which may have settled on another one than was
// asked for. Going from 100 to 130 gives ScrollWindow -30: the picture moves up and only the
// uncovered strip needs painting.
void CTableFrameView::ScrollToPosition(int position) {
    const int old = m_Grid.ScrollPos();
    if (!m_Grid.ScrollTo(position)) {
        return;
    }
    SetScrollPos(SB_VERT, m_Grid.ScrollPos(), TRUE);
    ScrollWindow(0, old - m_Grid.ScrollPos());
}

BOOL CTableFrameView::EnsureTableVisible(WORD tableID) {
    if (tableID >= m_Tables.size()) {
        return FALSE;
    }
    if (GetSafeHwnd() == nullptr) {
        return TRUE;
    }
    CRect client;
    GetClientRect(&client);
    const RECT cell = m_Grid.CellRect(tableID);
    if (cell.bottom > client.bottom || cell.top < client.top) {
        // Lines up the bottom of the cell with the bottom of the view, whichever edge cut it off.
        // With a view 400 high, a cell bottom at 550 scrolls on by 150, and one at 50 scrolls back
        // by 350.
        ScrollToPosition(m_Grid.ScrollPos() + (cell.bottom - client.bottom));
        UpdateWindow();
    }
    return TRUE;
}

// Draws a frame that closes in on the rectangle. Each frame is drawn twice in XOR mode, and the
// second drawing restores the pixels. The call blocks the window's thread: the pauses grow from 0
// to 36 ms and add up to 342 ms when all 19 frames are shown.
void CTableFrameView::FlashRect(RECT rect, int minimum) {
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    // Outstanding painting is finished first, so the frames are drawn over a current picture.
    UpdateWindow();
    HDC dc = ::GetDC(m_hWnd);
    const int oldMode = SetROP2(dc, R2_XORPEN);
    // XOR with the background cancels the background part of this colour, so the frame shows white
    // on plain background.
    HPEN pen = CreatePen(PS_SOLID, 2, m_crBackground ^ RGB(255, 255, 255));
    auto oldPen = SelectObject(dc, pen);
    auto oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    InflateRect(&rect, kFlashMargin, kFlashMargin);
    for (int n = 18; n >= 0; --n) {
        Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
        Sleep(static_cast<DWORD>(36 - 2 * n));
        Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
        // Tested after the drawing, so even a tiny rectangle gets at least one frame.
        if (rect.right - rect.left < minimum || rect.bottom - rect.top < minimum) {
            break;
        }
        InflateRect(&rect, -4, -4);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SetROP2(dc, oldMode);
    ::ReleaseDC(m_hWnd, dc);
}

BOOL CTableFrameView::FlashTable(WORD tableID) {
    if (tableID >= m_Tables.size()) {
        return FALSE;
    }
    FlashRect(m_Grid.CellRect(tableID), 5);
    return TRUE;
}

BOOL CTableFrameView::FlashChair(WORD tableID, BYTE chairID) {
    RECT chair{};
    if (tableID < m_Tables.size() && m_Tables[tableID]->GetChairRect(chairID, chair)) {
        const RECT cell = m_Grid.CellRect(tableID);
        // GetChairRect answers in the table's own coordinates; the cell's corner turns them into
        // client coordinates at the present scroll position.
        OffsetRect(&chair, cell.left, cell.top);
        FlashRect(chair, 9);
    }
    return FALSE;
}

// A point on a table but beside its chairs gives that table with TABLE_NO_CHAIR; a point off the
// tables gives neither. A number other than TABLE_NO_TABLE is used as an index unchecked, so the
// grid's count has to match m_Tables.
BYTE CTableFrameView::ChairAt(CPoint point, WORD& tableID) {
    POINT inTable{};
    tableID = m_Grid.TableAt(point.x, point.y, &inTable);
    return tableID == TABLE_NO_TABLE ? TABLE_NO_CHAIR : m_Tables[tableID]->HitTestChair(inTable.x, inTable.y);
}

// The first button pressed owns the mouse until its release; a second one is ignored, so at most
// one of the two held flags is set. The window checks let ClickAt take this path without a window.
void CTableFrameView::ButtonDown(BOOL& held, CPoint point) {
    if (GetSafeHwnd() != nullptr) {
        SetFocus();
    }
    if (m_bLeftDown || m_bRightDown) {
        return;
    }
    if (GetSafeHwnd() != nullptr) {
        // With the capture the view also gets a release that happens outside it; otherwise the
        // button would stay held.
        SetCapture();
    }
    held = TRUE;
    WORD table = TABLE_NO_TABLE;
    const BYTE chair = ChairAt(point, table);
    m_wDownTable = table;
    m_cbDownChair = chair;
    // A press beside the chairs is remembered for the release but does not change how the table
    // looks.
    if (table != TABLE_NO_TABLE && chair != TABLE_NO_CHAIR) {
        m_Tables[table]->SetMouseDown(TRUE);
        m_Tables[table]->SetHoverChair(chair);
    }
}

BOOL CTableFrameView::ButtonUp(BOOL& held, CPoint point, WORD& tableID, BYTE& chairID) {
    // Without a window both handles can be null and would compare equal, hence the second test.
    if (::GetCapture() == m_hWnd && m_hWnd != nullptr) {
        ReleaseCapture();
    }
    held = FALSE;
    if (m_wDownTable < m_Tables.size()) {
        m_Tables[m_wDownTable]->SetMouseDown(FALSE);
        m_Tables[m_wDownTable]->SetHoverChair(TABLE_NO_CHAIR);
    }
    WORD table = TABLE_NO_TABLE;
    const BYTE chair = ChairAt(point, table);
    // Releasing where nothing was pressed, after pressing where nothing was, also counts as the
    // same place. The caller then gets TABLE_NO_TABLE or TABLE_NO_CHAIR and has to cope with it.
    const BOOL same = table == m_wDownTable && chair == m_cbDownChair;
    // The pressed chair is handed out before it is cleared. The next mouse move stores the hovered
    // chair anew.
    tableID = m_wDownTable;
    chairID = m_cbDownChair;
    m_wDownTable = TABLE_NO_TABLE;
    m_cbDownChair = TABLE_NO_CHAIR;
    return same;
}

void CTableFrameView::OnLButtonDown(UINT, CPoint point) {
    ButtonDown(m_bLeftDown, point);
}

void CTableFrameView::OnLButtonUp(UINT, CPoint point) {
    // A release whose press did not start here, or was ignored because the right button was held,
    // ends here without a click.
    if (!m_bLeftDown || m_bRightDown) {
        return;
    }
    WORD table;
    BYTE chair;
    if (ButtonUp(m_bLeftDown, point, table, chair) && Handle() != nullptr) {
        Handle()->OnChairClick(table, chair, FALSE);
    }
}

void CTableFrameView::OnRButtonDown(UINT, CPoint point) {
    ButtonDown(m_bRightDown, point);
}

void CTableFrameView::OnRButtonUp(UINT, CPoint point) {
    if (!m_bRightDown) {
        return;
    }
    WORD table;
    BYTE chair;
    if (ButtonUp(m_bRightDown, point, table, chair) && Handle() != nullptr) {
        Handle()->OnChairRightClick(table, chair, FALSE);
    }
}

// Windows sends this message in place of the second press, so the release that follows finds no
// held button and reports no further chair click.
void CTableFrameView::OnLButtonDblClk(UINT, CPoint) {
    // The press before it has already let go of the table: the room hears 0xFFFF and ignores it.
    if (Handle() != nullptr) {
        Handle()->OnTableDblClick(m_wDownTable, FALSE);
    }
}

void CTableFrameView::Hover(CPoint point) {
    // While a button is held the stored pair is the pressed chair, and overwriting it would make
    // ButtonUp compare with the wrong place.
    if (m_bLeftDown || m_bRightDown) {
        return;
    }
    WORD table = TABLE_NO_TABLE;
    const BYTE chair = ChairAt(point, table);
    // Tables are told only when the place changes. Leaving the tables from a spot beside the
    // chairs is skipped too, since no chair was lit there.
    if ((table != m_wDownTable || chair != m_cbDownChair) &&
        !(table == TABLE_NO_TABLE && m_cbDownChair == TABLE_NO_CHAIR)) {
        if (m_wDownTable < m_Tables.size()) {
            m_Tables[m_wDownTable]->SetHoverChair(TABLE_NO_CHAIR);
        }
        if (table != TABLE_NO_TABLE) {
            m_Tables[table]->SetHoverChair(chair);
        }
    }
    m_wDownTable = table;
    m_cbDownChair = chair;
}

void CTableFrameView::OnMouseMove(UINT, CPoint point) {
    Hover(point);
}

BOOL CTableFrameView::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    // Relies on the chair stored by the last Hover. Returning TRUE keeps the default handling from
    // putting the arrow back.
    if (hitTest == HTCLIENT && !m_bLeftDown && !m_bRightDown && m_cbDownChair != TABLE_NO_CHAIR) {
        if (HCURSOR hand = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_TABLE_HAND))) {
            ::SetCursor(hand);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, hitTest, message);
}

BOOL CTableFrameView::HoverAt(int x, int y) {
    Hover(CPoint(x, y));
    return TRUE;
}

// Presses and releases at one point through the same code as the real mouse, so the room sees the
// same chair rules.
BOOL CTableFrameView::ClickAt(DWORD userID, int x, int y) {
    const CPoint point(x, y);
    ButtonDown(m_bLeftDown, point);
    WORD table;
    BYTE chair;
    if (ButtonUp(m_bLeftDown, point, table, chair)) {
        if (userID != 0) {
            // With a user id, a click beside the chairs or without a handler set does nothing, and
            // the room's click handle is not called instead.
            if (chair != TABLE_NO_CHAIR && m_SeatForUser) {
                m_SeatForUser(userID, table, chair);
            }
        } else if (Handle() != nullptr) {
            Handle()->OnChairClick(table, chair, FALSE);
        }
    }
    return TRUE;
}

BOOL CTableFrameView::OnMouseWheel(UINT, short delta, CPoint) {
    // A normal wheel notch is 120, so it moves the tables by 60 pixels; turning the wheel away
    // from the user gives a positive delta and scrolls up.
    ScrollToPosition(m_Grid.ScrollPos() - delta / 2);
    return TRUE;
}

// The keys come through here as well, so all stepwise scrolling shares these distances. Codes not
// listed, such as the end of a scroll, change nothing.
void CTableFrameView::OnVScroll(UINT code, UINT position, CWnd*) {
    SetFocus();
    int target = m_Grid.ScrollPos();
    switch (code) {
    case SB_LINEUP:
        target -= kLine;
        break;
    case SB_LINEDOWN:
        target += kLine;
        break;
    case SB_PAGEUP:
        target -= m_Grid.PageHeight();
        break;
    case SB_PAGEDOWN:
        target += m_Grid.PageHeight();
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = m_Grid.MaxScroll();
        break;
    case SB_THUMBTRACK:
        target = static_cast<int>(position);
        break;
    default:
        return;
    }
    ScrollToPosition(target);
}

void CTableFrameView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    switch (key) {
    case VK_SPACE:
    case VK_NEXT:
        OnVScroll(SB_PAGEDOWN, 0, nullptr);
        break;
    case VK_PRIOR:
        OnVScroll(SB_PAGEUP, 0, nullptr);
        break;
    case VK_END:
        OnVScroll(SB_BOTTOM, 0, nullptr);
        break;
    case VK_HOME:
        OnVScroll(SB_TOP, 0, nullptr);
        break;
    case VK_UP:
        OnVScroll(SB_LINEUP, 0, nullptr);
        break;
    case VK_DOWN:
        OnVScroll(SB_LINEDOWN, 0, nullptr);
        break;
    default:
        CWnd::OnKeyDown(key, repeat, flags);
        break;
    }
}

void CTableFrameView::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (!m_Tables.empty()) {
        ApplyLayout();
    }
}

BOOL CTableFrameView::OnEraseBkgnd(CDC*) {
    // Reports the background as erased. OnPaint fills it, and erasing beforehand would only make
    // the tables flicker.
    return TRUE;
}

BOOL CTableFrameView::PaintTable(HDC target, int x, int y, WORD tableID, BOOL showUsers) {
    const int w = m_Grid.TableWidth(), h = m_Grid.TableHeight();
    if (tableID >= m_Tables.size() || w <= 0 || h <= 0) {
        return FALSE;
    }
    CTableBitmap memory(target, w, h);
    // Table 0 loads and releases the drawing resources for whichever table is drawn. They are
    // released from the same device before that device is deleted.
    if (!m_Tables[0]->LoadResource(memory.dc, &m_ImageBegin)) {
        return FALSE;
    }
    m_Tables[tableID]->DrawTable(memory.dc, m_crBackground, showUsers);
    m_Tables[0]->ReleaseResource(memory.dc);
    BitBlt(target, x, y, w, h, memory.dc, 0, 0, SRCCOPY);
    return TRUE;
}

void CTableFrameView::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    CRect client;
    GetClientRect(&client);
    const int w = m_Grid.TableWidth(), h = m_Grid.TableHeight();
    const bool tables = !m_Tables.empty() && w > 0 && h > 0;
    // Each table draws straight into the view: its origin moved to its cell, clipped to it, with
    // transparent text in the skin's font as in a table's own bitmap.
    const int saved = SaveDC(dc);
    SelectObject(dc, CSkinResource::m_HFont);
    SetBkMode(dc, TRANSPARENT);
    if (tables && m_Tables[0]->LoadResource(dc, &m_ImageBegin)) {
        const int columns = m_Grid.Columns();
        for (int row = m_Grid.FirstPaintRow(); row < m_Grid.EndPaintRow(); ++row) {
            // Runs one column past the last on purpose: that extra cell fills background to the
            // right of the tables.
            for (int column = 0; column <= columns; ++column) {
                const int left = m_Grid.Margin() + column * w;
                const int top = row * h - m_Grid.ScrollPos();
                const RECT cell{left, top, left + w, top + h};
                RECT meet{};
                if (!IntersectRect(&meet, &cell, &paint.rcPaint)) {
                    continue;
                }
                // Tables are numbered row by row: with 5 columns, row 2 and column 3 give table
                // 13.
                const long table = static_cast<long>(row) * columns + column;
                if (column < columns && table < static_cast<long>(m_Tables.size())) {
                    // Saved and restored for each cell because IntersectClipRect can only make the
                    // clip smaller; without this the next cell would be clipped away. The origin
                    // is moved first, so the clip and the table both count from the cell's corner.
                    const int inCell = SaveDC(dc);
                    SetViewportOrgEx(dc, left, top, nullptr);
                    IntersectClipRect(dc, 0, 0, w, h);
                    m_Tables[table]->DrawTable(dc, m_crBackground, m_bShowUsers);
                    RestoreDC(dc, inCell);
                } else {
                    FillSolid(dc, cell, m_crBackground);
                }
            }
        }
        m_Tables[0]->ReleaseResource(dc);
        // The cells start at the margin, so the strip to their left has to be filled separately.
        FillSolid(dc, RECT{0, 0, m_Grid.Margin(), client.bottom}, m_crBackground);
    } else {
        FillSolid(dc, paint.rcPaint, m_crBackground);
    }
    // Takes the skin's font out of the device before the paint ends.
    RestoreDC(dc, saved);
    EndPaint(m_hWnd, &paint);
}

// ---- Chairs and tables ----

CUserItem* CTableFrameView::GetChairUser(WORD tableID, BYTE chairID) {
    return tableID < m_Tables.size() ? m_Tables[tableID]->GetChairUser(chairID) : nullptr;
}

BOOL CTableFrameView::SetChairUser(WORD tableID, BYTE chairID, CUserItem* user) {
    if (m_bFreezeUsers) {
        return TRUE;
    }
    return tableID < m_Tables.size() ? m_Tables[tableID]->SetChairUser(chairID, user) : FALSE;
}

// The old frame goes off before the new one comes on, so at most one table has it through this
// call. A number outside the room, such as TABLE_NO_TABLE, just removes the focus.
void CTableFrameView::SetFocusTable(WORD tableID) {
    if (m_wFocusTable < m_Tables.size()) {
        m_Tables[m_wFocusTable]->SetFocusFrame(FALSE);
    }
    m_wFocusTable = tableID;
    if (tableID < m_Tables.size()) {
        m_Tables[tableID]->SetFocusFrame(TRUE);
    }
}

void CTableFrameView::SetTablePlaying(WORD tableID, BOOL playing) {
    if (tableID < m_Tables.size()) {
        m_Tables[tableID]->SetPlaying(playing);
    }
}

void CTableFrameView::SetTableLocked(WORD tableID, BOOL locked) {
    if (tableID < m_Tables.size()) {
        m_Tables[tableID]->SetLocked(locked);
    }
}

BOOL CTableFrameView::GetFocusFrame(WORD tableID) {
    return tableID < m_Tables.size() ? m_Tables[tableID]->GetFocusFrame() : FALSE;
}

BOOL CTableFrameView::IsTablePlaying(WORD tableID) {
    return tableID < m_Tables.size() ? m_Tables[tableID]->IsPlaying() : FALSE;
}

BOOL CTableFrameView::IsTableLocked(WORD tableID) {
    return tableID < m_Tables.size() ? m_Tables[tableID]->IsLocked() : FALSE;
}

CUserItem* CTableFrameView::GetUserAtPoint(int x, int y) {
    WORD table = TABLE_NO_TABLE;
    const BYTE chair = ChairAt(CPoint(x, y), table);
    // For a point beside the chairs the table is asked with TABLE_NO_CHAIR.
    return table != TABLE_NO_TABLE ? m_Tables[table]->GetChairUser(chair) : nullptr;
}

// Fills whole tables and leaves table 0 alone. Tables 1 to 4 are taken with a chance of one half,
// 5 to 16 with three quarters, and later ones with the tables still to fill over the tables still
// to come: 4 left at table 20 of 30 gives 4 in 10. A small room can therefore end with fewer than
// `count`.
void CTableFrameView::ShowPlaceholderUsers(WORD count) {
    const WORD tables = static_cast<WORD>(m_Tables.size());
    if (tables < 2) {
        return;
    }
    int left = std::min<int>(count, tables);
    for (WORD i = 1; i < tables; ++i) {
        bool fill = false;
        if (left > 0) {
            const unsigned draw = m_Random();
            if (i <= 4) {
                fill = draw % 2 == 0;
            } else if (i <= 16) {
                fill = draw % 4 < 3;
            } else {
                fill = draw % static_cast<unsigned>(tables - i) < static_cast<unsigned>(left);
            }
        }
        ITableView& table = *m_Tables[i];
        for (BYTE chair = 0; chair < m_cbChairCount; ++chair) {
            // Chairs are set on the table directly, so frozen users do not block this. All filled
            // chairs share one user object, and unfilled tables are emptied, which removes the
            // result of an earlier call.
            table.SetChairUser(chair, fill ? &m_PlaceholderUser : nullptr);
        }
        table.SetPlaying(fill);
        left -= fill ? 1 : 0;
    }
}

// ---- Record lists ----

template <typename T> const T* CTableFrameView::FindRecord(const std::vector<T>& list, WORD tableID) {
    const auto found =
        std::find_if(list.begin(), list.end(), [tableID](const T& r) { return r.wTableID == tableID; });
    // Points into the list itself, so it holds only until a record is next added or removed, or
    // the tables are made anew.
    return found != list.end() ? &*found : nullptr;
}

// Keeps at most one record per table and the table's flag in step with it. A known table's record
// is removed by a delete and overwritten by any other operation, an addition included. For a table
// without a record only an addition has an effect; the rest is accepted and ignored.
template <typename T>
BOOL CTableFrameView::UpdateRecord(std::vector<T>& list, const T& record, void (ITableView::*setFlag)(BOOL)) {
    const WORD tableID = record.wTableID;
    if (tableID >= m_Tables.size()) {
        // A record of a table outside the room takes no slot.
        return FALSE;
    }
    ITableView& table = *m_Tables[tableID];
    const auto found =
        std::find_if(list.begin(), list.end(), [tableID](const T& r) { return r.wTableID == tableID; });
    if (found != list.end()) {
        if (record.cbOperation == TABLE_RECORD_DELETE) {
            list.erase(found);
            (table.*setFlag)(FALSE);
        } else {
            *found = record;
            // Stamped after the copy, which would otherwise overwrite the time with the one in the
            // incoming record.
            found->dwReceiveTime = ReceiptTime();
        }
        UpdateTable(tableID, FALSE);
        return TRUE;
    }
    if (record.cbOperation != TABLE_RECORD_ADD) {
        return TRUE;
    }
    if (list.size() >= m_Tables.size()) {
        return FALSE;
    }
    list.push_back(record);
    list.back().dwReceiveTime = ReceiptTime();
    (table.*setFlag)(TRUE);
    UpdateTable(tableID, FALSE);
    return TRUE;
}

const CMD_GR_Msg_Board_Info* CTableFrameView::FindMsgBoard(WORD tableID) {
    return FindRecord(m_MsgBoards, tableID);
}

const CMD_GR_Blessing_Table* CTableFrameView::FindBlessingTable(WORD tableID) {
    return FindRecord(m_BlessingTables, tableID);
}

const CMD_GR_Match_Table* CTableFrameView::FindMatchTable(WORD tableID) {
    return FindRecord(m_MatchTables, tableID);
}

BOOL CTableFrameView::UpdateMsgBoard(const CMD_GR_Msg_Board_Info& record) {
    return UpdateRecord(m_MsgBoards, record, &ITableView::SetMsgBoard);
}

BOOL CTableFrameView::UpdateBlessingTable(const CMD_GR_Blessing_Table& record) {
    return UpdateRecord(m_BlessingTables, record, &ITableView::SetBlessingTable);
}

BOOL CTableFrameView::UpdateMatchTable(const CMD_GR_Match_Table& record) {
    return UpdateRecord(m_MatchTables, record, &ITableView::SetMatchTable);
}

// ---- Mirrors ----

ITableMirror* CTableFrameView::CreateTableMirror(WORD tableID, CWnd* parent, UINT controlID) {
    // The view owns the mirror and the caller only borrows the pointer, to be given back through
    // DestroyTableMirror. The list holds owning pointers, so the borrowed one stays good while the
    // list grows.
    auto mirror = std::make_unique<CTableMirror>(this);
    const LPCSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr);
    if (!mirror->CreateEx(0, windowClass, "", WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_BORDER,
                          CRect(0, 0, 0, 0), parent, controlID)) {
        return nullptr;
    }
    if (tableID >= m_Tables.size()) {
        mirror->DestroyWindow();
        return nullptr;
    }
    mirror->ShowTable(tableID, m_Tables[tableID].get());
    m_Mirrors.push_back(std::move(mirror));
    return m_Mirrors.back().get();
}

BOOL CTableFrameView::SetMirrorTable(ITableMirror* mirror, WORD tableID) {
    if (tableID >= m_Tables.size()) {
        return FALSE;
    }
    for (auto& own : m_Mirrors) {
        // The given pointer is only compared, not followed, so one that is not in the list simply
        // ends in FALSE.
        if (static_cast<ITableMirror*>(own.get()) == mirror) {
            own->ShowTable(tableID, m_Tables[tableID].get());
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CTableFrameView::DestroyTableMirror(ITableMirror** mirror) {
    if (mirror == nullptr || *mirror == nullptr) {
        return FALSE;
    }
    const auto found = std::find_if(m_Mirrors.begin(), m_Mirrors.end(), [mirror](const auto& own) {
        return static_cast<ITableMirror*>(own.get()) == *mirror;
    });
    if (found == m_Mirrors.end()) {
        return FALSE;
    }
    // The window may already be gone, as Windows destroys child windows with their parent; the
    // mirror object still has to be taken off the list.
    if ((*found)->GetSafeHwnd() != nullptr) {
        (*found)->DestroyWindow();
    }
    m_Mirrors.erase(found);
    *mirror = nullptr;
    return TRUE;
}
