/*
 * Works from both ends of the bar: on room pages the function group is measured back from the
 * right edge, then the lobby button and the rooms fill up from the left until they reach that
 * group.
 */
#include "lobby/core/navigation/NavigationLayout.h"

namespace {

constexpr int kLeft = 9;
constexpr int kBarHeight = 22;
constexpr int kRightMargin = 30;
constexpr int kGroupGap = 10;
constexpr int kLimitGap = 15;

} // namespace

tagNavigationLayout ComputeNavigationLayout(const tagNavigationLayoutInput& in) {
    tagNavigationLayout out;
    const int w1 = in.nSeatWidth;
    const int w2 = in.nArrowWidth;
    // With a client width of 800 and widths 60 and 16, x0 is 618 and the options arrow ends at
    // 780, because the group gap uses 10 of the 30 pixels of margin.
    const int x0 = in.nClientWidth - kRightMargin - 2 * (w1 + w2);
    if (!in.bLobbyPage) {
        out.seat = {true, x0, 0};
        out.seatArrow = {true, x0 + w1, 0};
        out.options = {true, x0 + w1 + w2 + kGroupGap, 0};
        out.optionsArrow = {true, x0 + 2 * w1 + w2 + kGroupGap, 0};
    }
    out.lobby = {true, kLeft, 0};
    int x = kLeft + in.nLobbyWidth;
    const int limit = (in.bLobbyPage ? in.nClientWidth : x0) - kLimitGap;
    out.bRoomsTouched = in.bSlotsSet;
    if (in.bSlotsSet) {
        for (std::size_t i = 0; i < in.nRoomWidths.size(); ++i) {
            const int w = in.nRoomWidths[i];
            if (w == 0) {
                continue; // a free slot: hidden
            }
            // A room must end strictly before the limit.
            if (x + w < limit) {
                out.rooms[i] = {true, x, 0};
                x += w;
            } else if (!out.more.bShown) {
                out.more = {true, x, kBarHeight - in.nMoreHeight};
            }
        }
    }
    return out;
}
