#pragma once
// The frame core in the test process as a game module sees it, with the lobby's channel end as the
// room: what the core sends arrives there, unscrambled. The test game view records what the core
// tells the game.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/core/Quillet.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/channel/ServerSafeIPC.h"
#include "platform/ipc/IpcChannel.h"
#include "platform/ipc/IpcProtocol.h"
#include "platform/sys/Folders.h"
#include "tests/frame/core/TestFrameWindow.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/RecordingGameView.h"
#include "tests/support/RecordingRightView.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace test::play {

using Bytes = test::RecordingGameView::Bytes;

class PlayTable : public ::testing::Test {
protected:
    static constexpr WORD kLocal = 5;
    static constexpr WORD kOther = 9;
    // A command the core sends on request, so that a test knows everything before it has arrived.
    static constexpr BYTE kMarker = IPC_CMD_CALL_ADMIN;

    // The game's installed settings are read from the game folder, under the program folder, and
    // what the game keeps goes to the user data folder: both the table's own, unless a test's
    // temporary folders (made after it) bring others.
    PlayTable() { platform::SetProgramFolderForTest(m_Program.Folder().string()); }

    void SetUp() override {
        frame::StartValues() = {};
        frame::SetMessageBoxPresenter(
            [this](HWND, const std::string& text, const std::string& caption, frame::BoxKind) {
                boxes.push_back(caption + ":" + text);
                return frame::BoxAnswer::Ok;
            });
        tagGameInfo info;
        info.Reset();
        std::strcpy(info.moduleShortName, "PlayTest");
        ASSERT_TRUE(core.Init(TableView(), &info, frame.Hwnd(), "PlayTest"));
        frame.Attach(&core);
        ASSERT_TRUE(panel.vtbl->Initialize(&panel, &core, nullptr, 0, 2));
        core.SetRightView(&panel);
        static std::atomic<int> counter{0};
        const std::string name = "PlayTable" + std::to_string(getpid()) + "x" + std::to_string(counter++);
        ASSERT_TRUE(room.Create(name.c_str(), nullptr));
        ASSERT_TRUE(core.Connect(name.c_str(), frame.Hwnd()));
        ASSERT_TRUE(room.WaitConnect(4000));
        Sent(); // the keep-alive and the version
    }
    void TearDown() override {
        core.CloseLink();
        room.Close();
        frame::SetMessageBoxPresenter({});
        frame::StartValues() = {};
        platform::SetProgramFolderForTest("");
    }

    IQuillet* Module() { return &core; }
    // The game at the table: the recording view, or a real game module's view.
    virtual IModuleGameView* TableView() { return &view; }

    // Everything the core sent since the last call, in order.
    std::vector<std::pair<BYTE, Bytes>> Sent() {
        EXPECT_EQ(core.SendCmd(kMarker, nullptr, 0), 0);
        std::vector<std::pair<BYTE, Bytes>> sent;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            BYTE command = 0;
            Bytes data(IPC_RECEIVE_BUFFER);
            int length = 0;
            const int result = room.Receive(&command, data.data(), &length);
            if (result == platform::ipc::CIpcChannel::RECEIVE_EMPTY) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (result != 0 || command == kMarker) {
                break;
            }
            data.resize(static_cast<std::size_t>(length));
            sent.emplace_back(command, data);
        }
        return sent;
    }

    void Feed(BYTE command, const Bytes& payload) {
        core.OnChannelCommand(command, payload.data(), static_cast<int>(payload.size()));
        CTestFrameWindow::Pump();
    }
    void FeedGame(int chair, BYTE sub, const Bytes& data) {
        Bytes payload{static_cast<BYTE>(chair), sub};
        payload.insert(payload.end(), data.begin(), data.end());
        Feed(IPC_CMD_GAME_DATA, payload);
    }

    // The local user and another player at a two-chair table; the local user's status given.
    void SeatBoth(int localStatus = 0, bool localPlays = true) {
        Bytes self{LOBYTE(kLocal), HIBYTE(kLocal)};
        self.resize(34, 0);
        std::memcpy(self.data() + 2, "me", 2);
        Feed(IPC_CMD_SELF_INFO, self);
        Seat(kLocal, 0, localStatus, "me", localPlays);
        Seat(kOther, 1, 0, "you", true);
        Sent();
    }
    void Seat(WORD index, int chair, int status, const char* name, bool player) {
        tagFrameUserStatus record{};
        record.wUserIndex = index;
        record.cbChair = static_cast<signed char>(chair);
        record.dwStatus = static_cast<DWORD>(status);
        std::strcpy(record.szName, name);
        CClientUserInfo user(record);
        user.SetIsPlayer(player);
        ASSERT_TRUE(core.UserList().AddUser(index, &user) || !player);
    }

    static Bytes Dword(DWORD value) {
        return {LOBYTE(value), HIBYTE(value), LOBYTE(value >> 16), HIBYTE(value >> 16)};
    }

    // A program folder of the test's own, made before the core and removed after it.
    test::TempFolders m_UserData;
    test::ProgramFolderCopy m_Program;
    test::RecordingGameView view;
    CTestFrameWindow frame;
    test::RecordingRightView panel;
    CQuillet core;
    CServerSafeIPC room;
    std::vector<std::string> boxes;
};

} // namespace test::play
