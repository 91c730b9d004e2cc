/*
 * Shows option pages as a column of rows, tracks the row under the mouse and switches pages on a
 * click. SetPageArea has to run before a page is first shown, because SetCurrentPage creates page
 * windows on demand from the stored parent and rectangle. The current and hot rows are indexes
 * into the page list, with -1 for none, and OnPaint picks the row pictures by them. A click goes
 * through HitTest and ClickRow to SetCurrentPage; only ClickRow asks the page being left to save.
 */
#include "lobby/services/OptionsBar.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/HandCursor.h"
#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

// The row pictures are drawn with this colour left out, so the background shows through.
constexpr COLORREF kKey = RGB(255, 0, 255);

} // namespace

COptionsBar::COptionsBar() {
    m_imgHot.SetLoadInfo(g_GlobalSettings.GetSkinPath("\\Common\\BG_OPTIONS_LEFT_BTN_HOT.BMP"), TRUE);
    m_imgActive.SetLoadInfo(g_GlobalSettings.GetSkinPath("\\Common\\BG_OPTIONS_LEFT_BTN_ACT.BMP"), TRUE);
    m_imgBack.SetLoadInfo(g_GlobalSettings.GetSkinPath("\\Common\\BG_OPTIONS_LEFT.BMP"), TRUE);
}

COptionsBar::~COptionsBar() = default;

BOOL COptionsBar::Create(CWnd* parent, const RECT& rect, UINT id) {
    return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS), "", WS_CHILD | WS_TABSTOP, rect, parent, id);
}

void COptionsBar::SetPageArea(int left, int top, int right, int bottom, CWnd* options) {
    m_rcPages = RECT{left, top, right, bottom};
    m_pParentDlg = options;
}

int COptionsBar::AddPage(CDlgOptionBase* page) {
    // A disabled page takes no row, so row numbers, kMyInfoRow among them, count listed pages
    // only.
    if (page == nullptr || !page->IsEnabled()) {
        return 0;
    }
    m_arrPages.push_back(page);
    if (m_nCurItem < 0) {
        m_nCurItem = static_cast<int>(m_arrPages.size()) - 1;
    }
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
    return 1;
}

CDlgOptionBase* COptionsBar::GetPage(int row) const {
    return row >= 0 && row < GetPageCount() ? m_arrPages[static_cast<std::size_t>(row)] : nullptr;
}

CDlgOptionBase* COptionsBar::GetCurrentPage() const {
    return GetPage(m_nCurItem);
}

int COptionsBar::SetCurrentPage(CDlgOptionBase* page) {
    const auto at = std::find(m_arrPages.begin(), m_arrPages.end(), page);
    if (at == m_arrPages.end()) {
        return 0;
    }
    const int row = static_cast<int>(at - m_arrPages.begin());
    CDlgOptionBase* before = GetCurrentPage();
    // AddPage makes the first page current without creating or showing it, so being current is not
    // enough to return early here.
    if (row == m_nCurItem && page->GetSafeHwnd() != nullptr && page->IsWindowVisible()) {
        return 1;
    }
    if (page->GetSafeHwnd() == nullptr) {
        page->CreatePage(m_pParentDlg);
        // The page is placed only when it is created; a later SetPageArea does not move pages that
        // already have a window.
        page->MoveWindow(m_rcPages.left, m_rcPages.top, m_rcPages.right - m_rcPages.left,
                         m_rcPages.bottom - m_rcPages.top, FALSE);
    }
    m_nCurItem = row;
    page->ShowWindow(SW_SHOW);
    page->SetFocus();
    // On the first showing `before` can be the page itself, which must not be hidden again, or a
    // page that never got a window.
    if (before != nullptr && before != page && before->GetSafeHwnd() != nullptr) {
        before->ShowWindow(SW_HIDE);
    }
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
    return 1;
}

RECT COptionsBar::RowRect(int row) {
    // Row 1 covers y from 35 up to, but not including, 60.
    return RECT{kRowLeft, kRowsTop + kRowHeight * row, kRowRight, kRowsTop + kRowHeight * (row + 1)};
}

