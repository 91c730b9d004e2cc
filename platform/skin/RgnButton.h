#pragma once
// A button shaped by its bitmap: the pixels of the key colour lie outside the button (clicks there
// reach the window below), and the window takes the bitmap's size. Pressed, the picture moves one
// pixel right and down.

#include "platform/mfc/Button.h"
#include "platform/skin/ImageEx.h"

class CRgnButton : public CButton {
    DECLARE_DYNAMIC(CRgnButton)

public:
    // A picture loaded before the window exists shapes it when the window is subclassed.
    bool LoadRgnImage(LPCSTR path, COLORREF key);
    bool LoadRgnImage(HINSTANCE hInstance, UINT nIDResource, COLORREF key);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void PreSubclassWindow() override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

    DECLARE_MESSAGE_MAP()

private:
    bool Loaded(BOOL loaded, COLORREF key);
    void ApplyShape();

    CImageEx m_image;
    COLORREF m_crKey = RGB(255, 0, 255);
};
