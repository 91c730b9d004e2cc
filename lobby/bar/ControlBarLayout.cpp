/*
 * Works out places and widths in whole pixels, without touching a window.
 */
#include "lobby/bar/ControlBarLayout.h"

#include <algorithm>

namespace {

constexpr int kButtonCount = 7;
constexpr int kUserArea = 270;
constexpr int kFirstLeft = 250;
// The least room between the room page's quit button and the row.
constexpr int kQuitGap = 4;

} // namespace

int ControlBarButtonX(int clientWidth, int buttonWidth, int index) {
    // Width 1024 with buttons of 60 gives (1024 - 270 - 420) / 8 = 41, so button 0 starts at 291.
    const int gap = (clientWidth - kUserArea - kButtonCount * buttonWidth) / (kButtonCount + 1);
    return gap * (index + 1) + index * buttonWidth + kFirstLeft;
}

int ControlBarRoomButtonX(int clientWidth, int buttonWidth, int index, int quitRight) {
    if (ControlBarButtonX(clientWidth, buttonWidth, 0) >= quitRight + kQuitGap) {
        return ControlBarButtonX(clientWidth, buttonWidth, index);
    }
    // With those numbers and quitRight 300, 291 is below 304, so the gap becomes (1024 - 300 -
    // 420) / 8 = 38 and button 0 starts at 338.
    const int gap =
        std::max(kQuitGap, (clientWidth - quitRight - kButtonCount * buttonWidth) / (kButtonCount + 1));
    return quitRight + gap * (index + 1) + index * buttonWidth;
}

int GrowthBarFill(int pictureWidth, int baseGrow, int upgradeGrow) {
    if (baseGrow <= 0 || pictureWidth <= 0) {
        return 0;
    }
    // Width 120, base 200 and upgrade 50 fill 120 * 150 / 200 = 90.
    const long long done = static_cast<long long>(baseGrow) - upgradeGrow;
    const long long fill = static_cast<long long>(pictureWidth) * done / baseGrow;
    return static_cast<int>(std::clamp<long long>(fill, 0, pictureWidth));
}
