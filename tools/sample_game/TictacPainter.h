#pragma once
// How the sample game draws its board: a square of 3 x 3 cells centred above a status strip,
// crosses for chair 0 and noughts for chair 1, the winner's line drawn through, and in the strip
// the mark of the chair to move (or of the winner; both marks for a draw) beside its text.

#include "platform/base/Types.h"
#include "tools/sample_game/TictacBoard.h"

#include <string>

struct TictacLayout {
    RECT board{};  // the square of the nine cells
    int cell = 0;  // the side of one cell
    RECT status{}; // the strip below the board
};

// The colours, which the tests look for.
constexpr COLORREF kTictacBackground = RGB(245, 236, 208);
constexpr COLORREF kTictacGrid = RGB(90, 60, 30);
constexpr COLORREF kTictacCross = RGB(200, 30, 30);
constexpr COLORREF kTictacNought = RGB(30, 70, 200);
constexpr COLORREF kTictacWinLine = RGB(40, 160, 60);
constexpr COLORREF kTictacText = RGB(0, 0, 0);

TictacLayout LayoutTictac(const RECT& client);
// The cell under a point of the client area, -1 outside the board.
int TictacCellAt(const TictacLayout& layout, int x, int y);
// The strip's text: the result once the game is over, otherwise whose move it is; `myChair` is the
// local player's chair at a table, -1 when both players sit at this window.
std::string TictacStatusText(const CTictacBoard& board, int myChair, bool waiting);
void PaintTictac(HDC dc, const RECT& client, const CTictacBoard& board, const std::string& status);
