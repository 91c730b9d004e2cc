// The room's prop commands against the tests' props client: when the client is loaded and how it
// is set up, seat effects by the files present, the animation's rectangle, the prop list, the
// server's notices and services, and what every handler does with short and long payloads.

#include "frame/base/RightViewSink.h"
#include "frame/core/PropertyCtrlDLLHelper.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/version/FileVersionInfo.h"
#include "platform/base/Gbk.h"
#include "platform/user/WindowGeometry.h"
#include "tests/frame/props/PropsTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using test::props::Bytes;

class PropCommandsTest : public test::props::PropsTable {
protected:
    bool Called(const std::string& prefix) {
        const std::vector<std::string> calls = Calls();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    }
};

TEST_F(PropCommandsTest, TheClientLoadsOnceTheLocalUserIsKnownAndIsSetUpInOrder) {
    // Before the room names the local user nothing loads, not even for a prop command.
    Feed(IPC_CMD_PROP_LIST, Bytes(10, 1));
    EXPECT_EQ(core.Props().Client(), nullptr);
    EXPECT_FALSE(Module()->vtbl->IsPropertyEnabled(Module()));
    EXPECT_EQ(Module()->vtbl->QueryProperty(Module(), 7), 0);
    SeatBoth();
    // The game's question loads the client.
    ASSERT_TRUE(Module()->vtbl->IsPropertyEnabled(Module()));
    const std::string folder = platform::ToWindowsPath(folders.Linux("program"));
    const std::vector<std::string> setUp = {
        "Create",
        "SetOption 2",
        "Prepare",
        "SetProgramFolder " + folder + "\\",
        // The game's skin folder has no skin: the frame's pictures, and so the client's, come
        // from the fallback skin.
        "SetTarget me 0",
        "SetOption 4 " + folder + "\\skin\\FrameDefault\\",
        "OpenShop none",
    };
    EXPECT_EQ(Calls(), setUp);
    ClearLog();
    EXPECT_TRUE(core.Props().EnsureClient());
    EXPECT_TRUE(Calls().empty()) << "a loaded client is kept";
    EXPECT_EQ(Module()->vtbl->QueryProperty(Module(), 7), 0);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Query 7"});
    ClearLog();

    // The local user's record reaches the client; another user's does not.
    tagFrameUserInfo info{};
    info.wSize = sizeof(info);
    info.wUserIndex = kLocal;
    info.dwUserID = 4711;
    info.nSecondScore = -3;
    info.cbMemberLevel = 2;
    Feed(IPC_CMD_USER_INFO,
         Bytes(reinterpret_cast<BYTE*>(&info), reinterpret_cast<BYTE*>(&info) + sizeof(info)));
    info.wUserIndex = kOther;
    Feed(IPC_CMD_USER_INFO,
         Bytes(reinterpret_cast<BYTE*>(&info), reinterpret_cast<BYTE*>(&info) + sizeof(info)));
    EXPECT_EQ(Calls(), std::vector<std::string>{"SetLocalUser 4711 me -3 2"});
}

TEST_F(PropCommandsTest, PropListsCountTheLeadingPropsTheClientFilled) {
    SeatAndLoad();
    // Three entries of which the second is empty; a trailing part of an entry is not one.
    Bytes list;
    for (DWORD id : {31u, 0u, 33u}) {
        Bytes entry = Dword(id);
        entry.resize(10, 0);
        entry[4] = 2;
        list.insert(list.end(), entry.begin(), entry.end());
    }
    list.resize(list.size() + 7, 0xAA);
    for (BYTE command : {IPC_CMD_PROP_LIST, IPC_CMD_PROP_LIST2}) {
        ClearLog();
        Feed(command, list);
        EXPECT_EQ(Calls(), (std::vector<std::string>{"SetOption 1 3", "GetPropList 32"}));
        EXPECT_EQ(core.Props().PropCount(), 1);
        EXPECT_EQ(core.Props().PropList()[0].dwPropID, 31u);
        EXPECT_EQ(core.Props().PropList()[0].nCount, 2);
        EXPECT_EQ(core.Props().PropList()[2].dwPropID, 33u);
    }
    Feed(IPC_CMD_PROP_LIST, {});
    EXPECT_EQ(core.Props().PropCount(), 0);
}

