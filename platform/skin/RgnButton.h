#pragma once
// A button shaped by its bitmap: the pixels of the key colour lie outside the button (clicks there
// reach the window below), and the window takes the bitmap's size. Pressed, the picture moves one
// pixel right and down. A caption, when the button has one, is drawn over the picture at its text
// offset. A right click tells the parent with WM_RGNBUTTON_MENU (wParam: the control id), where the
// owner opens the button's menu.

#include "platform/mfc/Button.h"
#include "platform/skin/ImageEx.h"

constexpr UINT WM_RGNBUTTON_MENU = WM_USER + 20;

class CRgnButton : public CButton {
    DECLARE_DYNAMIC(CRgnButton)

public:
    // A picture loaded before the window exists shapes it when the window is subclassed.
    bool LoadRgnImage(LPCSTR path, COLORREF key);
    bool LoadRgnImage(HINSTANCE hInstance, UINT nIDResource, COLORREF key);
    // Where the caption starts, from the picture's top left, and its colour.
    void SetTextOffset(int x, int y) { m_ptText = POINT{x, y}; }
    void SetTextColor(COLORREF colour) { m_crText = colour; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void PreSubclassWindow() override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;

    DECLARE_MESSAGE_MAP()

private:
    bool Loaded(BOOL loaded, COLORREF key);
    void ApplyShape();

    CImageEx m_image;
    COLORREF m_crKey = RGB(255, 0, 255);
    POINT m_ptText{4, 2};
    COLORREF m_crText = RGB(0, 0, 0);
};
