#pragma once
// The score-column descriptor a game server sends to describe its users' score buffers; the room
// passes it on unchanged to the game frame.

#include "platform/base/Types.h"

#pragma pack(push, 1)
struct CMD_GR_ScoreColumn {
    BYTE cbSize;      // bytes of the column's value in the score buffer
    BYTE cbType;      // SCORE_COLUMN_*; other values are the game's own
    BYTE cbValueKind; // 0: a signed 32-bit integer, the only kind the lobby reads
    char szCaption[16];
};
#pragma pack(pop)
static_assert(sizeof(CMD_GR_ScoreColumn) == 19);

constexpr BYTE SCORE_COLUMN_SCORE = 0;
constexpr BYTE SCORE_COLUMN_WIN = 1;
constexpr BYTE SCORE_COLUMN_LOSE = 2;
constexpr BYTE SCORE_COLUMN_DRAW = 3;
constexpr BYTE SCORE_COLUMN_FLEE = 4;
constexpr BYTE SCORE_COLUMN_TOTAL = 5;
constexpr BYTE SCORE_COLUMN_SCORE2 = 17;

// The score buffer of a user.
constexpr int SCORE_BUFFER_SIZE = 64;
