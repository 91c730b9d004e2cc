#pragma once
// The skinned combo box: draws itself flat, a one-pixel frame in the border colour, the selection's
// text in the skin font, and the drop button from a picture (stretched to the inner height) at the
// right; without a picture a plain raised button with an arrow.

#include "platform/mfc/ComboBox.h"
#include "platform/skin/ImageEx.h"

class CSkinComboBox : public CComboBox {
    DECLARE_DYNAMIC(CSkinComboBox)

public:
    CSkinComboBox();

    BOOL SetButtonImage(LPCSTR path);
    void SetBorderColor(COLORREF colour);
    // The drop button's rectangle in client coordinates.
    CRect GetButtonRect();

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kPlainButtonWidth = 16;

    CImageEx m_imgButton;
    COLORREF m_crBorder;
};
