// The frame's start-up in the test process: the module loading and CreateGameView with each kind
// of failure, and the main window's creation with the sample game.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/base/SkinDefs.h"
#include "frame/core/GameModuleLoader.h"
#include "frame/core/MainFrame.h"
#include "frame/panels/BuiltInPanel.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Library.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowState.h"

#include "tests/frame/core/TestFrameWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct ShownBox {
    std::string text;
    std::string caption;
    frame::BoxKind kind;
};

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame::SetMessageBoxPresenter(
            [this](HWND, const std::string& text, const std::string& caption, frame::BoxKind kind) {
                boxes.push_back({text, caption, kind});
                return frame::BoxAnswer::No;
            });
        window = m_Frame.Hwnd();
        ASSERT_NE(window, nullptr);
        DrainQuit();
        frame::StartValues() = {};
    }
    void TearDown() override {
        DrainQuit();
        frame::SetMessageBoxPresenter({});
    }

    static bool DrainQuit() {
        MSG msg{};
        bool quit = false;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            quit = quit || msg.message == WM_QUIT;
        }
        return quit;
    }

    // Loads the module of the command line and asks it for its view as the main window would.
    bool Start(const char* commandLine, IModuleGameView** view, tagGameInfo* info) {
        FrameCommandLine line = FrameCommandLine::Parse(commandLine);
        frame::CGameModuleLoader loader(window);
        HMODULE module = loader.LoadGameModule(line);
        if (module == nullptr) {
            return false;
        }
        info->Reset();
        return loader.CreateGameView(module, nullptr, view, info, line);
    }

    void ExpectOneBox(const char* text) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text) << platform::GbkToUtf8(boxes[0].text);
    }

    CTestFrameWindow m_Frame;
    HWND window = nullptr;
    std::vector<ShownBox> boxes;
};

struct FailureCase {
    const char* commandLine;
    const char* text;  // the one box shown
    bool closesWindow; // WM_CLOSE to the main window
    bool quits;        // WM_QUIT posted
};

TEST_F(StartUpTest, EachFailureShowsItsMessageAndEndsAsTheModeSays) {
    const FailureCase cases[] = {
        {"", frame::kStartFromLobby, true, false},
        {"NoSuchGame old", frame::kMissingGameFile, true, false},
        {"NoSuchGame chan7 old", frame::kMissingGameFile, true, false},
        // The room mode starts the game's own program, which does not exist either.
        {"NoSuchGame chan7 /GameRoom:1", frame::kDamagedDownload1, false, true},
        {"NoSuchGame", frame::kDamagedDownload1, false, true},
        // Names that are not plain file names are never looked for anywhere.
        {"..\\Tictac\\Tictac old", frame::kMissingGameFile, true, false},
        {"../Tictac old", frame::kMissingGameFile, true, false},
        {"NoEntry old", frame::kDamaged2, false, true},
        {"NoEntry chan7 /GameRoom:1", frame::kDamaged3, false, true},
        {"ZeroView chan7 /GameRoom:1", frame::kStartFailed, false, false},
        {"NullView old", frame::kStartFailed, false, false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.commandLine);
        boxes.clear();
        m_Frame.ResetCloseCount();
        IModuleGameView* view = nullptr;
        tagGameInfo info{};
        EXPECT_FALSE(Start(c.commandLine, &view, &info));
        ExpectOneBox(c.text);
        EXPECT_EQ(m_Frame.CloseCount(), c.closesWindow ? 1 : 0);
        EXPECT_EQ(DrainQuit(), c.quits);
    }
    // The download question of a damaged room-mode game was a Yes/No one.
    boxes.clear();
    IModuleGameView* view = nullptr;
    tagGameInfo info{};
    Start("NoSuchGame chan7", &view, &info);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, frame::BoxKind::ErrorYesNo);
}

TEST_F(StartUpTest, TheSampleGameGivesItsViewAndTheRoomWindow) {
    IModuleGameView* view = nullptr;
    tagGameInfo info{};
    ASSERT_TRUE(Start("Tictac chan7 /gAmErOoM:4321", &view, &info));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(boxes.empty());
    EXPECT_STREQ(info.moduleShortName, "Tictac");
    EXPECT_EQ(view->vtbl->GetChairCount(view), 2);
    EXPECT_EQ(frame::StartValues().startMode, frame::StartMode::Room);
    EXPECT_EQ(frame::StartValues().roomWindow, 4321);

    ASSERT_TRUE(Start("Tictac.dll old /GameRoom:4321", &view, &info));
    EXPECT_EQ(frame::StartValues().startMode, frame::StartMode::Old);
    EXPECT_EQ(frame::StartValues().roomWindow, 0);
}

