#pragma once
// The Mac-style radio button: a click checks it and, for an auto radio button, clears the other
// Mac radio buttons of its dialog group; the arrow keys move the check to the previous (left, up)
// or next (right, down) button of the group, which then tells the parent as a click does.

#include "frame/widgets/MacButton.h"

#include <vector>

class CMacRadioButton : public CMacButton {
public:
    CMacRadioButton() : CMacButton(kRadioButton) {}

    // The Mac radio buttons of the dialog group `hWnd` is in, in their order (the group starts at a
    // WS_GROUP control and ends before the next one).
    static std::vector<CMacRadioButton*> GroupOf(HWND hWnd);

protected:
    void OnClicked() override;
    bool OnArrowKey(UINT key) override;
};
