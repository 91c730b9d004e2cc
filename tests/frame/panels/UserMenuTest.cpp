// The frame's one user menu: its items as a table of cases from plain facts, the core's menu
// (the hidden dialog a game's own panel asks for) over a recorded table, and its commands against
// the recording sink.

#include "frame/core/UserMenu.h"
#include "frame/base/PanelGlobals.h"
#include "frame/usermenu/UserMenuModel.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/controls/MenuApi.h"
#include "platform/display/Display.h"
#include "tests/frame/panels/PanelTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using frame::UserMenuFacts;
using frame::UserMenuOwner;

// The items one a line: "id text", "-" for a separator, "~" before a greyed and "*" before a
// checked text, a popup's items indented under it.
std::vector<std::string> Lines(const std::vector<platform::MenuItemTemplate>& items,
                               const std::string& indent = "") {
    // The separator test comes first, so a separator's id and text are never shown. The marks are
    // ranked: an item that is both greyed and checked gets only "~".
    std::vector<std::string> lines;
    for (const auto& item : items) {
        if ((item.flags & MF_SEPARATOR) != 0) {
            lines.push_back(indent + "-");
            continue;
        }
        std::string mark = (item.flags & MF_GRAYED) != 0 ? "~" : (item.flags & MF_CHECKED) != 0 ? "*" : "";
        lines.push_back(indent + std::to_string(item.id) + " " + mark + item.text);
        // A popup's items follow their own heading, two spaces deeper for each level, so one flat
        // list can be compared for both order and nesting.
        for (const std::string& sub : Lines(item.popup, indent + "  ")) {
            lines.push_back(sub);
        }
    }
    return lines;
}

// The starting facts that each case then bends. Three wins and one loss in block[1] and block[2]
// give the four games and the 75.0% expected below.
UserMenuFacts Other() {
    UserMenuFacts facts;
    facts.owner = UserMenuOwner::Core;
    facts.name = "对手";
    facts.level = "新手";
    facts.block[0] = 10;
    facts.block[1] = 3;
    facts.block[2] = 1;
    return facts;
}

TEST(UserMenuModelTest, TheItemsFollowTheFactsCaseByCase) {
    // No case in this table touches the score block or the level, so these three lines are the
    // same in each expected menu: 3 won of 3 + 1 played is 75.0%. The information lines share the
    // id 32774.
    const std::vector<std::string> tail = {"32774 积分:10 胜:3 失败:1 总局数:4",
                                           "32774 级别: 新手 胜率: 75.0%", "32774 网络延时: 0"};
    // Each expected list is the whole menu in order, so a stray separator or a moved item fails as
    // surely as a wrong text.
    const struct {
        const char* name;
        std::function<void(UserMenuFacts&)> change;
        std::vector<std::string> expected;
    } cases[] = {
        {"another user with props off",
         [](UserMenuFacts& f) { f.offerProps = false; },
         {"130 与对手交谈", "32773 检查 对手 的网络状况", "109 将 对手 踢出房间（会员特权）", "-",
          "383 加为好友...", "183 设为[喜爱]玩家", "184 设为[厌恶]玩家", "-", tail[0], tail[1], tail[2], "-",
          "380 显示详细信息...", "399 设置旁观选项..."}},
        {"seat allocation: another user's menu is short",
         [](UserMenuFacts& f) {
             // With full off, talk, friends, relations and details all go, and so does the
             // separator that otherwise stands before the last group: 399 follows the score lines
             // directly.
             f.full = false;
             f.offerProps = false;
         },
         {"32773 检查 对手 的网络状况", "109 将 对手 踢出房间（会员特权）", "-", tail[0], tail[1], tail[2],
          "399 设置旁观选项..."}},
        {"self: the kick greyed, no chat, friends or relations; no props gives the plain item",
         [](UserMenuFacts& f) {
             // offerProps is left as it was and the props list is empty, so the item is the plain
             // 382. The network line says "自己" whatever the name is, while the kick line still
             // uses the name.
             f.self = true;
             f.name = "我";
         },
         {"382 对自己使用道具", "32773 检查自己的网络状况", "109 ~将 我 踢出房间（会员特权）", "-", tail[0],
          tail[1], tail[2], "-", "380 显示详细信息...", "399 设置旁观选项..."}},
        {"a running check, a target, a liked looker-on of mine with a club, and two props",
         [](UserMenuFacts& f) {
             // A check already running both greys the item and changes its text. Being the chat
             // target swaps item 130 for 138, and watching the local player adds the pair 131 and
             // 132 in a group of its own.
             f.checkingNetwork = true;
             f.isChatTarget = true;
             f.hasChatTarget = true;
             f.chatTargetName = "对手";
             f.watchesLocal = true;
             f.relation = 1;
             f.club = "棋社";
             // Prop ids count up from 401 in list order, and 400 closes the popup. A count of 0
             // drops the number but keeps the space after the name, hence "402 鸡蛋 " with its
             // trailing blank.
             f.props = {{"鲜花", 2}, {"鸡蛋", 0}};
         },
         {"0 对 TA 使用道具",
          "  401 鲜花 （数量：2）",
          "  402 鸡蛋 ",
          "  400 我的道具...",
          "138 取消与对手交谈",
          "32773 ~正在检查 对手 的网络状况...",
          "109 将 对手 踢出房间（会员特权）",
          "-",
          "131 允许 对手 观看",
          "132 不允许 对手 观看",
          "-",
          "383 加为好友...",
          "183 *设为[喜爱]玩家",
          "184 设为[厌恶]玩家",
          "-",
          "32774 所属社团：棋社",
          "-",
          tail[0],
          tail[1],
          tail[2],
          "-",
          "380 显示详细信息...",
          "399 设置旁观选项..."}},
    };
    for (const auto& c : cases) {
        // The facts are built anew for each case, so no change leaks into the next one.
        UserMenuFacts facts = Other();
        c.change(facts);
        EXPECT_EQ(Lines(frame::BuildUserMenu(facts)), c.expected) << c.name;
    }
}

