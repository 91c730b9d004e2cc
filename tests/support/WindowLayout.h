#pragma once
// The look a person gives a window, made a check: every visible control lies inside its parent's
// client area and the screen's work area, no visible sibling covers it but where the window lays
// one over another on purpose, and every control's text fits the control at its own font, measured
// as the control draws it.

#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace test {

// Two sibling controls (by id; 0 stands for any) that a window lays one over the other on purpose,
// with the reason.
struct LayoutOverlap {
    int first;
    int second;
    const char* reason;
};

struct LayoutRules {
    std::vector<LayoutOverlap> overlaps;
    // Controls (by id) whose text the window cuts with an ellipsis on purpose.
    std::vector<int> ellipsis;
};

// Every fault, one line each naming the window, the control ids and their rectangles (screen
// coordinates); empty when the window is whole.
std::vector<std::string> CheckWindowLayout(HWND window, const LayoutRules& rules = {});

// The faults as one message for a test's failure.
std::string LayoutReport(const std::vector<std::string>& faults);

} // namespace test
