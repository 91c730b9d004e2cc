/*
 * Turns a client size and a table size into columns, rows, a centring margin and a scroll range,
 * and maps client points to table numbers and cells back to rectangles. Tables are numbered row by
 * row from the top left. SetTables only stores its values, so Layout has to run after it before
 * the derived numbers, the scroll limits and the hit tests fit.
 */
#include "lobby/room/TableGrid.h"

#include <algorithm>

void CTableGrid::SetTables(WORD count, int tableWidth, int tableHeight) {
    m_wTableCount = count;
    m_nTableWidth = tableWidth;
    m_nTableHeight = tableHeight;
}

void CTableGrid::Layout(int clientWidth, int clientHeight) {
    if (m_wTableCount == 0 || m_nTableWidth <= 0 || m_nTableHeight <= 0) {
        m_nColumns = 1;
        m_nRows = m_nVisibleRows = m_nMargin = m_nTotalHeight = m_nScrollPos = 0;
        return;
    }
    // A client smaller than one table counts as one table, which keeps one visible row and a
    // margin of at least 0.
    const int width = std::max(clientWidth, m_nTableWidth);
    const int height = std::max(clientHeight, m_nTableHeight);
    m_nColumns = std::max(1, width / m_nTableWidth);
    m_nVisibleRows = height / m_nTableHeight;
    // Rounds up: 10 tables in 4 columns give (10 + 3) / 4 = 3 rows, the last with two tables.
    m_nRows = (m_wTableCount + m_nColumns - 1) / m_nColumns;
    m_nMargin = (width - m_nColumns * m_nTableWidth) / 2;
    m_nTotalHeight = m_nRows * m_nTableHeight;
    m_nScrollPos = Clamp(m_nScrollPos);
}

int CTableGrid::MaxScroll() const {
    return std::max(0, m_nTotalHeight - PageHeight());
}

int CTableGrid::Clamp(int position) const {
    return std::clamp(position, 0, MaxScroll());
}

BOOL CTableGrid::ScrollTo(int position) {
    const int clamped = Clamp(position);
    if (clamped == m_nScrollPos) {
        return FALSE;
    }
    m_nScrollPos = clamped;
    return TRUE;
}

WORD CTableGrid::TableAt(int x, int y, POINT* inTable) const {
    if (m_nTableWidth <= 0 || m_nTableHeight <= 0) {
        return TABLE_NO_TABLE;
    }
    const int dx = x - m_nMargin;
    const int dy = y + m_nScrollPos;
    if (dx < 0 || dy < 0) {
        return TABLE_NO_TABLE;
    }
    const int column = dx / m_nTableWidth;
    // Without this test a point in the right margin would count as a table of the next row.
    if (column >= m_nColumns) {
        return TABLE_NO_TABLE;
    }
    const long table = static_cast<long>(dy / m_nTableHeight) * m_nColumns + column;
    if (table >= m_wTableCount) {
        return TABLE_NO_TABLE;
    }
    if (inTable != nullptr) {
        *inTable = POINT{dx % m_nTableWidth, dy % m_nTableHeight};
    }
    return static_cast<WORD>(table);
}

RECT CTableGrid::CellRect(int cell) const {
    const int row = cell / m_nColumns, column = cell % m_nColumns;
    const int left = m_nMargin + column * m_nTableWidth;
    const int top = row * m_nTableHeight - m_nScrollPos;
    return RECT{left, top, left + m_nTableWidth, top + m_nTableHeight};
}

int CTableGrid::FirstPaintRow() const {
    return m_nTableHeight > 0 ? std::max(m_nScrollPos / m_nTableHeight - 1, 0) : 0;
}
