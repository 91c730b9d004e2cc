#pragma once
// A shaped button beside the selected tree item (fast enter, enter): a click posts WM_COMMAND with
// the button's own id to its target, and the pointer over it is the lobby's hand.

#include "platform/skin/RgnButton.h"

class CButtonFastEnter : public CRgnButton {
public:
    void SetTarget(CWnd* target) { m_pTarget = target; }

protected:
    void OnClicked();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pTarget = nullptr;
};
