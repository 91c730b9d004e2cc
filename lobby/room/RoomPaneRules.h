#pragma once
// The sizes of the room's right pane: its width by the room's width, and where its two horizontal
// splitters may be dragged. The lists' splitter stands below the user lists, the talk splitter above
// the talk bar; the prop strip lies between them. Positions are splitter centre lines in room
// coordinates, as the splitters' drag limits take them.

constexpr int ROOM_VERTICAL_SPLITTER_WIDTH = 7;
constexpr int ROOM_PANE_SPLITTER_HEIGHT = 4;
constexpr int ROOM_PROP_STRIP_HEIGHT = 48;

struct tagSplitRange {
    int nLower = 0;
    int nUpper = 0;
};

// 421 in a room at least 1024 wide, else 335; one more when that is 7 more than the horizontal
// splitters' present width; never more than the room.
int RightPaneWidth(int cx, int paneSplitterWidth);
// The lists' splitter: a quarter to three quarters of the height, less the open prop strip and a
// splitter, so that the talk splitter below it always keeps its own range.
tagSplitRange ListsSplitterRange(int cy);
// The talk splitter: a quarter to three quarters of the height, never above the lists' splitter's
// bottom edge.
tagSplitRange TalkSplitterRange(int cy, int listsSplitterBottom);