TEST_F(PropCommandsTest, NoticesAndServicesTakeOnlyTheirSizes) {
    SeatBoth();
    Bytes notice = Dword(1);
    for (const Bytes& part : {Dword(600), Word(7)}) {
        notice.insert(notice.end(), part.begin(), part.end());
    }
    const std::string text = "获得道具";
    notice.insert(notice.end(), text.begin(), text.end());
    notice.resize(74, 0);

    // Before the client is loaded only the text shows.
    Feed(IPC_CMD_PROP_INFO_BOX, notice);
    EXPECT_EQ(boxes, std::vector<std::string>{"信息:" + text});
    ASSERT_TRUE(core.Props().EnsureClient());
    ClearLog();
    boxes.clear();

    struct Case {
        const char* name;
        BYTE command;
        Bytes payload;
        std::vector<std::string> calls;
        std::size_t boxes;
    };
    Bytes noFlag = notice;
    noFlag[0] = 0;
    Bytes noText = notice;
    noText[10] = 0;
    const Case cases[] = {
        {"notice", IPC_CMD_PROP_INFO_BOX, notice, {"OnPropNotice 600 7"}, 1},
        {"second notice", IPC_CMD_PROP_INFO_BOX2, notice, {"OnPropNotice 600 7"}, 1},
        {"notice one short", IPC_CMD_PROP_INFO_BOX, Bytes(notice.begin(), notice.end() - 1), {}, 0},
        {"notice without flag", IPC_CMD_PROP_INFO_BOX, noFlag, {}, 1},
        {"notice without text", IPC_CMD_PROP_INFO_BOX, noText, {"OnPropNotice 600 7"}, 0},
        {"service one short", IPC_CMD_PROP_SERVICE, Bytes(306, 5), {}, 0},
        {"service", IPC_CMD_PROP_SERVICE, Bytes(307, 5), {"OnPropService 307 5"}, 0},
        {"long service", IPC_CMD_PROP_SERVICE, Bytes(4000, 6), {"OnPropService 4000 6"}, 0},
    };
    for (const Case& c : cases) {
        ClearLog();
        boxes.clear();
        Feed(c.command, c.payload);
        EXPECT_EQ(Calls(), c.calls) << c.name;
        EXPECT_EQ(boxes.size(), c.boxes) << c.name;
    }
    // A notice's text ends at the payload when it has no zero.
    boxes.clear();
    Bytes open = notice;
    open.resize(10);
    open.insert(open.end(), 70, 'z');
    Feed(IPC_CMD_PROP_INFO_BOX, open);
    EXPECT_EQ(boxes, std::vector<std::string>{"信息:" + std::string(70, 'z')});
}

TEST_F(PropCommandsTest, SeatEffectsPlayTheFilesThatExist) {
    SeatAndLoad();
    // Nobody has a file: nothing plays.
    Feed(IPC_CMD_PROP_AVATAR, Effect(kLocal, kOther, 40));
    EXPECT_FALSE(Called("RunProperty"));

    // Only the target's file: it plays on his chair.
    WriteProgramFile("PropBase/AvatarFlash/41RM.swf");
    Feed(IPC_CMD_PROP_AVATAR, Effect(kLocal, kOther, 41));
    EXPECT_TRUE(Called("RunProperty 41 41RM.swf 0,0,91,126 1 window"));

    // Both files: the user's plays first, the target's once the client reports its end.
    WriteProgramFile("PropBase/AvatarFlash/42SM.swf");
    WriteProgramFile("PropBase/AvatarFlash/42RM.swf");
    ClearLog();
    std::vector<std::string>& seats = panel.Log().commandCalls;
    seats.clear();
    Feed(IPC_CMD_PROP_AVATAR, Effect(kLocal, kOther, 42));
    EXPECT_EQ(Calls(), std::vector<std::string>{"RunProperty 42 42SM.swf 0,0,91,126 0 window"});
    // The user's seat rectangle; the effect that still played on chair 1 ends (its seat picture
    // comes back); the user's seat gives its picture to the effect; the target's rectangle is kept.
    EXPECT_EQ(seats, (std::vector<std::string>{"1 5 p", "2 1 1", "2 0 0", "1 9 p"}));
    ClearLog();
    seats.clear();
    // The props client reports ends through the sink's prop selection: past the bar's slots is
    // not a chair's end.
    core.Props().SelectProperty(10);
    EXPECT_TRUE(Calls().empty());
    core.Props().SelectProperty(0);
    EXPECT_EQ(Calls(), std::vector<std::string>{"RunProperty 42 42RM.swf 0,0,91,126 1 window"});
    EXPECT_EQ(seats, (std::vector<std::string>{"2 0 1", "2 0 1", "2 1 0"}));
    ClearLog();
    core.Props().SelectProperty(0);
    EXPECT_TRUE(Calls().empty()) << "the second effect plays once";

    // A woman with a file of her own gets hers: the room writes 2 for a woman, 0 when it does not
    // know, and then the man's file plays.
    WriteProgramFile("PropBase/AvatarFlash/43SF.swf");
    WriteProgramFile("PropBase/AvatarFlash/43SM.swf");
    ClearLog();
    Feed(IPC_CMD_PROP_AVATAR, Effect(kLocal, kOther, 43));
    EXPECT_TRUE(Called("RunProperty 43 43SM.swf"));
    tagFrameUserInfo woman{};
    woman.wSize = sizeof(woman);
    woman.wUserIndex = kLocal;
    woman.wListIcon = 0xFFFF;
    woman.cbGender = FRAME_GENDER_WOMAN;
    const BYTE* record = reinterpret_cast<const BYTE*>(&woman);
    Feed(IPC_CMD_USER_INFO, Bytes(record, record + sizeof(woman)));
    ClearLog();
    Feed(IPC_CMD_PROP_AVATAR, Effect(kLocal, kOther, 43));
    EXPECT_TRUE(Called("RunProperty 43 43SF.swf"));

    // An unknown or absent target, and a short or empty record, play nothing.
    ClearLog();
    Feed(IPC_CMD_PROP_AVATAR, Effect(kLocal, 77, 42));
    Feed(IPC_CMD_PROP_AVATAR, Bytes(3, 0));
    Feed(IPC_CMD_PROP_AVATAR, {});
    EXPECT_FALSE(Called("RunProperty"));
    // A record cut after the prop id still plays: the rest counts as zero.
    Bytes cut = Effect(kLocal, kOther, 42);
    cut.resize(8);
    Feed(IPC_CMD_PROP_AVATAR, cut);
    EXPECT_TRUE(Called("RunProperty 42 42SM.swf"));
}

