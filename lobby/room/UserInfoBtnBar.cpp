/*
 * Keeps a list of text rows, the current row and the row under the mouse, and paints them through
 * an off-screen bitmap. Mouse messages turn a point into a row with HitTest and store it through
 * SetHot; a press then goes on to SelectItem, which moves the current row and tells the card to
 * show that page. Changes to the list or to either row number end in Repaint, so the picture
 * follows at the next WM_PAINT. Row numbers are vector indexes, and -1 stands for no row.
 */
#include "lobby/room/UserInfoBtnBar.h"

#include "lobby/core/bitmaps/OffscreenCanvas.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/DlgUserInfo.h"
#include "platform/base/Gbk.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr UINT kHandCursor = 209;

} // namespace

BEGIN_MESSAGE_MAP(CUserInfoBtnBar, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CUserInfoBtnBar::CUserInfoBtnBar(CDlgUserInfo* card) : m_pCard(card) {
    m_Items.reserve(10);
    m_imgBack.SetLoadInfo(g_GlobalSettings.GetSkinPath("\\Common\\BG_OPTIONS_LEFT.BMP"), TRUE);
    m_imgActive.SetLoadInfo(g_GlobalSettings.GetSkinPath("\\Common\\BG_OPTIONS_LEFT_BTN_ACT.BMP"), TRUE);
    m_imgHot.SetLoadInfo(g_GlobalSettings.GetSkinPath("\\Common\\BG_OPTIONS_LEFT_BTN_HOT.BMP"), TRUE);
}

CUserInfoBtnBar::~CUserInfoBtnBar() = default;

BOOL CUserInfoBtnBar::Create(CWnd* parent, const RECT& rect, UINT id) {
    return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS), "", WS_CHILD | WS_TABSTOP, rect, parent, id);
}

void CUserInfoBtnBar::Repaint() {
    // Items can be added before Create; there is nothing to invalidate until a window exists, and
    // its first paint draws them.
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

void CUserInfoBtnBar::AddItem(const UserInfoBtnInfo& item) {
    m_Items.push_back(item);
    // The first item becomes current without a ShowPage call, so this alone does not switch the
    // card's page.
    if (m_nCurrent < 0) {
        m_nCurrent = 0;
    }
    Repaint();
}

// With equal ids the first item wins. An item that is already current gives TRUE without a second
// ShowPage.
BOOL CUserInfoBtnBar::SelectItem(int id) {
    const auto at = std::find_if(m_Items.begin(), m_Items.end(),
                                 [id](const UserInfoBtnInfo& item) { return item.nID == id; });
    if (at == m_Items.end()) {
        return FALSE;
    }
    const int index = static_cast<int>(at - m_Items.begin());
    if (index != m_nCurrent) {
        m_nCurrent = index;
        if (m_pCard != nullptr) {
            m_pCard->ShowPage(index);
        }
        Repaint();
    }
    return TRUE;
}

// Works by id, and on every item that carries it, whereas SetItemText goes by position.
void CUserInfoBtnBar::SetItemFlags(int id, BOOL hidden, BOOL red, BOOL third) {
    for (UserInfoBtnInfo& item : m_Items) {
        if (item.nID == id) {
            item.bHidden = hidden;
            item.bRedText = red;
            item.bThird = third;
        }
    }
    Repaint();
}

void CUserInfoBtnBar::SetItemText(int index, int id, LPCSTR text) {
    if (index < 0 || index >= GetItemCount()) {
        return;
    }
    UserInfoBtnInfo& item = m_Items[static_cast<std::size_t>(index)];
    item.nID = id;
    platform::CopyGbk(item.szText, text != nullptr ? text : "");
    Repaint();
}

void CUserInfoBtnBar::Clear() {
    m_Items.clear();
    // Back to -1, so the next AddItem makes its row current again and neither number points into
    // the emptied list.
    m_nCurrent = -1;
    m_nHot = -1;
    Repaint();
}

// Row 2 runs from 10 + 25 * 2 = 60 to 85; its bottom is the top of row 3.
RECT CUserInfoBtnBar::RowRect(int row) {
    return RECT{5, kRowsTop + kRowHeight * row, 110, kRowsTop + kRowHeight * (row + 1)};
}

int CUserInfoBtnBar::HitTest(POINT point) const {
    // The rows as they are drawn, so a click lands on the row under the pointer.
    RECT client{};
    if (m_hWnd != nullptr) {
        GetClientRect(&client);
    } else {
        client.right = 115;
    }
    // Points above the first row must be turned away here: (9 - 10) / 25 truncates to 0 and would
    // hit row 0.
    if (point.x < 3 || point.x > client.right - 3 || point.y < kRowsTop) {
        return -1;
    }
    const int row = (point.y - kRowsTop) / kRowHeight;
    if (row >= GetItemCount() || GetItem(row).bHidden) {
        return -1;
    }
    return row;
}

void CUserInfoBtnBar::SetHot(int row) {
    if (row != m_nHot) {
        m_nHot = row;
        Repaint();
    }
}

BOOL CUserInfoBtnBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (m_nHot >= 0) {
        ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kHandCursor)));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CUserInfoBtnBar::OnMouseMove(UINT nFlags, CPoint point) {
    SetHot(HitTest(point));
    CWnd::OnMouseMove(nFlags, point);
}

void CUserInfoBtnBar::OnLButtonDown(UINT nFlags, CPoint point) {
    // Tests the point again, as a press can arrive with no mouse move before it.
    SetHot(HitTest(point));
    if (m_nHot >= 0 && m_nHot != m_nCurrent) {
        SelectItem(m_nHot);
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CUserInfoBtnBar::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_ESCAPE && m_pCard != nullptr) {
        m_pCard->Close();
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CUserInfoBtnBar::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC screen = BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    const COffscreenCanvas canvas(screen, client);
    const HDC dc = canvas.GetDC();
    CDC target(dc);
    // OnEraseBkgnd paints nothing, so the fill must cover the whole client area before anything
    // else is drawn.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (!m_imgBack.IsNull()) {
        m_imgBack.DrawImage(&target, 0, 0);
    }
    CSkinResource::LoadSkinResource();
    const HGDIOBJ oldFont = SelectObject(dc, CSkinResource::m_HFont);
    SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < GetItemCount(); ++row) {
        const UserInfoBtnInfo& item = GetItem(row);
        RECT rect = RowRect(row);
        if (item.bHidden) {
            // Another user's profile row selects a hidden item: no light on an empty row.
            continue;
        }
        if (row == m_nCurrent && !m_imgActive.IsNull()) {
            m_imgActive.DrawImageTrans(&target, kKey, rect.left, rect.top, 105, 25, 0, 0, 105, 25);
        }
        ::SetTextColor(dc, item.bRedText ? RGB(255, 0, 0) : RGB(0, 0, 0));
        DrawText(dc, item.szText, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    SelectObject(dc, oldFont);
    // The canvas's DC was only lent to target, which must let go of it before its destructor runs.
    target.Detach();
    BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    EndPaint(m_hWnd, &paint);
}
