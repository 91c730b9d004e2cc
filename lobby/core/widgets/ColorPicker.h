#pragma once
// An owner-painted colour button: it shows its colour in a sunken well with a drop-down arrow, and a
// press opens the colour palette (ColorPalette.h) under it. A chosen colour that differs from the
// button's is stored, told to the parent as WM_COMMAND with the button's id, and written as
// "#RRGGBB" into the buddy window when one is set.

#include "platform/mfc/Button.h"

class CColorPicker : public CButton {
    DECLARE_DYNAMIC(CColorPicker)

public:
    CColorPicker();
    ~CColorPicker() override;

    COLORREF GetColor() const { return m_crColor; }
    void SetColor(COLORREF colour);
    void SetBuddy(HWND buddy) { m_hBuddy = buddy; }
    bool IsPaletteOpen() const { return m_bPaletteOpen; }

    void DrawItem(LPDRAWITEMSTRUCT) override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnDestroy() override;

private:
    // The palette's answer: the chosen colour, or nothing when it is the one set.
    void OnPaletteChoice(COLORREF colour);
    void OnMoreColours();
    void ClosePalette();
    void Paint(HDC dc);

    HWND m_hBuddy = nullptr;
    COLORREF m_crColor;
    bool m_bPaletteOpen = false;
    HCURSOR m_hEyedropper = nullptr;

    DECLARE_MESSAGE_MAP()
};
