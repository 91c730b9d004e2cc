/*
 * Turns a board into pixels and a point into a cell. LayoutTictac derives all positions from the
 * client rectangle, and both PaintTictac and TictacCellAt work from such a layout, so clicks match
 * the picture only if both use the same rectangle. PaintTictac works from back to front:
 * background, grid, marks, winning line, then the status strip. The helpers create their pens,
 * brushes and fonts for each call and delete them again, so nothing is kept between paints.
 */
#include "tools/sample_game/TictacPainter.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace {

constexpr int kStatusHeight = 28;
constexpr int kMargin = 8;

// Cells are numbered row by row: cell 5 is column 5 % 3 = 2 and row 5 / 3 = 1.
RECT CellRect(const TictacLayout& layout, int cell) {
    const int left = layout.board.left + (cell % 3) * layout.cell;
    const int top = layout.board.top + (cell / 3) * layout.cell;
    return {left, top, left + layout.cell, top + layout.cell};
}

POINT Centre(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void Line(HDC dc, POINT from, POINT to) {
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

// A cross or a nought inside `rect`, `inset` pixels from its sides.
void DrawMark(HDC dc, const RECT& rect, int chair, int inset, int width) {
    HPEN pen = CreatePen(PS_SOLID, width, chair == 0 ? kTictacCross : kTictacNought);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The hollow brush keeps Ellipse from filling the nought's inside.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const RECT inner{rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
    if (chair == 0) {
        Line(dc, {inner.left, inner.top}, {inner.right, inner.bottom});
        Line(dc, {inner.right, inner.top}, {inner.left, inner.bottom});
    } else {
        Ellipse(dc, inner.left, inner.top, inner.right, inner.bottom);
    }
    // The old objects go back first, because a pen still selected into a device must not be
    // deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawGrid(HDC dc, const TictacLayout& layout) {
    HPEN pen = CreatePen(PS_SOLID, 3, kTictacGrid);
    HGDIOBJ old = SelectObject(dc, pen);
    // Only the two inner lines each way are drawn here; the outer border comes from FrameRect
    // below.
    for (int i = 1; i < 3; ++i) {
        const int x = layout.board.left + i * layout.cell;
        const int y = layout.board.top + i * layout.cell;
        Line(dc, {x, layout.board.top}, {x, layout.board.bottom});
        Line(dc, {layout.board.left, y}, {layout.board.right, y});
    }
    SelectObject(dc, old);
    DeleteObject(pen);
    HBRUSH frame = CreateSolidBrush(kTictacGrid);
    FrameRect(dc, &layout.board, frame);
    DeleteObject(frame);
}

void DrawStatus(HDC dc, const TictacLayout& layout, const CTictacBoard& board, const std::string& text) {
    // The marks of the strip: the winner's, both for a draw, else the chair to move.
    const int side = kStatusHeight - 8;
    RECT mark{layout.status.left + kMargin, layout.status.top + 4, layout.status.left + kMargin + side,
              layout.status.top + 4 + side};
    const int winner = board.Winner();
    // A full board can also be a won one, so the winner is tested too.
    const bool draw = winner == CTictacBoard::kEmpty && board.IsFull();
    for (int chair = 0; chair < 2; ++chair) {
        const bool shown = draw || (winner != CTictacBoard::kEmpty ? winner == chair : board.Turn() == chair);
        if (shown) {
            DrawMark(dc, mark, chair, 2, 3);
            // Moves on by 24 pixels for each mark shown, so the text starts after one mark or
            // after two. In a strip starting at 0 it begins at 36, or at 60 for a draw.
            mark.left += side + 4;
            mark.right += side + 4;
        }
    }
    HFONT font = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTictacText);
    RECT area{mark.left + 4, layout.status.top, layout.status.right - kMargin, layout.status.bottom};
    DrawText(dc, text.c_str(), -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(font);
}

} // namespace

TictacLayout LayoutTictac(const RECT& client) {
    TictacLayout layout;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    layout.status = {client.left, client.bottom - kStatusHeight, client.right, client.bottom};
    // For a 360 x 260 client: min(360, 232) - 16 = 216, so a cell is 72 and the board starts at
    // (72, 8). A client too small for the margins gives 0, not a negative size.
    const int side = std::max(0, std::min(width, height - kStatusHeight) - 2 * kMargin);
    layout.cell = side / 3;
    // Taken from the rounded cell size, so the board is exactly three cells wide and the remainder
    // goes to the margins.
    const int boardSide = layout.cell * 3;
    const int left = client.left + (width - boardSide) / 2;
    const int top = client.top + (height - kStatusHeight - boardSide) / 2;
    layout.board = {left, top, left + boardSide, top + boardSide};
    return layout;
}

int TictacCellAt(const TictacLayout& layout, int x, int y) {
    // The right and bottom edges are outside, otherwise a point there would give a column or row
    // of 3. The test for a zero cell also guards the divisions below.
    if (layout.cell <= 0 || x < layout.board.left || y < layout.board.top || x >= layout.board.right ||
        y >= layout.board.bottom) {
        return -1;
    }
    // With the board at (72, 8) and cells of 72, the point (220, 100) gives row 92 / 72 = 1 and
    // column 148 / 72 = 2, so cell 5.
    return (y - layout.board.top) / layout.cell * 3 + (x - layout.board.left) / layout.cell;
}

// The order of the tests matters: a win comes before a full board, as the last move can bring
// both, and a finished game comes before waiting. A negative `myChair` belongs to neither side and
// gets texts that name the crosses or noughts instead of "you".
std::string TictacStatusText(const CTictacBoard& board, int myChair, bool waiting) {
    const int winner = board.Winner();
    if (winner != CTictacBoard::kEmpty) {
        if (myChair >= 0) {
            return winner == myChair ? "你赢了" : "你输了";
        }
        return winner == 0 ? "叉方胜" : "圈方胜";
    }
    if (board.IsFull()) {
        return "和棋";
    }
    if (waiting) {
        return "等待开局";
    }
    if (myChair >= 0) {
        return board.Turn() == myChair ? "轮到你走" : "等待对方走棋";
    }
    return board.Turn() == 0 ? "轮到叉方走" : "轮到圈方走";
}

void PaintTictac(HDC dc, const RECT& client, const CTictacBoard& board, const std::string& status) {
    const TictacLayout layout = LayoutTictac(client);
    FillColour(dc, client, kTictacBackground);
    // With no room for a board only the status strip is drawn.
    if (layout.cell > 0) {
        DrawGrid(dc, layout);
        // Both scale with the cell but keep a minimum of 2: a cell of 72 gives an inset of 14 and
        // a pen of 6.
        const int inset = std::max(2, layout.cell / 5);
        const int width = std::max(2, layout.cell / 12);
        for (int cell = 0; cell < 9; ++cell) {
            if (board.Cell(cell) != CTictacBoard::kEmpty) {
                DrawMark(dc, CellRect(layout, cell), board.Cell(cell), inset, width);
            }
        }
        if (const auto line = board.WinningLine()) {
            HPEN pen = CreatePen(PS_SOLID, std::max(3, layout.cell / 10), kTictacWinLine);
            HGDIOBJ old = SelectObject(dc, pen);
            // WinningLine lists its cells in order along the line, so the first and third are its
            // ends. Drawn after the marks, the stroke lies on top of them.
            Line(dc, Centre(CellRect(layout, (*line)[0])), Centre(CellRect(layout, (*line)[2])));
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }
    DrawStatus(dc, layout, board, status);
}
