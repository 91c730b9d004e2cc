// The sample game at a table, as the frame's core drives it and as a player meets it: the frame's
// ready countdown with the ready button, a close during a game that asks first and counts as a
// loss, the game's settings dialog on the frame's switches, the winner's mark on the winner's board
// only, and the players' names under their seats.

#include "frame/core/FrameSubCommands.h"
#include "frame/panels/AvatarImageEvent.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/sys/Library.h"
#include "platform/sys/Path.h"
#include "platform/user/Messages.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTree.h"
#include "tests/frame/play/PlayTable.h"
#include "tools/sample_game/TictacSettings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace test::play {
namespace {

constexpr int kWinnerPicture = 293;

// The frame's seat picture as the game uses it: what the game asked it to play.
struct SeatPicture : IAvatarImageEvent {
    SeatPicture() : IAvatarImageEvent{&kTable} {}
    std::vector<int> played;
    static const IAvatarImageEventVtbl kTable;
};

const IAvatarImageEventVtbl SeatPicture::kTable = {
    .Draw = [](IAvatarImageEvent*, HDC) {},
    .SetAway = [](IAvatarImageEvent*, BOOL) { return 1; },
    .IsAway = [](IAvatarImageEvent*) -> BOOL { return FALSE; },
    .ShowPropertyAvatar = [](IAvatarImageEvent* self, int prop, int) -> BOOL {
        static_cast<SeatPicture*>(self)->played.push_back(prop);
        return TRUE;
    },
    .ShowForcedAvatar = [](IAvatarImageEvent*, BOOL, int, int, int) { return 0; },
    .Reserved5 = [](IAvatarImageEvent*) {},
};

class TictacAtTable : public PlayTable {
protected:
    TictacAtTable() {
        const std::string path = platform::ToWindowsPath(ZB_BIN_DIR "/Tictac") + "\\Tictac.dll";
        m_module = LoadLibrary(path.c_str());
        auto create = reinterpret_cast<CreateGameViewFn>(GetProcAddress(m_module, kCreateGameViewName));
        tagGameInfo info{};
        if (create == nullptr || !create(kCreateGameViewVersion, &core, &m_game, &info)) {
            ADD_FAILURE() << "the sample game did not load";
        }
    }
    ~TictacAtTable() override {
        if (m_host != nullptr) {
            DestroyWindow(m_host);
        }
        platform::SetMessageBoxResponder({});
        if (m_module != nullptr) {
            FreeLibrary(m_module);
        }
    }
    IModuleGameView* TableView() override { return m_game; }

    void SetUp() override {
        ASSERT_NE(m_game, nullptr);
        PlayTable::SetUp();
        WNDCLASS host{};
        host.lpfnWndProc = DefWindowProc;
        host.lpszClassName = "ZbTictacTable";
        RegisterClass(&host);
        m_host = CreateWindowEx(0, "ZbTictacTable", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 520,
                                420, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_game->vtbl->CreateGameWindow(m_game, &m_board, m_host, nullptr));
        for (int seat = 0; seat < 2; ++seat) {
            ASSERT_NE(m_game->vtbl->AttachSeatAvatar(m_game, seat, &m_seats[seat], nullptr), nullptr);
        }
        // Seated at chair 0 without being ready; the game moves only when clicked.
        Module()->vtbl->WriteConfigString(Module(), "ManualPlay", "1");
        SeatBoth(frame::kStatusSitting);
    }

    HWND Child(const char* className, const char* text = nullptr) const {
        return FindWindowEx(m_board, nullptr, className, text);
    }
    static std::string Text(HWND hwnd) {
        char text[128] = {};
        GetWindowText(hwnd, text, sizeof(text));
        return text;
    }
    bool Sent(BYTE command) {
        const auto sent = PlayTable::Sent();
        return std::any_of(sent.begin(), sent.end(), [command](const auto& s) { return s.first == command; });
    }
    // The game messages of the local player the core sent: {sub, data...}.
    std::vector<Bytes> GameMessages() {
        std::vector<Bytes> messages;
        for (const auto& [command, data] : PlayTable::Sent()) {
            if (command == IPC_CMD_SEND_GAME_DATA) {
                messages.push_back(data);
            }
        }
        return messages;
    }
    void StartGame() {
        FeedGame(255, FRAME_SUB_GAME_START, {});
        PlayTable::Sent();
    }

