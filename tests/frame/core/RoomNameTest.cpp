// The room's name in the frame's title: from the services component's game control, created once
// the table's users are all known with the lobby room's window, or "未知" without one.

#include "frame/base/FrameStart.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/base/Format.h"
#include "platform/sys/Library.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowState.h"
#include "tests/frame/play/PlayTable.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class RoomNameTest : public test::play::PlayTable {
protected:
    explicit RoomNameTest(bool withControl = true) : m_bWithControl(withControl) {}
    void SetUp() override {
        if (m_bWithControl) {
            std::filesystem::create_symlink(ZB_BIN_DIR "/FrameRoomControl/Jarnic.so",
                                            folders.Linux("program/Jarnic.so"));
        }
        PlayTable::SetUp();
        frame::StartValues().roomWindow = 4242;
    }
    template <typename F> F Control(const char* name) {
        HMODULE control = GetModuleHandle("Jarnic.DLL");
        return control != nullptr ? ProcAddressAs<F>(control, name) : nullptr;
    }
    std::string Title() {
        char title[128] = {};
        GetWindowText(frame.Hwnd(), title, sizeof(title));
        return title;
    }
    std::string Expected(const char* room) {
        return platform::FormatString("%s  --  房间:%s", core.GameInfo().windowTitle, room);
    }

    test::TempFolders folders;
    bool m_bWithControl;
};

class UnnamedRoomTest : public RoomNameTest {
protected:
    UnnamedRoomTest() : RoomNameTest(false) {}
};

TEST_F(RoomNameTest, TheGameControlNamesTheRoomInTheTitle) {
    SeatBoth();
    Feed(IPC_CMD_USER_LIST_END, {});
    EXPECT_STREQ(core.GetRoomName(), "牌友之家");
    EXPECT_EQ(Title(), Expected("牌友之家"));
    auto window = Control<HWND (*)()>("JarnicTestRoomWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window(), reinterpret_cast<HWND>(static_cast<INT_PTR>(4242)));

    // A later list end asks the same control again; a name without its zero is cut to 31 bytes.
    auto setName = Control<void (*)(const char*)>("JarnicTestSetRoomName");
    ASSERT_NE(setName, nullptr);
    setName(std::string(40, 'r').c_str());
    Feed(IPC_CMD_USER_LIST_END, {});
    EXPECT_EQ(std::string(core.GetRoomName()), std::string(31, 'r'));
    // A control that has no name to give keeps the last one.
    setName("");
    Feed(IPC_CMD_USER_LIST_END, {});
    EXPECT_EQ(std::string(core.GetRoomName()), std::string(31, 'r'));
    setName("牌友之家");
}

TEST_F(UnnamedRoomTest, WithoutTheGameControlTheRoomIsUnknown) {
    SeatBoth();
    Feed(IPC_CMD_USER_LIST_END, {});
    EXPECT_STREQ(core.GetRoomName(), "未知");
    EXPECT_EQ(Title(), Expected("未知"));
    EXPECT_EQ(core.RoomControl(), nullptr);
}

} // namespace