TEST(UserMenuModelTest, TheLevelLineFollowsTheScoreMode) {
    // Mode 2 reads block[1] as the games played and block[2] as the escapes: 1 of 4 gives 25.0%,
    // and no games gives 0.00% rather than a division by zero. In mode 1 the draw counts in the
    // total, 2 + 1 + 2 = 5, but the win rate fits 2 of the 4 games won or lost, 50.0%.
    const struct {
        int mode;
        int block[5];
        const char* level;
        const char* line;
        const char* standing;
    } cases[] = {
        {2, {10, 0, 3, 0, 0}, "新手", "积分:10 总局数:0", "级别: 新手 逃跑: 0.00%"},
        {2, {10, 4, 1, 0, 0}, "新手", "积分:10 总局数:4", "级别: 新手 逃跑: 25.0%"},
        {0, {10, 0, 0, 0, 0}, "", "积分:10 胜:0 失败:0 总局数:0", ""},
        {1, {10, 2, 2, 1, 1}, "", "积分:10 胜:2 和:1 失败:2 总局数:5", " 胜率: 50.0% 逃跑: 25.0%"},
    };
    for (const auto& c : cases) {
        UserMenuFacts facts = Other();
        facts.scoreMode = c.mode;
        facts.level = c.level;
        // All five numbers are replaced, so nothing of the block set in Other() is left to colour
        // the result.
        std::memcpy(facts.block, c.block, sizeof(c.block));
        const std::vector<std::string> lines = Lines(frame::BuildUserMenu(facts));
        // The search wants an exact whole line but not a place in the menu. An empty standing
        // therefore looks for "32774 " with nothing after it: the line must still be there when
        // there is no level and no game.
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("32774 ") + c.line), lines.end())
            << c.line;
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("32774 ") + c.standing), lines.end())
            << c.mode << " [" << c.standing << "]";
    }
}

// The core's menu over the panel tests' recorded table: the local player, his opponent and a
// looker-on watching the local player.
class CoreUserMenuTest : public ::testing::Test {
protected:
    static constexpr WORD kLocal = 1;
    static constexpr WORD kOther = 2;
    static constexpr WORD kLooker = 3;