TEST_F(PropCommandsTest, AnAnimationPlaysInTheWindowsCornerWithItsEffectData) {
    SeatAndLoad();
    RECT client{};
    GetClientRect(frame.Hwnd(), &client);
    const std::string corner = std::to_string(client.right - 252) + "," +
                               std::to_string(client.bottom - 350) + "," + std::to_string(client.right) +
                               "," + std::to_string(client.bottom);
    Feed(IPC_CMD_PROP_ANIMATION, Effect(kLocal, 0xFFFF, 55, 1500));
    Bytes longer = Effect(kLocal, kOther, 56, 9);
    longer.resize(300, 1);
    Feed(IPC_CMD_PROP_ANIMATION, longer);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayAnimation 55 " + corner + " 1500",
                                                 "PlayAnimation 56 " + corner + " 9"}));
}

TEST_F(PropCommandsTest, ChannelDataGoesToThePanelOnlyWithItsTextInside) {
    SeatBoth();
    // The head names the sender, the target and where the text lies; the text follows at `at`.
    auto channel = [](DWORD offset, const std::string& text, std::size_t at, std::size_t size = 0) {
        Bytes data = Dword(0);
        for (const Bytes& part : {Dword(0x10000 | kLocal), Dword(kOther), Dword(offset)}) {
            data.insert(data.end(), part.begin(), part.end());
        }
        data.resize(16 + at, 0);
        data.insert(data.end(), text.begin(), text.end());
        data.resize(std::max(size, data.size()), 0);
        return data;
    };
    struct Case {
        const char* name;
        Bytes payload;
        bool kept;
        std::string text;
    };
    const Case cases[] = {
        {"plain", channel(0, "hello", 0), true, "hello"},
        {"after an offset, its tags out", channel(20, "<b>hi</b> <i>there", 20), true, "hi there"},
        {"every copy of a tag, an open one stays", channel(0, "a<b>c<b>d<x", 0), true, "acd<x"},
        {"text at the last byte", channel(3, "x", 3), true, "x"},
        {"text cut to the line", channel(0, std::string(300, 'w'), 0), true, std::string(259, 'w')},
        {"shorter than the head: zeros beyond", Bytes(15, 0), true, ""},
        {"empty", Bytes{}, true, ""},
        {"offset at the end", channel(0, "", 0, 16), true, ""},
        {"offset beyond the data", channel(100, "far", 24), true, ""},
        {"huge offset", channel(0xFFFFFFF0u, "far", 0), false, ""},
        {"text past what is used", channel(4064, "lost", 4064), false, ""},
    };
    for (const Case& c : cases) {
        panel.Log().chatData.clear();
        view.events.clear();
        Feed(IPC_CMD_CHANNEL_DATA, c.payload);
        if (!c.kept) {
            EXPECT_TRUE(panel.Log().chatData.empty()) << c.name;
            EXPECT_TRUE(view.events.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(panel.Log().chatData.size(), 1u) << c.name;
        const Bytes& line = panel.Log().chatData[0];
        ASSERT_EQ(line.size(), 267u) << c.name;
        const bool headed = c.payload.size() >= 16;
        EXPECT_EQ(line[0] | (line[1] << 8), headed ? kLocal : 0) << c.name;
        EXPECT_EQ(line[2] | (line[3] << 8), headed ? kOther : 0) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.data() + 7)), c.text) << c.name;
        ASSERT_EQ(view.events.size(), 1u) << c.name;
        EXPECT_EQ(view.events[0].first, 16) << c.name;
    }
}

