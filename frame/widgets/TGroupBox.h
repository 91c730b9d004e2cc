#pragma once
// A group box that draws its own frame and caption: etched in the system's shadow and highlight
// colours, or one red line for the flat style, the caption framed by a space on each side.

#include "platform/mfc/Button.h"

class CTGroupBox : public CButton {
public:
    // Where the caption of `textWidth` lies over a box from `left` to `right`, by its alignment
    // style: its left and right ends.
    static std::pair<int, int> CaptionSpan(DWORD style, int left, int right, int textWidth);

protected:
    void OnPaint() override;
};
