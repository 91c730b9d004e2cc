#pragma once
// The level ladders built into both programs, for games without a ranking component or a level rule
// of their own: the game kind picks one of sixteen ladders, and the ladder turns a score into a
// title and a level. One table serves the room's titles and the frame's levels; where the two
// programs read it differently is said once, in `LadderReader`.

#include <string>

enum class LadderReader {
    // The room: kinds 49 and 50 have ladders of their own (those of kinds 17 and 15), and the top
    // title of the business ladder (kind 12, 60000 and more) is "商界传奇".
    Lobby,
    // The frame: every kind from 47 up takes the default ladder, and the business ladder's top title
    // is "Granvel".
    Frame,
};

struct tagLadderStep {
    std::string strTitle; // GBK, at most 30 bytes
    // The rung: counted from the lowest title, except on the three descending ladders (kinds 2 to
    // 4, 6 and 7), whose top title is rung 0.
    int nLevel = 0;
    // The grades ladder of kinds 0 and 1 has titles only.
    bool bHasLevel = true;
};

tagLadderStep ClimbLevelLadder(LadderReader reader, int gameKind, int score);
