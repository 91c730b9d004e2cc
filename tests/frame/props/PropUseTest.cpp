// Props used from the panel's list and chosen in the props client's bar, against the tests' props
// client and the real prop-information component reading its table: show props only on players in
// a game that shows them, the purchase question, the use on oneself, and the bar's slots.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/RightViewSink.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "tests/frame/props/PropsTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using test::props::Bytes;

constexpr DWORD kShowProp = 293;
constexpr DWORD kPlainProp = 5;
constexpr WORD kLooker = 30;

class PropUseTest : public test::props::PropsTable {
protected:
    void SetUp() override {
        std::filesystem::create_symlink(ZB_BIN_DIR "/VoPropertyInfoMgr.so",
                                        folders.Linux("program/VoPropertyInfoMgr.so"));
        folders.Write("program/PropBase/PropKinds.ini", "[Kinds]\n293=3,14\n5=3\n");
        PropsTable::SetUp();
        frame::SetMessageBoxPresenter(
            [this](HWND, const std::string& text, const std::string& caption, frame::BoxKind kind) {
                boxes.push_back(caption + ":" + text);
                return kind == frame::BoxKind::InformationYesNo ? answer : frame::BoxAnswer::Ok;
            });
        SeatAndLoad();
        // The player's list: the show prop none held, the plain one two held.
        Bytes list = Dword(kShowProp);
        list.resize(10, 0);
        Bytes plain = Dword(kPlainProp);
        plain.insert(plain.end(), {2, 0});
        plain.resize(10, 0);
        list.insert(list.end(), plain.begin(), plain.end());
        Feed(IPC_CMD_PROP_LIST, list);
        tagFrameUserStatus record{};
        record.wUserIndex = kLooker;
        record.dwStatus = frame::kStatusLookingOn;
        std::strcpy(record.szName, "w");
        std::strcpy(record.szLookonTarget, "me");
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
        Feed(IPC_CMD_USER_STATE, Bytes(bytes, bytes + sizeof(record)));
        Sent();
        ClearLog();
        boxes.clear();
    }
    void Use(int slot, WORD target) {
        IRightViewSink* sink = core.PanelSink();
        sink->vtbl->DoUserCommand(sink, kUserUseProp, slot, target);
    }
    static Bytes BuyFor(DWORD propId, const char* name) {
        Bytes record{4};
        for (const Bytes& part : {Dword(propId), Word(1)}) {
            record.insert(record.end(), part.begin(), part.end());
        }
        record.insert(record.end(), name, name + std::strlen(name));
        record.resize(39, 0);
        return record;
    }

    frame::BoxAnswer answer = frame::BoxAnswer::No;
};

TEST_F(PropUseTest, TheInformationComponentTellsShowProps) {
    EXPECT_TRUE(core.Props().IsPropOfKind(kShowProp, 14));
    EXPECT_TRUE(core.Props().IsPropOfKind(kShowProp, 3));
    EXPECT_FALSE(core.Props().IsPropOfKind(kPlainProp, 14));
    EXPECT_FALSE(core.Props().IsPropOfKind(77, 14));
}

TEST_F(PropUseTest, AShowPropNeedsAPlayerAndAGameThatShowsThem) {
    ASSERT_EQ(core.Props().PropCount(), 2);
    Use(0, kLooker);
    Use(0, kOther);
    EXPECT_EQ(boxes, (std::vector<std::string>{"提示:道具使用失败，秀类道具只能对玩家使用!",
                                               "提示:道具使用失败，此游戏不支持Vanto秀!"}));
    IRightViewSink* sink = core.PanelSink();
    sink->vtbl->DoUserCommand(sink, kUserGameShowsProps, 0, 0);
    boxes.clear();
    // None held: the player is asked to buy it, and "no" sends nothing.
    Use(0, kOther);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "提示:您当前没有[prop293]道具，确实要直接购买并使用吗（消耗[0.00]Zo币）？");
    EXPECT_TRUE(Sent().empty());
    answer = frame::BoxAnswer::Yes;
    Use(0, kOther);
    EXPECT_EQ(Sent(),
              (std::vector<std::pair<BYTE, Bytes>>{{IPC_CMD_PROP_BUY_FOR, BuyFor(kShowProp, "you")}}));
}

TEST_F(PropUseTest, AHeldPropGoesOnOneselfOrIsBoughtForTheTarget) {
    Use(1, kLocal);
    EXPECT_EQ(Calls(), std::vector<std::string>{"SetOption 3"});
    Use(1, kOther);
    Use(2, kOther); // past the list
    Use(1, 77);     // unknown user
    Use(-1, kOther);
    EXPECT_EQ(Sent(),
              (std::vector<std::pair<BYTE, Bytes>>{{IPC_CMD_PROP_BUY_FOR, BuyFor(kPlainProp, "you")}}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PropUseTest, TheBarsSlotRunsThePendingUse) {
    panel.Log().commands.clear();
    core.PropSink()->SelectProperty(-1);
    EXPECT_TRUE(panel.Log().commands.empty());
    EXPECT_EQ(core.Props().SelectedPropSlot(), -1);
    // Without a pending use the slot is only marked.
    core.PropSink()->SelectProperty(13);
    EXPECT_EQ(panel.Log().commands, std::vector<int>{2});
    EXPECT_TRUE(Calls().empty());
    const BYTE data[16] = {1, 2, 3};
    core.Props().SetPendingPropUse(kPlainProp, "you", data, 4);
    core.PropSink()->SelectProperty(3);
    EXPECT_EQ(core.Props().SelectedPropSlot(), 4);
    const std::vector<std::string> calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("RunProperty 5 you", 0), 0u) << calls[0];
    // The use ran once: the next choice only marks.
    ClearLog();
    core.PropSink()->SelectProperty(3);
    EXPECT_TRUE(Calls().empty());
}

} // namespace
