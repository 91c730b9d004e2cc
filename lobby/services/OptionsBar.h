#pragma once
// The page bar down the options dialog's left side: one row a listed page, its title centred, the
// current row on the active picture and the row under the mouse on the hot one. A click on a row
// leaves the current page (which may refuse) for that one; the fifth row, the player's own page,
// opens his card instead and closes the options.

#include "lobby/services/DlgOptionBase.h"
#include "platform/mfc/Wnd.h"
#include "platform/skin/ImageEx.h"

#include <vector>

class COptionsBar : public CWnd {
public:
    static constexpr int kRowHeight = 25;
    static constexpr int kRowsTop = 10;
    static constexpr int kRowLeft = 5;
    static constexpr int kRowRight = 110;
    // The bar's size in the options dialog.
    static constexpr int kBarWidth = 115;
    static constexpr int kBarHeight = 251;
    // A point within this much of the bar's sides or above kHitTop is on no row.
    static constexpr int kHitMargin = 2;
    static constexpr int kHitTop = 12;
    // The fifth listed row, the player's own: it opens his card instead of a page.
    static constexpr int kMyInfoRow = 4;

    COptionsBar();
    ~COptionsBar() override;

    BOOL Create(CWnd* parent, const RECT& rect, UINT id);
    // Where the pages go (the options dialog's client coordinates) and their parent.
    void SetPageArea(int left, int top, int right, int bottom, CWnd* options);
    // A page that takes part is listed (the first becomes current): 1; else 0.
    int AddPage(CDlgOptionBase* page);
    // Creates the page when needed, shows it in the page area and hides the one before: 1; 0 for a
    // page that is not listed.
    int SetCurrentPage(CDlgOptionBase* page);
    CDlgOptionBase* GetCurrentPage() const;
    int GetPageCount() const { return static_cast<int>(m_arrPages.size()); }
    CDlgOptionBase* GetPage(int row) const;
    int GetHotItem() const { return m_nHotItem; }

    // The row a client point lies on; -1 for none.
    int HitTest(POINT point) const;
    static RECT RowRect(int row);
    // A click on row `row`, as the mouse gives it.
    void ClickRow(int row);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    void SetHot(int row);

    int m_nHotItem = -1;
    int m_nCurItem = -1;
    std::vector<CDlgOptionBase*> m_arrPages;
    CWnd* m_pParentDlg = nullptr;
    RECT m_rcPages{};
    CImageEx m_imgHot;
    CImageEx m_imgActive;
    CImageEx m_imgBack;
};
