#pragma once
// Noughts and crosses on a 3 x 3 board for two chairs: chair 0 plays first.

#include <array>
#include <optional>

class CTictacBoard {
public:
    static constexpr int kEmpty = -1;

    // False when the cell is taken, out of the board, not this chair's turn, or the game is over.
    bool Place(int chair, int cell);
    // The winning chair, kEmpty while nobody has won.
    int Winner() const;
    // The three cells of the winner's row, column or diagonal.
    std::optional<std::array<int, 3>> WinningLine() const;
    bool IsFull() const;
    // A move for the chair: a winning cell, else one that blocks the other's win, else the first
    // free cell of centre, corners, edges; -1 on a full board.
    int ChooseMove(int chair) const;
    int Turn() const { return m_Turn; }
    int Cell(int cell) const { return m_Cells[static_cast<std::size_t>(cell)]; }
    void Reset();

private:
    std::array<int, 9> m_Cells{kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    int m_Turn = 0;
};
