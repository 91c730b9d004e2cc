#pragma once
// The round-cornered host of the props client's panel (dialog 387, 306 x 35 dialog units): it
// paints nothing itself and hands every new size to the client as the panel's rectangle.

#include "platform/mfc/Dialog.h"

constexpr UINT IDD_PROP_CONTAINER = 387;

class CDlgPropContainer : public CDialog {
    DECLARE_DYNCREATE(CDlgPropContainer)

public:
    explicit CDlgPropContainer(CWnd* parent = nullptr);

protected:
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    DECLARE_MESSAGE_MAP()
};
