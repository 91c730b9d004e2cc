#pragma once
// The pop-up palette of the colour button (window class "ColorPalette"): six recommended colours, a
// grey column and the 216 web-safe colours on a grid, a preview of the colour under the pointer and
// a button for the system colour dialog. It holds the mouse capture while open, so that a drag from
// the colour button anywhere on the screen picks the colour of the pixel under the pointer (the
// eyedropper). One palette is open at a time; what it tells its owner button:
//   WM_LBUTTONUP  wParam the chosen colour (the owner closes the palette and applies it)
//   WM_SETCURSOR  lParam 0: show the eyedropper, 1: the arrow
//   WM_USER + 2   the more-colours button was pressed

#include "platform/gdi/GdiTypes.h"
#include "platform/user/Messages.h"

constexpr int COLOR_PALETTE_WIDTH = 191;
constexpr int COLOR_PALETTE_HEIGHT = 240;
constexpr int COLOR_PALETTE_RECOMMENDED = 6;
constexpr int COLOR_PALETTE_COLUMNS = 19; // the grey column, then 18 web-safe columns
constexpr int COLOR_PALETTE_ROWS = 12;
constexpr int COLOR_PALETTE_GRID_TOP = 90;
constexpr int COLOR_PALETTE_MORE_ID = 100;
// Owner to palette: the colour it opens with (current and initial).
constexpr UINT WM_PALETTE_COLOR = WM_USER + 1;
// Palette to owner: the more-colours button.
constexpr UINT WM_PALETTE_MORE = WM_USER + 2;

namespace color_palette {

// The colour of recommended slot i (0-5).
COLORREF RecommendedColour(int slot);
// The slot's rectangle in the palette.
RECT RecommendedRect(int slot);
// The slot under a palette point, or -1.
int RecommendedAt(POINT point);
// The colour of grid cell `index` (column index % 19, row index / 19; column 0 is the grey column).
COLORREF CellColour(int index);
// The cell under a palette point, or -1 outside the grid and on its lines; it matches the cells as
// they are drawn, 9 x 9 with a line after each.
int CellAt(POINT point);
// The focus rectangle around a hovered cell.
RECT CellFocusRect(int index);
// Where the palette opens for a button's screen rectangle: under the button, or above it when it
// would leave the screen at the bottom; always wholly on a screen of that size.
POINT PlaceUnder(const RECT& button, int screenWidth, int screenHeight);

// Opens the palette for the owner button with its colour; false when it is open already or its
// window cannot be made. The owner gets the capture's input through the messages above.
bool Open(HWND owner, COLORREF colour);
void Close();
HWND Window();

} // namespace color_palette