    // The looker-on is tied to the local player by name, so m_Looker.lookon has to repeat
    // m_Local.name exactly. The users are only recorded here; a failed ASSERT in this method keeps
    // the test body from running.
    void SetUp() override {
        platform::display::InstallPresenter();
        m_Local.index = kLocal;
        m_Local.name = "本地玩家";
        m_Other.index = kOther;
        m_Other.name = "对手";
        m_Looker.index = kLooker;
        m_Looker.name = "旁观者";
        m_Looker.player = false;
        m_Looker.lookon = "本地玩家";
        for (test::panels::TableUser* user : {&m_Local, &m_Other, &m_Looker}) {
            m_Core.Add(*user);
        }
        m_Sink.gameInfo.scoreMode = 0;
        // The handle is a plain number, not a real window. It comes back as the bytes 34 12 00 00
        // in the payload checked by the commands test, so the two must change together.
        ASSERT_TRUE(m_Menu.CreateHidden(reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x1234))));
        ASSERT_TRUE(m_Menu.Init(&m_Core, &m_Sink, kLocal, 0, 0));
    }
    // The globals point at members of this fixture, which are gone after the test; clearing them
    // keeps the next test from reaching a dead core or sink. The index goes back to 0xFFFF, the
    // value for no user.
    void TearDown() override {
        platform::SetMenuResponder({});
        m_Menu.DestroyWindow();
        g_pFrameCore = nullptr;
        g_pRightViewSink = nullptr;
        g_wLocalUserIndex = 0xFFFF;
    }
    // The texts of a user's menu as the platform was asked to track it, answered with `choose`.
    std::vector<platform::MenuRequest::Item> MenuOf(WORD user, UINT choose = 0) {
        std::vector<platform::MenuRequest::Item> items;
        // The responder holds references to this method's own variables, so it has to be taken out
        // again before the method returns. The items are copied while the menu is being tracked,
        // and `choose` is then handed back as the picked id.
        platform::SetMenuResponder([&](const platform::MenuRequest& request) {
            items = request.items;
            return choose;
        });
        EXPECT_TRUE(m_Menu.ShowUserMenu(user));
        platform::SetMenuResponder({});
        return items;
    }
    static bool Has(const std::vector<platform::MenuRequest::Item>& items, UINT id) {
        return std::any_of(items.begin(), items.end(), [id](const auto& item) { return item.id == id; });
    }

    // The order of these members matters: the sink is built from the core, so the core must be
    // declared before it. The menu comes last and so is destroyed first, while the objects it was
    // given still exist.
    test::panels::TableUser m_Local, m_Other, m_Looker;
    test::panels::TableCore m_Core;
    test::panels::TableSink m_Sink{m_Core};
    CUserMenu m_Menu;
};

TEST_F(CoreUserMenuTest, InitNeedsBothInterfacesAndSetsTheSharedValues) {
    CUserMenu other;
    // A refused Init must leave the shared values alone: index 5 is passed both times, and the
    // global still holds kLocal afterwards.
    EXPECT_FALSE(other.Init(nullptr, &m_Sink, 5, 0, 0));
    EXPECT_FALSE(other.Init(&m_Core, nullptr, 5, 0, 0));
    EXPECT_EQ(g_wLocalUserIndex, kLocal);
    m_Menu.SetLocalUser(kOther);
    EXPECT_EQ(g_wLocalUserIndex, kOther);
    EXPECT_EQ(g_pFrameCore, &m_Core);
    EXPECT_FALSE(m_Menu.ShowUserMenu(0xFFFF));
    EXPECT_FALSE(m_Menu.ShowUserMenu(77));
}

TEST_F(CoreUserMenuTest, SeatAllocationShortensOthersMenusButNotTheLocalPlayers) {
    m_Menu.SetRestricted(TRUE);
    auto items = MenuOf(kOther);
    // These are the items that seat allocation takes from another user's menu; the spectating
    // options, 399, stay.
    for (UINT id : {382u, 130u, 383u, 183u, 184u, 380u}) {
        EXPECT_FALSE(Has(items, id)) << id;
    }
    EXPECT_TRUE(Has(items, 399));
    // The local player's own menu stays full under the same restriction. It is the only full menu
    // so far, which is why the count of questions to the props client below is 1 and has to be
    // read before more menus are opened.
    items = MenuOf(kLocal);
    EXPECT_TRUE(Has(items, 382));
    EXPECT_TRUE(Has(items, 380));
    EXPECT_EQ(items[0].text, "对自己使用道具");
    // The props client is asked only for a full menu.
    EXPECT_EQ(m_Sink.propsClientAsked, 1);

    // Without a props client there is no props item at all.
    m_Menu.SetRestricted(FALSE);
    // This differs from an empty props list, which still leaves the plain item 382.
    m_Sink.propsClient = false;
    EXPECT_FALSE(Has(MenuOf(kOther), 382));
    // The looker-on of the local player may be allowed or denied.
    EXPECT_TRUE(Has(MenuOf(kLooker), 131));
}

