/*
 * Runs a single popup colour palette whose state sits in g_Palette. Open creates the window and
 * captures the mouse; moves then take the current colour from a swatch, a grid cell or the screen
 * pixel under the pointer. A release or the loss of activation posts that colour to the owner as
 * WM_LBUTTONUP, but the palette stays until Close is called, which must happen before the next
 * Open can succeed. Painting and hit testing use the same geometry functions, so they stay in
 * step.
 */
#include "lobby/core/widgets/ColorPalette.h"

#include "lobby/core/widgets/SolidPaint.h"
#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <cstring>

namespace {

constexpr char kClassName[] = "ColorPalette";
constexpr int kCell = 10; // a cell of 9 pixels and its grid line
constexpr int kGridWidth = kCell * COLOR_PALETTE_COLUMNS;
constexpr int kGridBottom = COLOR_PALETTE_GRID_TOP + kCell * COLOR_PALETTE_ROWS;
constexpr RECT kPreview{5, 215, 40, 233};
constexpr RECT kMoreButton{167, 216, 183, 232};

constexpr COLORREF kRecommended[COLOR_PALETTE_RECOMMENDED] = {
    RGB(0, 0, 0), RGB(231, 0, 0), RGB(229, 81, 0), RGB(0, 86, 229), RGB(29, 122, 0), RGB(155, 0, 199)};

// One palette at a time.
struct PaletteState {
    HWND window = nullptr;
    HWND owner = nullptr;
    HWND more = nullptr;
    HFONT font = nullptr;
    COLORREF current = 0;
    // The colour last set by WM_PALETTE_COLOR, restored when the pointer is over the grey area and
    // on no swatch.
    COLORREF initial = 0;
    // Screen position of the last press on the palette; (-1, -1) before the first, so an ordinary
    // move then already counts as a drag.
    POINT press{-1, -1};
    bool moved = false;
    // The press that opened the palette came from the owner button: its release keeps it open.
    bool openingPress = false;
    // Swatch and grid cell under the pointer, -1 for none; both follow hovering, not clicks.
    int selected = -1;
    int hovered = -1;
};
PaletteState g_Palette;

std::string ColourText(COLORREF colour) {
    // COLORREF keeps red in its low byte, so the parts are taken out singly to read red, green,
    // blue: RGB(229, 81, 0) gives #E55100.
    return platform::FormatString("#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

RECT CellRect(int index) {
    const int x = kCell * (index % COLOR_PALETTE_COLUMNS);
    const int y = COLOR_PALETTE_GRID_TOP + kCell * (index / COLOR_PALETTE_COLUMNS);
    // One pixel short on the right and bottom, which leaves the black fill of PaintPalette showing
    // as the grid line.
    return RECT{x, y, x + kCell - 1, y + kCell - 1};
}

void PaintPreview(HDC dc) {
    FillSolid(dc, kPreview, g_Palette.current);
    const RECT text{80, 217, 160, 233};
    FillSolid(dc, text, RGB(192, 192, 192));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, g_Palette.font);
    const std::string hex = ColourText(g_Palette.current);
    TextOut(dc, 80, 217, hex.c_str(), static_cast<int>(hex.size()));
    SelectObject(dc, old);
}

void PaintPalette(HDC dc) {
    HBRUSH grey = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    const RECT top{0, 0, COLOR_PALETTE_WIDTH, COLOR_PALETTE_GRID_TOP};
    const RECT bottom{0, kGridBottom, COLOR_PALETTE_WIDTH, COLOR_PALETTE_HEIGHT};
    FillRect(dc, &top, grey);
    FillRect(dc, &bottom, grey);
    // The grid's black lines, one after each cell.
    FillSolid(dc, RECT{0, COLOR_PALETTE_GRID_TOP, kGridWidth, kGridBottom}, RGB(0, 0, 0));
    for (int index = 0; index < COLOR_PALETTE_COLUMNS * COLOR_PALETTE_ROWS; ++index) {
        FillSolid(dc, CellRect(index), color_palette::CellColour(index));
    }
    FillSolid(dc, RECT{kPreview.left - 1, kPreview.top - 1, kPreview.right + 1, kPreview.bottom + 1},
              RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, g_Palette.font);
    TextOut(dc, 3, 3, "推荐颜色：", static_cast<int>(std::strlen("推荐颜色：")));
    TextOut(dc, 3, 75, "更多颜色：", static_cast<int>(std::strlen("更多颜色：")));
    SelectObject(dc, old);
    for (int slot = 0; slot < COLOR_PALETTE_RECOMMENDED; ++slot) {
        const RECT rect = color_palette::RecommendedRect(slot);
        FillSolid(dc, rect, kRecommended[slot]);
        if (slot == g_Palette.selected) {
            // Two pixels outside the swatch. RepaintSlot invalidates with the same margin, so the
            // two must change together or old frames stay behind.
            const RECT focus{rect.left - 2, rect.top - 2, rect.right + 2, rect.bottom + 2};
            DrawFocusRect(dc, &focus);
        }
    }
    if (g_Palette.hovered >= 0) {
        const RECT focus = color_palette::CellFocusRect(g_Palette.hovered);
        DrawFocusRect(dc, &focus);
    }
    PaintPreview(dc);
}

// The more-colours button: light grey in a white and dark frame, three small squares.
void PaintMoreButton(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0 && (item.itemState & ODS_FOCUS) != 0;
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    DrawEdge(dc, &rect, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const int shift = pressed ? 1 : 0;
    const COLORREF squares[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0)};
    for (int i = 0; i < 3; ++i) {
        // Offsets 3, 5 and 7 with sides of 5 make the squares overlap, the later ones on top; a
        // pressed button shifts them by one pixel.
        const int at = 3 + 2 * i + shift;
        FillSolid(dc, RECT{rect.left + at, rect.top + at, rect.left + at + 5, rect.top + at + 5}, squares[i]);
    }
}

void Repaint(const RECT& rect) {
    // This only marks the area; PaintPalette reads g_Palette later, at WM_PAINT, so callers may
    // update the state after asking. FALSE skips the erase, which would flash the white class
    // background first.
    InvalidateRect(g_Palette.window, &rect, FALSE);
}

void RepaintSlot(int slot) {
    if (slot >= 0) {
        const RECT rect = color_palette::RecommendedRect(slot);
        Repaint(RECT{rect.left - 2, rect.top - 2, rect.right + 2, rect.bottom + 2});
    }
}

void RepaintCell(int index) {
    if (index >= 0) {
        Repaint(color_palette::CellFocusRect(index));
    }
}

void RepaintPreview() {
    Repaint(RECT{0, kGridBottom, COLOR_PALETTE_WIDTH, COLOR_PALETTE_HEIGHT});
}

// The colour of the screen pixel at a screen point, read from the window under it; false when it
// cannot be read.
bool ScreenPixel(POINT screen, COLORREF* colour) {
    HWND under = WindowFromPoint(screen);
    if (under == nullptr) {
        return false;
    }
    POINT client = screen;
    ScreenToClient(under, &client);
    HDC dc = GetDC(under);
    if (dc == nullptr) {
        return false;
    }
    // The DC covers only that window's client area, so a point on its title bar or border gives
    // CLR_INVALID and the caller's colour stays as it was.
    const COLORREF pixel = GetPixel(dc, client.x, client.y);
    ReleaseDC(under, dc);
    if (pixel == CLR_INVALID) {
        return false;
    }
    *colour = pixel;
    return true;
}

void TellOwnerCursor(int arrow) {
    // Windows sends no WM_SETCURSOR while the mouse is captured, so the owner is told by hand.
    // lParam carries 1 over the grey parts except the button and 0 elsewhere, in place of the
    // usual hit-test code.
    SendMessage(g_Palette.owner, WM_SETCURSOR, reinterpret_cast<WPARAM>(g_Palette.owner), arrow);
}

void OnMouseMove(POINT client) {
    POINT screen = client;
    ClientToScreen(g_Palette.window, &screen);
    if (screen.x != g_Palette.press.x || screen.y != g_Palette.press.y) {
        g_Palette.moved = true;
    }
    RECT window{};
    GetWindowRect(g_Palette.window, &window);
    if (!PtInRect(&window, screen)) {
        // The eyedropper: the pixel under the pointer, kept as it was when it cannot be read.
        ScreenPixel(screen, &g_Palette.current);
        RepaintPreview();
        TellOwnerCursor(0);
        return;
    }
    const int slot = color_palette::RecommendedAt(client);
    if (slot != g_Palette.selected) {
        RepaintSlot(g_Palette.selected);
        RepaintSlot(slot);
        if (slot >= 0) {
            g_Palette.current = kRecommended[slot];
        }
        g_Palette.selected = slot;
        RepaintPreview();
    }
    int index = -1;
    int arrow = 0;
    if (client.y >= COLOR_PALETTE_GRID_TOP && client.y < kGridBottom) {
        index = color_palette::CellAt(client);
    } else {
        if (PtInRect(&kMoreButton, client)) {
            // The button gets its own click.
            ReleaseCapture();
        } else {
            arrow = 1;
        }
        // With no swatch under the pointer the colour falls back to the initial one. This reads
        // selected after the update above, so the order matters.
        if (g_Palette.selected < 0) {
            g_Palette.current = g_Palette.initial;
            RepaintPreview();
        }
    }
    if (index != g_Palette.hovered) {
        RepaintCell(g_Palette.hovered);
        if (index >= 0) {
            g_Palette.current = color_palette::CellColour(index);
            RepaintCell(index);
        }
        RepaintPreview();
        g_Palette.hovered = index;
    }
    TellOwnerCursor(arrow);
}

void OnButtonDown() {
    GetCursorPos(&g_Palette.press);
    g_Palette.moved = false;
    // OnMouseMove gives up the capture over the more-colours button, so a press on the palette
    // takes it back; without it the eyedropper would get no moves outside the window.
    if (GetCapture() != g_Palette.window) {
        SetCapture(g_Palette.window);
    }
    RepaintPreview();
}

// A release, or the palette losing activation: a drag or a click in place applies the colour.
void OnRelease() {
    POINT at{};
    GetCursorPos(&at);
    // The release of the opening press does not count as a click, but a drag from the owner button
    // onto the palette still applies, through moved.
    const bool clicked = !g_Palette.openingPress && at.x == g_Palette.press.x && at.y == g_Palette.press.y;
    g_Palette.openingPress = false;
    if (g_Palette.moved || clicked) {
        // wParam holds the colour where a real WM_LBUTTONUP has key flags.
        PostMessage(g_Palette.owner, WM_LBUTTONUP, g_Palette.current, 0);
    }
}

LRESULT CALLBACK PaletteProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Before its creation returned and once its closing began, the window is nobody's palette.
    if (hwnd != g_Palette.window) {
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(hwnd, &paint);
        if (dc != nullptr) {
            PaintPalette(dc);
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        OnButtonDown();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        OnRelease();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            OnRelease();
        }
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == COLOR_PALETTE_MORE_ID) {
            PostMessage(g_Palette.owner, WM_PALETTE_MORE, 0, 0);
        }
        return 0;
    case WM_DRAWITEM:
        if (lParam != 0) {
            PaintMoreButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        }
        return TRUE;
    case WM_PALETTE_COLOR:
        g_Palette.current = g_Palette.initial = static_cast<COLORREF>(wParam);
        RepaintPreview();
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

namespace color_palette {

COLORREF RecommendedColour(int slot) {
    return slot >= 0 && slot < COLOR_PALETTE_RECOMMENDED ? kRecommended[slot] : CLR_INVALID;
}

RECT RecommendedRect(int slot) {
    // Three swatches to a row: slot 4 is column 1, row 1, so x is 75, y is 50 and the rectangle is
    // 75, 50, 113, 70.
    const int x = 10 + 65 * (slot % 3);
    const int y = 20 + 30 * (slot / 3);
    return RECT{x, y, x + 38, y + 20};
}

int RecommendedAt(POINT point) {
    for (int slot = 0; slot < COLOR_PALETTE_RECOMMENDED; ++slot) {
        const RECT rect = RecommendedRect(slot);
        if (PtInRect(&rect, point)) {
            return slot;
        }
    }
    return -1;
}

COLORREF CellColour(int index) {
    if (index < 0 || index >= COLOR_PALETTE_COLUMNS * COLOR_PALETTE_ROWS) {
        return CLR_INVALID;
    }
    const int column = index % COLOR_PALETTE_COLUMNS;
    const int row = index / COLOR_PALETTE_COLUMNS;
    if (column == 0) {
        // The greys fall by 23 a row, from 255 down to 48 in row 9; row 10 is set to 23, where the
        // formula would give 25, and later rows are black.
        const int grey = row < 10 ? 255 - 23 * row : row == 10 ? 23 : 0;
        return RGB(grey, grey, grey);
    }
    // Down a column blue rises; each column raises green, every sixth red; the second band of
    // rows goes on with red where the first stopped.
    const int web = column - 1;
    // For column 8, row 7, web is 7 and band is 1, so blue is 51, green 51 and red 51 * (1 + 3) =
    // 204. Red stays within 255 as long as web is below 18 and band below 2.
    const int band = row / 6;
    const int blue = 51 * (row % 6);
    const int green = 51 * (web % 6);
    const int red = 51 * (web / 6 + 3 * band);
    return RGB(red, green, blue);
}

int CellAt(POINT point) {
    if (point.x < 0 || point.x >= kGridWidth || point.y < COLOR_PALETTE_GRID_TOP || point.y >= kGridBottom) {
        return -1;
    }
    const int x = point.x;
    const int y = point.y - COLOR_PALETTE_GRID_TOP;
    // The last pixel of each step of 10 is the grid line. A point 25 across and 13 below the
    // grid's top is column 2, row 1; one 29 across is on a line and gives -1.
    if (x % kCell == kCell - 1 || y % kCell == kCell - 1) {
        return -1;
    }
    return x / kCell + (y / kCell) * COLOR_PALETTE_COLUMNS;
}

RECT CellFocusRect(int index) {
    const int x = kCell * (index % COLOR_PALETTE_COLUMNS);
    const int y = COLOR_PALETTE_GRID_TOP + kCell * (index / COLOR_PALETTE_COLUMNS);
    return RECT{x, y, x + kCell, y + kCell};
}

POINT PlaceUnder(const RECT& button, int screenWidth, int screenHeight) {
    POINT at{button.left, button.bottom - 1};
    if (at.x > screenWidth - COLOR_PALETTE_WIDTH) {
        at.x = screenWidth - COLOR_PALETTE_WIDTH;
    }
    if (at.x < 0) {
        at.x = 0;
    }
    if (at.y + COLOR_PALETTE_HEIGHT > screenHeight) {
        at.y = button.top + 1 - COLOR_PALETTE_HEIGHT;
    }
    // After the flip the lower edge is at button.top + 1, so this holds only when the button
    // itself starts at or below the screen's bottom.
    if (at.y + COLOR_PALETTE_HEIGHT > screenHeight) {
        at.y = screenHeight - COLOR_PALETTE_HEIGHT;
    }
    if (at.y < 0) {
        at.y = 0;
    }
    return at;
}

bool Open(HWND owner, COLORREF colour) {
    if (g_Palette.window != nullptr || owner == nullptr) {
        return false;
    }
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PaletteProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClassName;
    // Registering fails while the class still exists, which is why Close unregisters it each time.
    if (RegisterClass(&wc) == 0) {
        return false;
    }
    RECT button{};
    GetWindowRect(owner, &button);
    const POINT at = PlaceUnder(button, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    g_Palette = PaletteState{};
    g_Palette.owner = owner;
    g_Palette.openingPress = true;
    g_Palette.font =
        CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS,
                   CLIP_DEFAULT_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, "宋体");
    // Messages sent during this call find g_Palette.window still null and get default handling, so
    // an activation that comes with creation does not reach OnRelease.
    g_Palette.window =
        CreateWindowEx(WS_EX_TOPMOST, kClassName, "Palatte", WS_POPUP | WS_VISIBLE | WS_BORDER, at.x, at.y,
                       COLOR_PALETTE_WIDTH, COLOR_PALETTE_HEIGHT, owner, nullptr, nullptr, nullptr);
    if (g_Palette.window == nullptr) {
        Close();
        return false;
    }
    g_Palette.more = CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_OWNERDRAW,
                                    kMoreButton.left, kMoreButton.top, kMoreButton.right - kMoreButton.left,
                                    kMoreButton.bottom - kMoreButton.top, g_Palette.window,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(COLOR_PALETTE_MORE_ID)),
                                    nullptr, nullptr);
    // Posted once the handle is stored, since PaletteProc would pass it by before; it fills both
    // current and initial.
    PostMessage(g_Palette.window, WM_PALETTE_COLOR, colour, 0);
    ShowWindow(g_Palette.window, SW_SHOW);
    SetCapture(g_Palette.window);
    return true;
}

void Close() {
    // The handles are copied and the state reset first, because DestroyWindow sends messages, and
    // a loss of activation may be among them. With window null PaletteProc leaves them to the
    // default handling, so closing posts no colour to the owner.
    HWND window = g_Palette.window;
    HFONT font = g_Palette.font;
    g_Palette = PaletteState{};
    if (window != nullptr) {
        if (GetCapture() == window) {
            ReleaseCapture();
        }
        DestroyWindow(window);
    }
    // The font goes after the window that draws with it, and the class last, as a class with a
    // live window cannot be unregistered.
    if (font != nullptr) {
        DeleteObject(font);
    }
    UnregisterClass(kClassName, nullptr);
}

HWND Window() {
    return g_Palette.window;
}

} // namespace color_palette
