#pragma once
// The system colour dialog: the colour as red, green and blue numbers (0 to 255) over a preview of
// it, OK and Cancel. DoModal gives IDOK with the colour in GetColor.

#include "platform/mfc/Dialog.h"

// Flags of the dialog, as the callers give them; the dialog always shows everything it has.
constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;

constexpr int IDC_COLOR_DIALOG_RED = 706;
constexpr int IDC_COLOR_DIALOG_GREEN = 707;
constexpr int IDC_COLOR_DIALOG_BLUE = 708;
constexpr int IDC_COLOR_DIALOG_PREVIEW = 709;

class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)

public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* pParentWnd = nullptr);
    ~CColorDialog() override;

    COLORREF GetColor() const { return m_crColor; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The preview shows the colour typed so far.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

private:
    // The colour the three numbers give now; each is kept within 0 to 255.
    COLORREF TypedColour() const;

    COLORREF m_crColor;
    HBRUSH m_hPreview = nullptr;

    DECLARE_MESSAGE_MAP()
};
