#pragma once
// The Mac-style check box: a click flips its state.

#include "frame/widgets/MacButton.h"

class CMacCheckBox : public CMacButton {
public:
    CMacCheckBox() : CMacButton(kCheckBox) {}

protected:
    void OnClicked() override { m_nCheck = m_nCheck == 0 ? 1 : 0; }
};
