#pragma once
// The bar between the game area and the panel: a tiled skin picture, dragged within its owner's
// limits (a halftone ghost follows the mouse, the bar moves on the drop), with a small shaped
// button that folds the panel. Orientation 1 moves left and right, anything else up and down.

#include "frame/widgets/SplitterCallBack.h"
#include "platform/mfc/Wnd.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/RgnButton.h"

namespace frame {

class CSkinSplitter : public CWnd {
public:
    static constexpr int kButtonId = 100;

    CSkinSplitter(int orientation, ISplitterCallBack* callback);

    // The range of the bar's centre in the parent's client coordinates; the owner passes lower
    // first.
    void SetDragLimits(int lower, int upper) {
        m_nLower = lower;
        m_nUpper = upper;
    }
    void EnableDrag(BOOL enable) { m_bDragEnabled = enable ? 1 : 0; }
    BOOL IsDragEnabled() const { return m_bDragEnabled; }
    BOOL IsDragging() const { return m_bDragging; }
    BOOL SetSkinImage(const char* path) { return m_Image.LoadImage(path); }
    BOOL SetSkinImage(UINT resourceId, HINSTANCE module) { return m_Image.LoadImage(resourceId, module); }
    // Creates the fold button when there is none, shapes it from the picture and centres it.
    BOOL SetButtonImage(const char* path);
    BOOL SetButtonImage(UINT resourceId, HINSTANCE module);
    void DestroyButton();
    HWND ButtonWindow() const { return m_Button.GetSafeHwnd(); }
    void SetOrientation(int orientation) { m_nOrientation = orientation; }
    void SetCallback(ISplitterCallBack* callback) { m_pCallback = callback; }

    // The coordinate along the movement where a drop at `at` puts the bar's centre.
    static int DropPosition(int at, int lower, int upper);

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

private:
    bool Along() const { return m_nOrientation == 1; }
    int Half() const;
    // The client rectangle with its along-edges at `at` minus and plus half.
    CRect GhostAt(int at) const;
    void Invert(const CRect& rect);
    void StopDragging();
    BOOL ButtonLoaded();
    void CentreButton();
    HCURSOR SizingCursor() const;

    int m_nUpper = 0;
    int m_nLower = 0;
    BYTE m_bDragEnabled = 1;
    BYTE m_bDragging = 0;
    CRect m_rcGhost;
    int m_nOrientation;
    ISplitterCallBack* m_pCallback;
    CRgnButton m_Button;
    CImageEx m_Image;
};

} // namespace frame