// The props client's loader says why it has no client, each failure in its own words, and keeps
// none: no library in the program folder, a library without the client's entry, an entry that
// gives no client, one that throws; a real client loads without a word.
TEST(PropsLoaderTest, EachFailureIsSaidAndLeavesNoClient) {
    const struct {
        const char* library; // linked in as the program folder's Zallit.so; null for none
        const char* said;
    } cases[] = {{nullptr, "can not load Zallit.dll"},
                 {ZB_BIN_DIR "/Nolvar.so", "Can not GetProcAddress('dllCreatePropertyOperate')!"},
                 {ZB_BIN_DIR "/PropsNullFactory/Zallit.so", "PropertyCtrlDLLHelper() failed"},
                 {ZB_BIN_DIR "/PropsThrowingFactory/Zallit.so",
                  "Error : PropertyCtrlDLLHelper::Create() : catch error!"},
                 {ZB_BIN_DIR "/FramePropsClient/Zallit.so", ""}};
    for (const auto& c : cases) {
        test::TempFolders folders;
        if (c.library != nullptr) {
            std::filesystem::create_symlink(c.library, folders.Linux("program/Zallit.so"));
        }
        PropertyCtrlDLLHelper loader;
        ::testing::internal::CaptureStderr();
        const BOOL created = loader.Create();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(created != FALSE, c.said[0] == '\0') << c.said;
        EXPECT_EQ(loader.IsLoaded(), created != FALSE) << c.said;
        if (c.said[0] != '\0') {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
        }
        loader.Release();
    }
}

// The panel's loudspeaker: the client's refusal shows the notice; no local user, no client (the
// upgrade question asked instead) and the client's acceptance show none.
TEST_F(PropCommandsTest, TheLoudspeakerNoticeAnswersTheClientsRefusalOnly) {
    const std::string kNotice = "提示:该道具马上推出！敬请期待";
    IRightViewSink* sink = core.PanelSink();
    const auto loudspeaker = [&] {
        boxes.clear();
        sink->vtbl->DoUserCommand(sink, kUserLoudspeaker, 0, 0);
        return boxes;
    };
    EXPECT_TRUE(loudspeaker().empty()) << "no local user";
    EXPECT_EQ(core.Props().Client(), nullptr);

    // A client that cannot load: the upgrade question alone.
    const std::filesystem::path client = folders.Linux("program/Zallit.so");
    std::filesystem::remove(client);
    SeatBoth();
    ASSERT_EQ(loudspeaker().size(), 1u);
    EXPECT_EQ(boxes[0].find("提示:道具系统已升级"), 0u) << boxes[0];

    std::filesystem::create_symlink(ZB_BIN_DIR "/FramePropsClient/Zallit.so", client);
    ASSERT_TRUE(core.Props().EnsureClient());
    for (const BOOL result : {TRUE, FALSE}) {
        SetLoudspeakerResult(result);
        ClearLog();
        EXPECT_EQ(loudspeaker(), result ? std::vector<std::string>{} : std::vector<std::string>{kNotice});
        EXPECT_EQ(Calls(), std::vector<std::string>{"Loudspeaker me"});
    }
    SetLoudspeakerResult(TRUE);
}

// A props client whose version record is larger than the lobby reads (about 3.5 KB): the frame
// reads records up to its own limit, so the client's version counts and props are on.
class BigRecordPropsTest : public PropCommandsTest {
protected:
    std::string ClientFolder() const override { return "FramePropsClientBig"; }
};

TEST_F(BigRecordPropsTest, TheFrameReadsTheClientsVersionWithinItsOwnLimit) {
    const std::string client = ZB_BIN_DIR "/FramePropsClientBig/Zallit.so";
    CFileVersionInfo lobbys;
    EXPECT_FALSE(lobbys.Open(client.c_str())) << "the record is meant to be over the lobby's limit";
    CFileVersionInfo frames(CFileVersionInfo::kFrameMaxBlockSize);
    ASSERT_TRUE(frames.Open(client.c_str()));
    EXPECT_EQ(frames.GetProductVersionText(), "4.2.0.0");
    EXPECT_TRUE(core.ArePropsEnabled());
    SeatBoth();
    EXPECT_TRUE(Module()->vtbl->IsPropertyEnabled(Module()));
}

} // namespace
