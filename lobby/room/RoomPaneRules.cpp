/*
 * Works out the right pane's width and its splitters' ranges from the values passed in, keeping no
 * state.
 */
#include "lobby/room/RoomPaneRules.h"

#include <algorithm>

int RightPaneWidth(int cx, int paneSplitterWidth) {
    int width = cx >= 1024 ? 421 : 335;
    if (width == paneSplitterWidth + ROOM_VERTICAL_SPLITTER_WIDTH) {
        ++width;
    }
    return std::min(width, cx);
}

tagSplitRange ListsSplitterRange(int cy) {
    // At a height of 600 this is 150 to 398. The lowest lists' splitter ends at 400, an open strip
    // at 448, and the talk splitter's centre is then 450, its own upper limit.
    return {cy / 4, cy * 3 / 4 - ROOM_PROP_STRIP_HEIGHT - ROOM_PANE_SPLITTER_HEIGHT};
}

tagSplitRange TalkSplitterRange(int cy, int listsSplitterBottom) {
    return {std::max(cy / 4, listsSplitterBottom + ROOM_PANE_SPLITTER_HEIGHT / 2), cy * 3 / 4};
}
