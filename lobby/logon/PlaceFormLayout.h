#pragma once
// Where the lobby view puts its panes for a client size: the tree and the search box on the left
// under the navigation bar, the web page with its navigation bar on the right of the splitter.

#include "platform/base/Types.h"
#include "platform/gdi/GdiTypes.h"

// Rectangles as (left, top, right, bottom) in the view's client coordinates.
struct tagPlaceLayout {
    RECT rcTree;
    RECT rcWeb;
    RECT rcWebBar;
    RECT rcSearch;
    RECT rcLastServer;
    RECT rcNavigation;
};

// `left` and `right` the splitter's edges, `barHeight` the navigation bar's height.
tagPlaceLayout ComputePlaceLayout(int cx, int cy, int left, int right, int barHeight);

// The splitter's left edge after a resize: 0 while the left pane is collapsed, else a quarter of
// the width (every resize puts an expanded splitter back there).
int PlaceSplitterLeft(int cx, BOOL collapsed);

constexpr int PLACE_SPLITTER_WIDTH = 7;
constexpr int PLACE_WEB_BAR_HEIGHT = 23;
constexpr int PLACE_SEARCH_HEIGHT = 25; // the search strip between the navigation bar and the tree
