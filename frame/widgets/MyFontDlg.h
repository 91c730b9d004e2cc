#pragma once
// The chat font chooser (dialog 161): style, underline and colour, with a fixed face ("宋体"),
// size ("9") and character set ("西方").

#include "frame/widgets/ColorPickerCB.h"
#include "platform/mfc/Dialog.h"

class CMyFontDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 161;
    enum ControlId {
        kFace = 1057,
        kStyle = 1058,
        kSize = 1064,
        kUnderline = 1067,
        kColour = 1021,
        kCharset = 1060
    };
    // The style list's entries.
    enum Style { kRegular = 0, kItalic = 1, kBold = 2, kBoldItalic = 3 };

    explicit CMyFontDlg(CWnd* parent);
    // The size given is not kept: the chooser offers 9 points only.
    CMyFontDlg(CWnd* parent, BOOL italic, BOOL underline, BOOL bold, int size, COLORREF colour);

    BOOL GetBold() const { return m_bBold; }
    BOOL GetItalic() const { return m_bItalic; }
    BOOL GetUnderline() const { return m_bUnderline; }
    // 9: the one size the chooser offers.
    int GetSize() const { return m_nSize; }
    COLORREF GetColor() const { return m_crColour; }

    static int StyleOf(BOOL bold, BOOL italic);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CColorPickerCB m_ColourList;
    BOOL m_bUnderline = FALSE;
    BOOL m_bBold = FALSE;
    BOOL m_bItalic = FALSE;
    int m_nSize = 9;
    COLORREF m_crColour = 0;
};
