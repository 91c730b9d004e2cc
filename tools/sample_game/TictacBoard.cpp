/*
 * Keeps the rules of the game. A cell holds the number of the chair that took it, so turn, cell
 * and winner compare directly. The winner is not stored but worked out from the cells on each
 * call, so it cannot disagree with them.
 */
#include "tools/sample_game/TictacBoard.h"

bool CTictacBoard::Place(int chair, int cell) {
    // The range test must come first, because Cell does not check its index.
    if (cell < 0 || cell >= 9 || chair != m_Turn || Cell(cell) != kEmpty || Winner() != kEmpty) {
        return false;
    }
    m_Cells[static_cast<std::size_t>(cell)] = chair;
    m_Turn = 1 - m_Turn;
    return true;
}

namespace {
constexpr int kLines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                              {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
} // namespace

std::optional<std::array<int, 3>> CTictacBoard::WinningLine() const {
    for (const auto& line : kLines) {
        int first = Cell(line[0]);
        // Without the kEmpty test, three free cells would count as a win.
        if (first != kEmpty && first == Cell(line[1]) && first == Cell(line[2])) {
            return std::array<int, 3>{line[0], line[1], line[2]};
        }
    }
    return std::nullopt;
}

int CTictacBoard::Winner() const {
    const auto line = WinningLine();
    return line ? Cell((*line)[0]) : kEmpty;
}

bool CTictacBoard::IsFull() const {
    for (int cell : m_Cells) {
        if (cell == kEmpty) {
            return false;
        }
    }
    return true;
}

void CTictacBoard::Reset() {
    m_Cells.fill(kEmpty);
    m_Turn = 0;
}

int CTictacBoard::ChooseMove(int chair) const {
    // The free cell of a line the given chair holds twice.
    auto completing = [this](int who) {
        for (const auto& line : kLines) {
            int mine = 0;
            int free = -1;
            for (int cell : line) {
                if (Cell(cell) == who) {
                    ++mine;
                } else if (Cell(cell) == kEmpty) {
                    free = cell;
                }
            }
            // With cells 0 and 1 held and 2 free, this returns 2; if the other chair holds 2,
            // `free` stays -1 and the line is passed over.
            if (mine == 2 && free >= 0) {
                return free;
            }
        }
        return -1;
    };
    // The chair's own lines come first, so winning goes before blocking.
    for (int who : {chair, 1 - chair}) {
        if (int cell = completing(who); cell >= 0) {
            return cell;
        }
    }
    for (int cell : {4, 0, 2, 6, 8, 1, 3, 5, 7}) {
        if (Cell(cell) == kEmpty) {
            return cell;
        }
    }
    return -1;
}
