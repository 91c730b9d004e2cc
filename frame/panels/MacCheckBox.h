#pragma once
// The Mac-style check box: a click flips its state.

#include "frame/panels/MacButton.h"

class CMacCheckBox : public CMacButton {
public:
    CMacCheckBox() : CMacButton(kCheckBox) {}

protected:
    // Through SetCheck, so that a click by message (BM_CLICK) repaints the mark as a press does.
    void OnClicked() override { SetCheck(m_nCheck == 0 ? 1 : 0); }
};
