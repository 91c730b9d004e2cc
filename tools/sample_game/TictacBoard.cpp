#include "tools/sample_game/TictacBoard.h"

bool CTictacBoard::Place(int chair, int cell) {
    if (cell < 0 || cell >= 9 || chair != m_Turn || Cell(cell) != kEmpty || Winner() != kEmpty) {
        return false;
    }
    m_Cells[static_cast<std::size_t>(cell)] = chair;
    m_Turn = 1 - m_Turn;
    return true;
}

int CTictacBoard::Winner() const {
    static constexpr int kLines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                         {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    for (const auto& line : kLines) {
        int first = Cell(line[0]);
        if (first != kEmpty && first == Cell(line[1]) && first == Cell(line[2])) {
            return first;
        }
    }
    return kEmpty;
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
