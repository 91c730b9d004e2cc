#pragma once
// A thin skinned bar between two panes that the user drags to resize them, with a collapse button
// in its middle. It moves only itself and tells its owner, upright bars left and right, lying bars
// up and down. The centre line of a dropped bar always lies within the limits; the ghost shown
// while dragging may pass them by half a bar. The lobby's windows and the game frame use the same
// bar; where the two draw it differently, `SplitterLook` says how.

#include "platform/mfc/Wnd.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/RgnButton.h"
#include "platform/skin/SplitterCallBack.h"

// The one place where the lobby's bar and the frame's differ.
enum class SplitterLook {
    // The picture stretched over the bar, light blue without one; any non-zero orientation stands
    // upright; a dropped bar keeps its thickness with its centre line at the drop.
    Lobby,
    // The picture tiled over the bar, which never erases its background; only orientation 1
    // stands upright; the ghost and the dropped bar have their along-edges at the point minus and
    // plus half the thickness.
    Frame,
};

class CSkinSplitter : public CWnd {
    DECLARE_DYNAMIC(CSkinSplitter)

public:
    static constexpr UINT IDC_COLLAPSE_BUTTON = 100;

    // `orientation`: which way the bar stands (see `SplitterLook`).
    CSkinSplitter(int orientation, ISplitterCallBack* callBack, SplitterLook look = SplitterLook::Lobby);

    // The range of the bar's centre in the parent's client coordinates; the owner passes lower first.
    void SetDragLimits(int lower, int upper) {
        m_nLowerLimit = lower;
        m_nUpperLimit = upper;
    }
    void SetOrientation(int orientation) { m_nOrientation = orientation; }
    void SetCallback(ISplitterCallBack* callBack) { m_pCallBack = callBack; }
    void EnableDrag(BOOL enable) { m_bEnableDrag = enable != 0 ? 1 : 0; }
    BOOL IsDragEnabled() const { return m_bEnableDrag; }
    BOOL SetSkinImage(LPCSTR path) { return m_Image.LoadImage(path); }
    BOOL SetSkinImage(UINT resourceID, HINSTANCE module) { return m_Image.LoadImage(resourceID, module); }
    // Creates the collapse button when there is none, shapes it from the picture (magenta
    // see-through), centres and shows it.
    BOOL SetButtonImage(LPCSTR path);
    BOOL SetButtonImage(UINT resourceID, HINSTANCE module);
    BOOL RedrawButton();
    void DestroyButton();
    HWND ButtonWindow() const { return m_btCollapse.GetSafeHwnd(); }
    BOOL IsDragging() const { return m_bDragging != 0; }

    // The moving coordinate while dragging: within [lower - half, upper + half], and whether it was.
    static int LimitTracking(int c, int lower, int upper, int half, bool* inside);
    // The moving coordinate of a drop: the upper limit first, then the lower one.
    static int LimitDrop(int c, int lower, int upper);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnWindowPosChanged(WINDOWPOS* pos) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    bool Upright() const;
    BOOL CreateButton();
    void CentreButton();
    int HalfThickness() const;
    int& Moving(CPoint& point) const { return Upright() ? point.x : point.y; }
    // `rect` with its moving edges placed for a centre line at `c`, by the look's rule.
    CRect PlacedAt(CRect rect, int c) const;
    void InvertTracking(const CRect& rect);
    HCURSOR SizingCursor() const;
    void EndDrag();

    int m_nUpperLimit = 0;
    int m_nLowerLimit = 0;
    BYTE m_bEnableDrag = 1;
    BYTE m_bDragging = 0;
    CRect m_rcTracking;
    int m_nOrientation;
    ISplitterCallBack* m_pCallBack;
    CRgnButton m_btCollapse;
    CImageEx m_Image;
    SplitterLook m_Look;
};
