#pragma once
// The skinned library's image push button: owner-drawn from one bitmap that holds its four state
// pictures side by side (normal, pointer over it, pressed, disabled), each stretched over the
// button, with the caption centred over it in the skin font. Without a picture it draws a raised
// (pressed: sunken) face. Derived buttons override DrawItem and PreSubclassWindow and call these
// first.

#include "platform/mfc/Button.h"
#include "platform/skin/ImageEx.h"

class CCoolButtonEx : public CButton {
    DECLARE_DYNAMIC(CCoolButtonEx)

public:
    static constexpr int kStateCount = 4;

    CCoolButtonEx();

    // `bFitWindow` non-zero gives the window the size of one state picture. FALSE leaves the
    // button without a picture.
    BOOL SetButtonImage(LPCSTR path, int bFitWindow);
    BOOL SetButtonImage(UINT nIDResource, HINSTANCE hInstance, int bFitWindow);
    void SetTextColor(COLORREF colour);
    bool HasButtonImage() { return !m_image.IsNull(); }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void PreSubclassWindow() override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;

    DECLARE_MESSAGE_MAP()

private:
    BOOL ImageSet(BOOL loaded, int bFitWindow);

    CImageEx m_image;
    COLORREF m_crText = RGB(0, 0, 0);
    bool m_bHot = false;
};
