#pragma once
// The avatar picker (dialog 136): a pop-up listing every avatar of the logo resource component in
// two sections, normal and member avatars, in cells of 42 x 42 under a heading each, scrolled
// vertically. A click on a cell sends WM_LOGO_SELECTED with its index to the owner (or the
// parent) and hides the picker; losing the focus hides it too.

#include "platform/mfc/Dialog.h"

constexpr UINT IDD_LOGO_SELECT = 136;
constexpr UINT WM_LOGO_SELECTED = WM_USER + 10;

constexpr int LOGO_CELL = 42;
constexpr int LOGO_HEADING = 30; // the normal heading's band above the first row
constexpr COLORREF LOGO_HOVER_BACK = RGB(229, 233, 250);
constexpr COLORREF LOGO_HOVER_FRAME = RGB(28, 57, 208);

class CLogoSelectView : public CDialog {
public:
    explicit CLogoSelectView(CWnd* owner = nullptr);

    // The avatar index at a client point, -1 for none (the headings, the margins, past the ends).
    int HitTest(POINT point) const;
    int GetHovered() const { return m_nHovered; }
    int GetScrollPos() const { return m_nScrollPos; }
    int GetContentHeight() const { return m_nContentHeight; }
    int GetColumns() const { return m_nColumns; }
    int GetLeftMargin() const { return m_nLeftMargin; }

    // Made (a child of `parent`'s owner chain, reporting to the owner) when missing, then shown
    // with its right edge on `anchor`'s left edge (screen coordinates), tops aligned, and focused.
    void ShowLeftOf(CWnd* parent, const RECT& anchor);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { DestroyWindow(); }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    DECLARE_MESSAGE_MAP()

private:
    // The cell of an avatar index in content coordinates; false for an index in neither range.
    bool CellOf(int index, RECT& cell) const;
    void DrawCell(HDC dc, int index, bool hovered) const;
    void ScrollTo(int position);

    int m_nTotal = 0;
    int m_nHovered = -1;
    CWnd* m_pOwner;
    int m_nScrollPos = 0;
    int m_nContentHeight = 0;
    int m_nPageHeight = 0;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nLeftMargin = 0;
    int m_nNormalRows = 0;
    int m_nMemberRows = 0;
    int m_nNormalCount = 0;
    int m_nMemberCount = 0;
    int m_nFirstMember = 0;
};
