/*
 * Computes the pane rectangles from client size, splitter edges and bar height by plain
 * arithmetic, touching no window.
 */
#include "lobby/logon/PlaceFormLayout.h"

#include <algorithm>

namespace {
// A collapsed or tiny pane gives its controls no room rather than a negative size.
RECT Sized(int x, int y, int cx, int cy) {
    return RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
}
} // namespace

tagPlaceLayout ComputePlaceLayout(int cx, int cy, int left, int right, int barHeight) {
    const int h = barHeight;
    tagPlaceLayout layout{};
    // For cx 1000, cy 700, left 250, right 257 and bar 60 the tree is (0, 85, 250, 700) and the
    // web page (258, 23, 999, 700).
    layout.rcTree = Sized(0, h + PLACE_SEARCH_HEIGHT, left, cy - h - PLACE_SEARCH_HEIGHT);
    layout.rcWeb = Sized(right + 1, PLACE_WEB_BAR_HEIGHT, cx - right - 2, cy - PLACE_WEB_BAR_HEIGHT);
    layout.rcWebBar = Sized(right, 0, cx - right, PLACE_WEB_BAR_HEIGHT);
    layout.rcSearch = Sized(35, h + 8, left - 140, 12);
    layout.rcLastServer = Sized(left - 65, h + 3, 59, 19);
    layout.rcNavigation = Sized(0, 0, left, h);
    return layout;
}

int PlaceSplitterLeft(int cx, BOOL collapsed) {
    return collapsed ? 0 : cx / 4;
}