int COptionsBar::HitTest(POINT point) const {
    RECT client{};
    if (m_hWnd != nullptr) {
        GetClientRect(&client);
    } else {
        // Without a window the nominal size stands in, so rows can be hit-tested before Create.
        client = RECT{0, 0, kBarWidth, kBarHeight};
    }
    // The rows are hit a little below where they are drawn, as the bar has always done.
    if (point.x <= kHitMargin || point.x >= client.right - kHitMargin || point.y <= kHitTop) {
        return -1;
    }
    // y is at least 13 here, so the difference is positive: y = 36 gives row 0 and y = 37 gives
    // row 1. Points below the last listed row give -1.
    const int row = (point.y - kHitTop) / kRowHeight;
    return row < GetPageCount() ? row : -1;
}

void COptionsBar::SetHot(int row) {
    // This runs on every mouse move, so the bar is repainted only when the row changes.
    if (row != m_nHotItem) {
        m_nHotItem = row;
        Invalidate(FALSE);
    }
}

BOOL COptionsBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const int row = HitTest(cursor);
    SetHot(row);
    if (row >= 0) {
        ::SetCursor(ProgramHandCursor());
        // TRUE ends the handling here; the base class could otherwise put its own cursor back.
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void COptionsBar::OnMouseMove(UINT nFlags, CPoint point) {
    SetHot(HitTest(point));
    CWnd::OnMouseMove(nFlags, point);
}

void COptionsBar::ClickRow(int row) {
    CDlgOptionBase* page = GetPage(row);
    // HitTest's -1 ends here too, because GetPage gives null for it.
    if (page == nullptr || row == m_nCurItem) {
        return;
    }
    // This row is tested before the save below, so the current page is not asked to save on this
    // path.
    if (row == kMyInfoRow) {
        // The player's own details live on his card, not on a page of the options: the card
        // opens and the options go.
        if (g_pControlBar != nullptr) {
            g_pControlBar->ShowMyInfo();
        }
        if (m_pParentDlg != nullptr) {
            // The close is posted rather than sent, so this click handler finishes before the
            // dialog handles it.
            m_pParentDlg->PostMessage(WM_CLOSE);
        }
        return;
    }
    CDlgOptionBase* current = GetCurrentPage();
    // A page that was never created has nothing edited to save. A zero from SaveOptions keeps the
    // current page in place.
    if (current != nullptr && current->IsCreated() && !current->SaveOptions(0)) {
        return;
    }
    SetCurrentPage(page);
}

void COptionsBar::OnLButtonDown(UINT nFlags, CPoint point) {
    ClickRow(HitTest(point));
    CWnd::OnLButtonDown(nFlags, point);
}

void COptionsBar::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_ESCAPE && m_pParentDlg != nullptr) {
        m_pParentDlg->PostMessage(WM_CLOSE);
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL COptionsBar::OnEraseBkgnd(CDC*) {
    // Reports the background as erased: OnPaint covers the whole client area in one copy, and
    // erasing first would flicker.
    return TRUE;
}

void COptionsBar::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC screen = BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    const HDC dc = CreateCompatibleDC(screen);
    // Each side is at least 1, so an empty client area still gets a usable bitmap.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max(1L, static_cast<long>(client.right)),
                                                  std::max(1L, static_cast<long>(client.bottom)));
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    CDC target(dc);
    if (!m_imgBack.IsNull()) {
        m_imgBack.DrawImage(&target, 0, 0);
    } else {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    }
    // Titles depend on the pictures too: if either row picture is missing, only the background is
    // painted.
    if (!m_imgHot.IsNull() && !m_imgActive.IsNull() && GetPageCount() > 0) {
        CSkinResource::LoadSkinResource();
        const HGDIOBJ oldFont = SelectObject(dc, CSkinResource::m_HFont);
        SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 0));
        for (int row = 0; row < GetPageCount(); ++row) {
            RECT rect = RowRect(row);
            if (row == m_nCurItem || row == m_nHotItem) {
                // A row that is both current and hot gets the active picture.
                CImageEx& picture = row == m_nCurItem ? m_imgActive : m_imgHot;
                picture.DrawImageTrans(&target, kKey, rect.left, rect.top, picture.GetWidth(),
                                       picture.GetHeight(), 0, 0, picture.GetWidth(), picture.GetHeight());
            }
            const std::string title = m_arrPages[static_cast<std::size_t>(row)]->GetTitle();
            DrawText(dc, title.c_str(), static_cast<int>(title.size()), &rect,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        }
        SelectObject(dc, oldFont);
    }
    // The wrapper gives up the context here, as it is still needed for the copy and is deleted by
    // hand below.
    target.Detach();
    BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    // A bitmap has to be selected out of its context before it can be deleted.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EndPaint(m_hWnd, &paint);
}
