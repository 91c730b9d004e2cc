/*
 * Finds a button's group by walking its sibling windows and uses that list both to clear the other
 * buttons on a click and to move with the arrow keys. No group is stored, so each use sees the
 * siblings as they are then.
 */
#include "frame/widgets/MacRadioButton.h"

#include <algorithm>

namespace {

bool StartsGroup(HWND hWnd) {
    return (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_GROUP) != 0;
}

} // namespace

std::vector<CMacRadioButton*> CMacRadioButton::GroupOf(HWND hWnd) {
    HWND first = hWnd;
    while (!StartsGroup(first)) {
        const HWND previous = ::GetWindow(first, GW_HWNDPREV);
        if (previous == nullptr) {
            break;
        }
        first = previous;
    }
    std::vector<CMacRadioButton*> group;
    for (HWND sibling = first; sibling != nullptr; sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
        // A WS_GROUP control of any class ends the group, while controls of other classes inside
        // it are merely passed over.
        if (sibling != first && StartsGroup(sibling)) {
            break;
        }
        if (auto* radio = dynamic_cast<CMacRadioButton*>(CWnd::FromHandlePermanent(sibling))) {
            group.push_back(radio);
        }
    }
    return group;
}

void CMacRadioButton::OnClicked() {
    SetCheck(1);
    if (!IsAuto()) {
        return;
    }
    for (CMacRadioButton* other : GroupOf(m_hWnd)) {
        if (other != this) {
            other->SetCheck(0);
        }
    }
}

bool CMacRadioButton::OnArrowKey(UINT key) {
    const std::vector<CMacRadioButton*> group = GroupOf(m_hWnd);
    const auto at = std::find(group.begin(), group.end(), this);
    if (at == group.end() || group.size() < 2) {
        return false;
    }
    const bool back = key == VK_LEFT || key == VK_UP;
    const std::size_t count = group.size();
    const std::size_t from = static_cast<std::size_t>(at - group.begin());
    for (std::size_t step = 1; step < count; ++step) {
        // Adding count before subtracting keeps the unsigned index from wrapping below zero: from
        // button 0 of 3, one step back is (0 + 3 - 1) % 3 = 2, the last. Hidden and disabled
        // buttons are skipped.
        CMacRadioButton* next = group[back ? (from + count - step) % count : (from + step) % count];
        if (next->IsWindowVisible() && next->IsWindowEnabled()) {
            next->SetFocus();
            next->Click();
            return true;
        }
    }
    return false;
}
