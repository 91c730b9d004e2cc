#pragma once
// A thin skinned bar between two panes that the user drags to resize them, with a collapse button
// in its middle. It moves only itself and tells its owner, vertical bars left and right,
// horizontal bars up and down. The centre line of a dropped bar always lies within the limits;
// the outline shown while dragging may pass them by half a bar.

#include "lobby/core/widgets/SplitterCallBack.h"
#include "platform/mfc/Wnd.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/RgnButton.h"

class CSkinSplitter : public CWnd {
    DECLARE_DYNAMIC(CSkinSplitter)

public:
    static constexpr UINT IDC_COLLAPSE_BUTTON = 100;

    // `vertical` non-zero: the bar stands upright and moves along x.
    CSkinSplitter(int vertical, ISplitterCallBack* callBack);

    void SetDragLimits(int lower, int upper) {
        m_nLowerLimit = lower;
        m_nUpperLimit = upper;
    }
    void SetOrientation(int vertical) { m_nVertical = vertical; }
    void SetCallback(ISplitterCallBack* callBack) { m_pCallBack = callBack; }
    void EnableDrag(BYTE enable) { m_bEnableDrag = enable; }
    BOOL SetSkinImage(LPCSTR path);
    BOOL SetButtonImage(LPCSTR path);
    BOOL SetButtonImage(UINT resourceID, HINSTANCE module);
    BOOL RedrawButton();
    BOOL IsDragging() const { return m_bDragging != 0; }

    // The moving coordinate while dragging: within [lower - half, upper + half], and whether it was.
    static int LimitTracking(int c, int lower, int upper, int half, bool* inside);
    // The moving coordinate of a drop: the upper limit first, then the lower one.
    static int LimitDrop(int c, int lower, int upper);

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateButton();
    void CentreButton();
    int HalfThickness() const;
    int& Moving(CPoint& point) const { return m_nVertical != 0 ? point.x : point.y; }
    // The client rectangle with its centre line at the point (client coordinates).
    CRect CentredAt(CPoint point) const;
    void InvertTracking(const CRect& rect);
    void EndDrag();

    int m_nUpperLimit = 0;
    int m_nLowerLimit = 0;
    BYTE m_bEnableDrag = 1;
    BYTE m_bDragging = 0;
    CRect m_rcTracking;
    int m_nVertical;
    ISplitterCallBack* m_pCallBack;
    CRgnButton m_btCollapse;
    CImageEx m_Image;
};
