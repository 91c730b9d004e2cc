#pragma once
// The legend of the user-status marks (dialog 274): a borderless pop-up showing one picture of
// the skin, gone at a click or when it loses the focus. The user panel creates, places and
// destroys it.

#include "platform/mfc/Dialog.h"
#include "platform/skin/ImageEx.h"

constexpr UINT IDD_HELP_IMAGE = 274;

class CDlgHelpImage : public CDialog {
public:
    explicit CDlgHelpImage(CWnd* parent);

    void OnOK() override {}
    void OnCancel() override { DestroyWindow(); }

protected:
    void OnPaint() override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnKillFocus(CWnd* pNewWnd) override;

    DECLARE_MESSAGE_MAP()

private:
    CImageEx m_Image;
};
