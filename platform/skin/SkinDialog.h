#pragma once
// The skinned library's dialog base: derived dialogs call its OnInitDialog first, chain their
// message maps to it, and place a child that fills the dialog at y minus GetYExcursionPos. Its
// client area and its labels take the skin colour (SetSkinColor).

#include "platform/mfc/Dialog.h"

class CSkinDialog : public CDialog {
    DECLARE_DYNAMIC(CSkinDialog)

public:
    CSkinDialog(UINT nIDTemplate, CWnd* pParentWnd);
    ~CSkinDialog() override;

    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    // The vertical offset of the skinned client area: the height of the skinned caption.
    int GetYExcursionPos() const;
    void SetSkinColor(COLORREF colour, int reserved);
    COLORREF GetSkinColor() const { return m_skinColour; }

    static constexpr int kCaptionHeight = 24;

    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_skinColour = 0x00E9E1CF; // RGB(207, 225, 233)
    HBRUSH m_skinBrush = nullptr;       // of m_skinColour, made on first use
};