TEST_F(StartUpTest, TheMainWindowRunsTheSampleGameOfflineAndCloses) {
    // A frame whose window exists deletes itself with the window.
    auto* mainFrame =
        new frame::CMainFrame(FrameCommandLine::Parse("Tictac"), std::make_unique<CBuiltInPanel>());
    ASSERT_TRUE(mainFrame->Create());
    EXPECT_TRUE(boxes.empty());
    HWND hwnd = mainFrame->Window();
    ASSERT_TRUE(IsWindow(hwnd));
    char title[64] = {};
    GetWindowText(hwnd, title, sizeof(title));
    EXPECT_STREQ(title, "井字棋");
    EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE) & static_cast<LONG>(WS_CAPTION), 0);
    // What the game leaves of its record keeps the frame's starting values.
    const tagGameInfo& info = mainFrame->Core().GameInfo();
    EXPECT_EQ(info.scoreMode, 1);
    EXPECT_EQ(info.collapsible, 1);
    EXPECT_EQ(info.leastPanelWidth, 0);
    EXPECT_EQ(info.greatestPanelWidth, 0);
    EXPECT_EQ(info.reserved, 0);
    EXPECT_EQ(info.window.startFolded, 0);
    // Without a channel the frame may close at once; the window goes and the loop is told to end.
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(DrainQuit());
}

// A wide-board game that leaves its window's size to the frame gets the board's fixed window on a
// wide screen: centred, of the board's size, without a maximise box on the main window, so the
// title bar's maximise and restore are disabled; the sample game's window keeps its box.
TEST_F(StartUpTest, AWideBoardGamesForcedFixedWindowHasNoMaximiseBox) {
    auto* sample =
        new frame::CMainFrame(FrameCommandLine::Parse("Tictac"), std::make_unique<CBuiltInPanel>());
    ASSERT_TRUE(sample->Create());
    EXPECT_NE(GetWindowLong(sample->Window(), GWL_STYLE) & static_cast<LONG>(WS_MAXIMIZEBOX), 0);
    SendMessage(sample->Window(), WM_CLOSE, 0, 0);
    DrainQuit();

    ASSERT_GE(GetSystemMetrics(SM_CXMAXIMIZED), 1100) << "the board's window is forced on wide screens only";
    auto* mainFrame =
        new frame::CMainFrame(FrameCommandLine::Parse("WideBoard"), std::make_unique<CBuiltInPanel>());
    ASSERT_TRUE(mainFrame->Create());
    HWND hwnd = mainFrame->Window();
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE) & static_cast<LONG>(WS_MAXIMIZEBOX | WS_CAPTION), 0);
    // Shown as the program shows it: a fixed window is not shown maximised.
    EXPECT_FALSE(mainFrame->IsShowMaximized());
    ShowWindow(hwnd, mainFrame->IsShowMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    RECT workArea{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    EXPECT_EQ(rect.right - rect.left, 1030 - 7);
    EXPECT_EQ(rect.bottom - rect.top, 744 - 2);
    EXPECT_EQ(rect.left, workArea.left + (workArea.right - workArea.left - 1030) / 2);
    const HWND dialog = mainFrame->Dialog().GetSafeHwnd();
    for (int button : {1077 /* maximise */, 1191 /* restore */}) {
        ASSERT_NE(GetDlgItem(dialog, button), nullptr) << button;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, button))) << button;
    }
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    DrainQuit();
}

// A game whose record starts folded opens with its game area over the whole client, at the first
// size and after a restore and a maximise, never in the template's box.
TEST_F(StartUpTest, AStartFoldedGameOpensFullSize) {
    auto* mainFrame =
        new frame::CMainFrame(FrameCommandLine::Parse("FoldedBoard"), std::make_unique<CBuiltInPanel>());
    ASSERT_TRUE(mainFrame->Create());
    const HWND hwnd = mainFrame->Window();
    const HWND dialog = mainFrame->Dialog().GetSafeHwnd();
    EXPECT_TRUE(mainFrame->Dialog().IsCollapsed());
    for (const int show :
         {mainFrame->IsShowMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL, SW_RESTORE, SW_MAXIMIZE}) {
        SCOPED_TRACE(show);
        ShowWindow(hwnd, show);
        RECT client{};
        GetClientRect(dialog, &client);
        RECT area{};
        GetWindowRect(GetDlgItem(dialog, 1186), &area);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
        EXPECT_GT(client.right, 400);
        EXPECT_EQ(area.left, 3);
        EXPECT_EQ(area.top, mainFrame->Dialog().TitleHeight());
        EXPECT_EQ(area.right, client.right - g_SkinDefs.SplitterWidth);
        EXPECT_EQ(area.bottom, client.bottom - 3);
    }
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    DrainQuit();
}

TEST_F(StartUpTest, AFailingStartUpFailsTheCreationAndKeepsTheObject) {
    for (const char* line : {"", "NoSuchGame old", "NoWindow old"}) {
        SCOPED_TRACE(line);
        boxes.clear();
        frame::CMainFrame mainFrame(FrameCommandLine::Parse(line), std::make_unique<CBuiltInPanel>());
        EXPECT_FALSE(mainFrame.Create());
        EXPECT_EQ(mainFrame.Window(), nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        DrainQuit();
    }
    EXPECT_EQ(boxes[0].text, "创建游戏窗口失败!请重新下载并安装该游戏!");
}

} // namespace
