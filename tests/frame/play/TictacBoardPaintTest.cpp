// The sample game's board as it paints in its window on the headless display: the grid, the
// crosses and noughts that clicks place in turn, the line through a win, and in the status strip
// the mark of the chair to move, of the winner, or both for a draw, beside its text.

#include "frame/base/GameModuleInterface.h"
#include "platform/display/Display.h"
#include "platform/display/Snapshot.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Library.h"
#include "platform/sys/Path.h"
#include "platform/user/User.h"
#include "tools/sample_game/TictacPainter.h"

#include <cairo.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 330;
constexpr char kEmpty = '.';

// A snapshot of a window, read back pixel by pixel.
class Snapshot {
public:
    explicit Snapshot(HWND hwnd) {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("zb-tictac-" + std::to_string(::getpid()) + ".png"))
                .string();
        if (platform::display::WriteWindowPng(hwnd, path.c_str())) {
            m_png = cairo_image_surface_create_from_png(path.c_str());
        }
        std::filesystem::remove(path);
    }
    ~Snapshot() {
        if (m_png != nullptr) {
            cairo_surface_destroy(m_png);
        }
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    bool Valid() const { return m_png != nullptr && cairo_surface_status(m_png) == CAIRO_STATUS_SUCCESS; }
    COLORREF At(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(m_png);
        const std::uint32_t pixel =
            reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(m_png))[x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // The number of pixels of `rect` that `match` accepts.
    template <typename Match> int Count(const RECT& rect, Match match) const {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                count += match(At(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
    int CountColour(const RECT& rect, COLORREF colour) const {
        return Count(rect, [colour](COLORREF pixel) { return pixel == colour; });
    }

private:
    cairo_surface_t* m_png = nullptr;
};

RECT CellRect(const TictacLayout& layout, int cell) {
    const int left = layout.board.left + (cell % 3) * layout.cell;
    const int top = layout.board.top + (cell / 3) * layout.cell;
    return {left, top, left + layout.cell, top + layout.cell};
}

RECT Around(POINT point, int radius) {
    return {point.x - radius, point.y - radius, point.x + radius + 1, point.y + radius + 1};
}

POINT Centre(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The module in this process as the frame loads it, offline (no frame): both players click at the
// one window. Its view is the module's one object, so each test starts a new game on it.
class TictacBoardPaint : public ::testing::Test {
protected:
    TictacBoardPaint() {
        platform::display::InstallPresenter();
        const std::string path = platform::ToWindowsPath(ZB_BIN_DIR "/Tictac") + "\\Tictac.dll";
        m_module = LoadLibrary(path.c_str());
        auto create = reinterpret_cast<CreateGameViewFn>(GetProcAddress(m_module, kCreateGameViewName));
        tagGameInfo info{};
        if (create == nullptr || !create(kCreateGameViewVersion, nullptr, &m_view, &info)) {
            ADD_FAILURE() << "the sample game did not load";
            return;
        }
        WNDCLASS host{};
        host.lpfnWndProc = DefWindowProc;
        host.lpszClassName = "ZbTictacHost";
        RegisterClass(&host);
        m_host = CreateWindowEx(0, "ZbTictacHost", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kWidth,
                                kHeight, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(m_view->vtbl->CreateGameWindow(m_view, &m_board, m_host, nullptr));
        m_view->vtbl->OnGameStart(m_view);
        RECT client{};
        GetClientRect(m_board, &client);
        m_layout = LayoutTictac(client);
    }
    ~TictacBoardPaint() override {
        if (m_host != nullptr) {
            DestroyWindow(m_host);
        }
        if (m_module != nullptr) {
            FreeLibrary(m_module);
        }
    }

    void Click(int x, int y) {
        SendMessage(m_board, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessage(m_board, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void ClickCell(int cell) {
        const POINT centre = Centre(CellRect(m_layout, cell));
        Click(centre.x, centre.y);
    }
    void Paint() { UpdateWindow(m_board); }

    HMODULE m_module = nullptr;
    IModuleGameView* m_view = nullptr;
    HWND m_host = nullptr;
    HWND m_board = nullptr;
    TictacLayout m_layout;
};

TEST_F(TictacBoardPaint, AnEmptyBoardShowsTheGridAndTheCrossToMove) {
    ASSERT_NE(m_board, nullptr);
    ASSERT_GT(m_layout.cell, 30);
    Paint();
    Snapshot shot(m_board);
    ASSERT_TRUE(shot.Valid());
    // Two lines each way between the cells, and the frame around them.
    for (int i = 1; i < 3; ++i) {
        const int x = m_layout.board.left + i * m_layout.cell;
        const int y = m_layout.board.top + i * m_layout.cell;
        EXPECT_GT(shot.CountColour(Around({x, m_layout.board.top + m_layout.cell / 2}, 2), kTictacGrid), 0)
            << i;
        EXPECT_GT(shot.CountColour(Around({m_layout.board.left + m_layout.cell / 2, y}, 2), kTictacGrid), 0)
            << i;
    }
    EXPECT_EQ(shot.At(m_layout.board.left, m_layout.board.top + 5), kTictacGrid);
    for (int cell = 0; cell < 9; ++cell) {
        EXPECT_EQ(shot.At(Centre(CellRect(m_layout, cell)).x, Centre(CellRect(m_layout, cell)).y),
                  kTictacBackground)
            << cell;
    }
    EXPECT_EQ(shot.At(2, 2), kTictacBackground);
    EXPECT_GT(shot.CountColour(m_layout.status, kTictacCross), 0);
    EXPECT_EQ(shot.CountColour(m_layout.status, kTictacNought), 0);
    // The text beside the mark.
    EXPECT_GT(
        shot.Count(m_layout.status,
                   [](COLORREF c) { return GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90; }),
        20);
}

struct Game {
    const char* name;
    std::vector<int> clicks; // cells, in order; -1 clicks below the board
    // What each cell then shows: x, o or '.'; upper case where the winner's line runs through.
    const char* cells;
    bool crossInStrip;
    bool noughtInStrip;
};

void PrintTo(const Game& game, std::ostream* out) {
    *out << game.name;
}

class TictacGames : public TictacBoardPaint, public ::testing::WithParamInterface<Game> {};

TEST_P(TictacGames, ClicksPlaceTheMarksInTurnAndTheStripTellsWhatFollows) {
    const Game& game = GetParam();
    ASSERT_NE(m_board, nullptr);
    for (int cell : game.clicks) {
        if (cell < 0) {
            Click(m_layout.board.left + 5, m_layout.board.bottom + 5);
        } else {
            ClickCell(cell);
        }
    }
    Paint();
    Snapshot shot(m_board);
    ASSERT_TRUE(shot.Valid());
    const int inset = std::max(2, m_layout.cell / 5);
    bool anyLine = false;
    for (int cell = 0; cell < 9; ++cell) {
        const RECT rect = CellRect(m_layout, cell);
        const POINT c = Centre(rect);
        auto has = [&](POINT point, COLORREF colour) {
            return shot.CountColour(Around(point, 2), colour) > 0;
        };
        // A cross's two strokes, away from its centre (a win line covers at most one of them); a
        // nought's ring on both sides or at top and bottom (a win line covers one pair at most).
        const int d = m_layout.cell / 6;
        const int cross = has({c.x - d, c.y - d}, kTictacCross) + has({c.x + d, c.y + d}, kTictacCross) +
                          has({c.x + d, c.y - d}, kTictacCross) + has({c.x - d, c.y + d}, kTictacCross);
        const bool ring =
            (has({rect.left + inset, c.y}, kTictacNought) && has({rect.right - inset, c.y}, kTictacNought)) ||
            (has({c.x, rect.top + inset}, kTictacNought) && has({c.x, rect.bottom - inset}, kTictacNought));
        const char shown = game.cells[cell];
        const bool onLine = shown == 'X' || shown == 'O';
        anyLine = anyLine || onLine;
        EXPECT_EQ(has(c, kTictacWinLine), onLine) << "line in " << cell;
        switch (shown) {
        case 'x':
        case 'X':
            EXPECT_GE(cross, 2) << "cross in " << cell;
            EXPECT_FALSE(ring) << cell;
            break;
        case 'o':
        case 'O':
            EXPECT_TRUE(ring) << "nought in " << cell;
            EXPECT_EQ(cross, 0) << cell;
            if (!onLine) {
                EXPECT_EQ(shot.At(c.x, c.y), kTictacBackground) << cell;
            }
            break;
        default:
            EXPECT_EQ(shown, kEmpty);
            EXPECT_EQ(shot.Count(rect, [](COLORREF p) { return p == kTictacCross || p == kTictacNought; }), 0)
                << "empty " << cell;
        }
    }
    if (!anyLine) {
        EXPECT_EQ(shot.CountColour(m_layout.board, kTictacWinLine), 0);
    }
    EXPECT_EQ(shot.CountColour(m_layout.status, kTictacCross) > 0, game.crossInStrip);
    EXPECT_EQ(shot.CountColour(m_layout.status, kTictacNought) > 0, game.noughtInStrip);
}

INSTANTIATE_TEST_SUITE_P(
    Games, TictacGames,
    ::testing::Values(
        // A taken cell and a click below the board change nothing: the nought is still to move.
        Game{"CrossThenTakenCellAndOffBoard", {4, 4, -1}, "....x....", false, true},
        Game{"CrossAndNought", {4, 0}, "o...x....", true, false},
        // The cross wins the top row; the click after the win is refused.
        Game{"CrossWinsTheTopRow", {0, 3, 1, 4, 2, 8}, "XXXoo....", true, false},
        Game{"NoughtWinsTheDiagonal", {0, 2, 1, 4, 8, 6}, "xxO.O.O.x", false, true},
        Game{"NoughtWinsTheMiddleColumn", {0, 1, 2, 4, 6, 7}, "xOx.O.xO.", false, true},
        Game{"Draw", {0, 1, 2, 4, 3, 5, 7, 6, 8}, "xoxxoooxx", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
