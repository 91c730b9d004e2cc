#pragma once
// The geometry of the table view's grid: how many columns fit, the rows, the margin that centres
// the grid, the scroll position kept inside the grid, and which table and point of it lie under a
// client point. The window (TableFrameView.h) keeps one and asks it everything about places.

#include "lobby/room/TableView.h"

class CTableGrid {
public:
    void SetTables(WORD count, int tableWidth, int tableHeight);
    // Lays the grid out for a client area and clamps the scroll position.
    void Layout(int clientWidth, int clientHeight);
    // The position clamped to 0 .. total height - visible rows x table height (0 when negative).
    int Clamp(int position) const;
    int MaxScroll() const;
    // Sets the clamped position; TRUE when it changed.
    BOOL ScrollTo(int position);

    // The table under a client point, 0xFFFF for none; `inTable` the point in that table's picture.
    WORD TableAt(int x, int y, POINT* inTable = nullptr) const;
    // The client rectangle of a table's cell (of any cell number, also past the last table).
    RECT CellRect(int cell) const;
    // The first row to paint and the row after the last one.
    int FirstPaintRow() const;
    int EndPaintRow() const { return FirstPaintRow() + m_nVisibleRows + 3; }

    WORD TableCount() const { return m_wTableCount; }
    int TableWidth() const { return m_nTableWidth; }
    int TableHeight() const { return m_nTableHeight; }
    int Columns() const { return m_nColumns; }
    int Rows() const { return m_nRows; }
    int VisibleRows() const { return m_nVisibleRows; }
    int Margin() const { return m_nMargin; }
    int ScrollPos() const { return m_nScrollPos; }
    int TotalHeight() const { return m_nTotalHeight; }
    int PageHeight() const { return m_nVisibleRows * m_nTableHeight; }

private:
    WORD m_wTableCount = 0;
    int m_nTableWidth = 0;
    int m_nTableHeight = 0;
    int m_nScrollPos = 0;
    int m_nTotalHeight = 0;
    int m_nMargin = 0;
    int m_nColumns = 1;
    int m_nRows = 0;
    int m_nVisibleRows = 0;
};