    HMODULE m_module = nullptr;
    IModuleGameView* m_game = nullptr;
    HWND m_host = nullptr;
    HWND m_board = nullptr;
    SeatPicture m_seats[2];
};

TEST_F(TictacAtTable, TheFramesCountdownShowsWithTheReadyButtonThatGetsThePlayerReady) {
    HWND ready = Child("Button", "开始");
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(IsWindowVisible(ready));
    // Another seat's count is not the player's; his own shows with the button.
    m_game->vtbl->OnCountdown(m_game, 1, 9, 0);
    EXPECT_FALSE(IsWindowVisible(ready));
    m_game->vtbl->OnCountdown(m_game, 0, 12, 0);
    HWND line = Child("Static", "请在 12 秒内按“开始”，否则将离开座位");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(IsWindowVisible(line));
    EXPECT_TRUE(IsWindowVisible(ready));
    m_game->vtbl->OnCountdown(m_game, 0, 11, 0);
    EXPECT_EQ(Text(line), "请在 11 秒内按“开始”，否则将离开座位");
    // The click gets the player ready at the table; button and count go.
    SendMessage(ready, BM_CLICK, 0, 0);
    CTestFrameWindow::Pump();
    EXPECT_TRUE(Sent(IPC_CMD_READY));
    EXPECT_FALSE(IsWindowVisible(ready));
    EXPECT_FALSE(IsWindowVisible(line));

    // After a game the button is back for the next round, and the count with it.
    StartGame();
    EXPECT_FALSE(IsWindowVisible(ready));
    m_game->vtbl->OnGameEnd(m_game, Bytes{1}.data(), 1);
    EXPECT_TRUE(IsWindowVisible(ready));
    m_game->vtbl->OnCountdown(m_game, 0, 3, 0);
    EXPECT_EQ(Text(line), "请在 3 秒内按“开始”，否则将离开座位");
    EXPECT_TRUE(IsWindowVisible(line));
}

TEST_F(TictacAtTable, AClosingDuringTheGameAsksAndLeavingGivesTheGameAway) {
    struct Case {
        const char* name;
        int answer;
        BOOL closes;
        std::vector<Bytes> sent;
    };
    const Case cases[] = {
        {"stays", IDNO, FALSE, {}},
        {"leaves, the other chair wins", IDYES, TRUE, {Bytes{2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame();
        std::vector<std::string> asked;
        platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& box) {
            asked.push_back(box.text);
            return c.answer;
        });
        EXPECT_EQ(core.CanClose(), c.closes);
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_NE(asked[0].find("离开将算你输"), std::string::npos) << asked[0];
        EXPECT_EQ(GameMessages(), c.sent);
    }
    // Once the game is over the frame closes without a question.
    std::vector<std::string> asked;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& box) {
        asked.push_back(box.text);
        return IDNO;
    });
    EXPECT_TRUE(core.CanClose());
    EXPECT_TRUE(asked.empty());
}

TEST_F(TictacAtTable, OnlyTheWinnerIsShownTheWinnersMark) {
    struct Case {
        const char* name;
        BYTE winner;
        std::vector<int> mine, other;
    };
    const Case cases[] = {
        {"won", 0, {kWinnerPicture}, {}},
        {"lost", 1, {}, {}},
        {"draw", 255, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_seats[0].played.clear();
        m_seats[1].played.clear();
        StartGame();
        m_game->vtbl->OnGameEnd(m_game, &c.winner, 1);
        EXPECT_EQ(m_seats[0].played, c.mine);
        EXPECT_EQ(m_seats[1].played, c.other);
    }
}

// The settings dialog, found while it is open and answered as a player does.
struct SettingsClicks {
    std::vector<int> boxes; // check boxes clicked
    int button = IDOK;
    bool seen = false;
};
SettingsClicks* g_clicks = nullptr;

void AnswerSettings(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindow(nullptr, kTictacSettingsCaption);
    if (dialog == nullptr || g_clicks == nullptr) {
        return;
    }
    KillTimer(nullptr, id);
    g_clicks->seen = true;
    for (int box : g_clicks->boxes) {
        SendMessage(GetDlgItem(dialog, box), BM_CLICK, 0, 0);
    }
    SendMessage(GetDlgItem(dialog, g_clicks->button), BM_CLICK, 0, 0);
}

TEST_F(TictacAtTable, TheSettingsDialogOpensOnTheFramesSwitchesAndGivesBackWhatIsTicked) {
    struct Case {
        const char* name;
        SettingsClicks clicks;
        BOOL changed;
        int sound, flash, userInOut;
    };
    Case cases[] = {
        {"flash off, users on", {{kTictacFlashBox, kTictacUserInOutBox}, IDOK}, TRUE, 1, 0, 1},
        {"sound off", {{kTictacSoundBox}, IDOK}, TRUE, 0, 1, 0},
        {"cancelled", {{kTictacSoundBox, kTictacFlashBox}, IDCANCEL}, FALSE, 1, 1, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        int sound = 1, flash = 1, userInOut = 0, extra = 0;
        g_clicks = &c.clicks;
        SetTimer(nullptr, 0, 20, AnswerSettings);
        EXPECT_EQ(m_game->vtbl->ShowSettings(m_game, &sound, &flash, &userInOut, &extra), c.changed);
        g_clicks = nullptr;
        EXPECT_TRUE(c.clicks.seen);
        EXPECT_EQ(sound, c.sound);
        EXPECT_EQ(flash, c.flash);
        EXPECT_EQ(userInOut, c.userInOut);
    }
}

} // namespace
} // namespace test::play