TEST_F(CoreUserMenuTest, CommandsGoToTheSinkAndTheRoomForTheMenuUser) {
    MenuOf(kOther, frame::kMenuTalk);
    EXPECT_EQ(m_Sink.target, kOther);
    MenuOf(kOther, frame::kMenuStopTalk);
    EXPECT_EQ(m_Sink.target, 0xFFFF);
    MenuOf(kOther, frame::kMenuCheckNetwork);
    EXPECT_EQ(m_Sink.networkChecks, std::vector<WORD>{kOther});

    // Kick and relations never act on the local player.
    MenuOf(kLocal, frame::kMenuKick); // greyed: not chosen
    // Sent directly, the command passes by the greyed item, so the handler itself must refuse it.
    // It acts for the user whose menu was shown last, here the local player.
    m_Menu.SendMessage(WM_COMMAND, frame::kMenuKick);
    m_Menu.SendMessage(WM_COMMAND, frame::kMenuLike);
    EXPECT_TRUE(m_Sink.userCommands.empty());
    EXPECT_TRUE(m_Sink.relations.empty());
    MenuOf(kOther, frame::kMenuKick);
    // Choosing the relation already held takes it back: like on relation 1 asks for 0. The
    // recording sink does not change the user, so dislike still starts from 1 and asks for 2.
    m_Other.relation = 1;
    MenuOf(kOther, frame::kMenuLike);
    MenuOf(kOther, frame::kMenuDislike);
    ASSERT_EQ(m_Sink.userCommands.size(), 1u);
    EXPECT_EQ(m_Sink.userCommands[0].code, kUserKick);
    EXPECT_EQ(m_Sink.userCommands[0].a, kOther);
    EXPECT_EQ(m_Sink.relations, (std::vector<std::pair<WORD, int>>{{kOther, 0}, {kOther, 2}}));

    // Details and friends: the frame's main window and the user, six bytes.
    MenuOf(kOther, frame::kMenuDetails);
    MenuOf(kOther, frame::kMenuAddFriend);
    ASSERT_EQ(m_Core.sent.size(), 2u);
    EXPECT_EQ(m_Core.sent[0].command, IPC_CMD_SHOW_USER_INFO);
    // The window 0x1234 as four bytes, low byte first, then the user index 2 as two bytes.
    EXPECT_EQ(m_Core.sent[0].payload, (std::vector<BYTE>{0x34, 0x12, 0, 0, kOther, 0}));
    EXPECT_EQ(m_Core.sent[1].command, IPC_CMD_ADD_FRIEND);

    // My props, a prop used on him, and the voice call that no item carries.
    m_Sink.userCommands.clear();
    MenuOf(kOther, frame::kMenuNoProps);
    // A prop command carries its place in the list: 405 - 401 = 4. The target is still kOther,
    // whose menu was the last one opened.
    m_Menu.SendMessage(WM_COMMAND, 405);
    m_Menu.SendMessage(WM_COMMAND, frame::kMenuVoiceCall);
    m_Menu.SendMessage(WM_COMMAND, frame::kMenuNothing);
    // Four commands but three records: kMenuNothing must add none.
    ASSERT_EQ(m_Sink.userCommands.size(), 3u);
    EXPECT_EQ(m_Sink.userCommands[0].code, kUserMyProps);
    EXPECT_EQ(m_Sink.userCommands[1].code, kUserUseProp);
    EXPECT_EQ(m_Sink.userCommands[1].a, 4);
    EXPECT_EQ(m_Sink.userCommands[1].b, kOther);
    EXPECT_EQ(m_Sink.userCommands[2].code, kUserVoiceCall);
}

} // namespace
