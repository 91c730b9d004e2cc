// The frame's windows headless: the game host's forwarding and sizing, the function buttons'
// invitations and switches, the panel's IRightView contract and seat positions, and the frame
// dialog's fold, sound pair and message board.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/base/PanelGlobals.h"
#include "frame/base/RightViewSink.h"
#include "frame/base/SkinDefs.h"
#include "frame/core/GameStatic.h"
#include "frame/core/Quillet.h"
#include "frame/core/QuilletDlg.h"
#include "frame/core/QuilletOperations.h"
#include "frame/panels/BuiltInPanel.h"
#include "frame/panels/FuncButtonArea.h"
#include "frame/panels/RightViewDlg.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/gdi/ResourceStore.h"
#include "platform/sys/Folders.h"
#include "platform/user/User.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/RecordingGameView.h"
#include "tests/support/TestWindow.h"
#include "tests/support/WindowLayout.h"

#include "lobby/core/channel/FrameUserRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the game host, the button row, the right panel and the frame dialog and checks them by
// window styles, positions and recorded calls. The simpler tests give the windows a fake core and
// a fake sink with hand-filled function tables; the FrameDialogTest family connects a real core,
// panel and dialog instead. Skin values, start values, the core and sink pointers and the chair
// numbers are globals shared by these windows, so SetUp must prepare them before a window is
// created and TearDown must leave nothing pointing into a finished test.
constexpr int kInvite = 1065;

// The core as the function buttons reach it: the local user's status (none when negative) and
// the seated count.
struct FakeCore : IQuillet {
    int status = 0;
    int seated = 1;
};
struct FakeUser : IClientUserInfo {
    int status = 0;
};
// One record serves every call: GetMyUserInfo refreshes it from the core's status, so a pointer
// handed out earlier sees the newest status too.
FakeUser g_User;

// Only GetUserStatus is filled in. The other entries stay null, so a window that starts to use
// another function needs it added here first.
const IClientUserInfoVtbl kUserTable = [] {
    IClientUserInfoVtbl table{};
    table.GetUserStatus = [](const IClientUserInfo* self) {
        return static_cast<const FakeUser*>(self)->status;
    };
    return table;
}();

// Entries not set here stay null. GetUserInfo and IsPropertyEnabled answer FALSE, so the windows
// see no other users and no property feature.
const IQuilletVtbl kCoreTable = [] {
    IQuilletVtbl table{};
    table.GetMyUserInfo = [](IQuillet* self, IClientUserInfo** out) -> BOOL {
        const auto* core = static_cast<FakeCore*>(self);
        if (core->status < 0) {
            return FALSE;
        }
        g_User.vtbl = &kUserTable;
        g_User.status = core->status;
        *out = &g_User;
        return TRUE;
    };
    table.GetSeatedCount = [](IQuillet* self) { return static_cast<FakeCore*>(self)->seated; };
    table.GetUserInfo = [](IQuillet*, WORD, IClientUserInfo**) -> BOOL { return FALSE; };
    table.IsPropertyEnabled = [](IQuillet*) -> BOOL { return FALSE; };
    return table;
}();

// The panel's sink as the buttons call it.
struct RecordingSink : IRightViewSink {
    std::vector<int> commands;
    // The code and first argument of each user command. For kUserOpenPage that argument is a
    // pointer to text, so 0 is stored here and the text itself is copied into pages.
    std::vector<std::pair<int, INT_PTR>> userCommands;
    std::vector<std::string> pages;
    // What GetOption answers for the sound switch, and below for the user in/out switch; any other
    // code gets 0.
    INT_PTR sound = 1;
    INT_PTR userInOut = 1;
};
const IRightViewSinkVtbl kSinkTable = [] {
    IRightViewSinkVtbl table{};
    table.DoCommand = [](IRightViewSink* self, int code) {
        static_cast<RecordingSink*>(self)->commands.push_back(code);
    };
    table.DoUserCommand = [](IRightViewSink* self, int code, INT_PTR a, INT_PTR) {
        auto* sink = static_cast<RecordingSink*>(self);
        sink->userCommands.emplace_back(code, code == kUserOpenPage ? 0 : a);
        if (code == kUserOpenPage) {
            sink->pages.emplace_back(reinterpret_cast<const char*>(a));
        }
    };
    table.GetOption = [](IRightViewSink* self, int code, void*) -> INT_PTR {
        auto* sink = static_cast<RecordingSink*>(self);
        return code == kOptionSound ? sink->sound : code == kOptionShowUserInOut ? sink->userInOut : 0;
    };
    return table;
}();

class FrameWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        m_SavedSkin = g_SkinDefs;
        g_SkinDefs.SplitterWidth = 10;
        g_SkinDefs.FuncButtonCX = 40;
        g_SkinDefs.FuncButtonCY = 20;
        g_SkinDefs.FuncAreaHeight = 30;
        g_SkinDefs.TitleCloseButtonCY = 18;
        // Clicks on the switches change this global record, so each test starts again from the
        // defaults.
        frame::StartValues() = {};
        ASSERT_TRUE(m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE | WS_MAXIMIZEBOX, 0, 0, 1280, 800,
                                      nullptr, nullptr));
        m_Core.vtbl = &kCoreTable;
        m_Sink.vtbl = &kSinkTable;
        // The presenter replaces the real box, which would wait for a user, and answers Ok at
        // once. It captures the fixture, so TearDown has to remove it.
        frame::SetMessageBoxPresenter(
            [this](HWND, const std::string& text, const std::string&, frame::BoxKind) {
                m_Boxes.push_back(text);
                return frame::BoxAnswer::Ok;
            });
    }
    void TearDown() override {
        frame::SetMessageBoxPresenter(nullptr);
        m_Parent.DestroyWindow();
        g_SkinDefs = m_SavedSkin;
        // Both pointers may refer to members of this fixture, which are gone once the test ends.
        g_pFrameCore = nullptr;
        g_pRightViewSink = nullptr;
        g_nChairCount = 1;
        g_nLocalChair = -1;
        frame::ForwardedMessages().clear();
    }
    // The control's own visibility, whatever its parents'.
    static bool Shown(HWND dialog, int id) {
        // IsWindowVisible would answer FALSE for a control with a hidden parent, so the style bit
        // is read instead.
        return (GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    // Sends the parent the WM_COMMAND that a button press causes. The button itself is bypassed,
    // so the handler runs even when the button is disabled; the test of the fourth invitation
    // relies on this.
    static void Click(HWND dialog, int id) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    CSkinDefs m_SavedSkin;
    CWnd m_Parent;
    FakeCore m_Core;
    RecordingSink m_Sink;
    std::vector<std::string> m_Boxes;
};

TEST_F(FrameWindowsTest, TheGameHostForwardsRegisteredMessagesAndKeepsTheGameAtItsSize) {
    CGameStatic area;
    ASSERT_TRUE(area.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_Parent, 1186));
    const HWND game = test::CreateTestWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, area.GetSafeHwnd());
    area.SetGameWindow(game);
    constexpr UINT kRegistered = WM_USER + 77;
    MSG message{game, kRegistered, 5, 6, 0, {}};
    // The code is not registered yet, so the host leaves the message to the normal dispatch.
    EXPECT_FALSE(area.PreTranslateMessage(&message));
    frame::ForwardedMessages().insert(kRegistered);
    test::MessageLog::Instance().Clear();
    EXPECT_TRUE(area.PreTranslateMessage(&message));
    // A TRUE answer ends the message's way through the loop, so the host itself must have
    // delivered it, and exactly once.
    EXPECT_EQ(test::MessageLog::Instance().Messages(game, {kRegistered}).size(), 1u);
    frame::ForwardedMessages().erase(kRegistered);
    EXPECT_FALSE(area.PreTranslateMessage(&message));

    area.MoveWindow(0, 0, 400, 250, TRUE);
    RECT rect{};
    GetClientRect(game, &rect);
    EXPECT_EQ(rect.right, 400);
    EXPECT_EQ(rect.bottom, 250);
    // Once detached, the game window no longer follows the host: it stays 400 wide while the host
    // shrinks to 320.
    area.SetGameWindow(nullptr);
    area.MoveWindow(0, 0, 320, 240, TRUE);
    GetClientRect(game, &rect);
    EXPECT_EQ(rect.right, 400);
}

TEST_F(FrameWindowsTest, TheFunctionButtonsShareWhatTheyLeaveAsGaps) {
    // Three buttons leave four gaps: (100 - 3 * 40) / 4 = -5, which is below the minimum, and (280
    // - 3 * 60) / 4 = 25.
    EXPECT_EQ(CFuncButtonArea::ButtonGap(100, 40), 5); // -5 is raised to 5
    EXPECT_EQ(CFuncButtonArea::ButtonGap(280, 60), 25);
    CFuncButtonArea area(&m_Parent);
    ASSERT_TRUE(area.Create(CFuncButtonArea::kTemplateId, &m_Parent));
    area.MoveWindow(0, 0, 280, 30, TRUE);
    RECT exit{};
    GetWindowRect(GetDlgItem(area.GetSafeHwnd(), 1015), &exit);
    MapWindowPoints(nullptr, area.GetSafeHwnd(), reinterpret_cast<POINT*>(&exit), 2);
    // At 280 wide the gap is (280 - 3 * 40) / 4 = 40, and the third button stands after two
    // buttons and three gaps. Its top centres 20 pixels in a row of 30.
    EXPECT_EQ(exit.left, 2 * 40 + 3 * 40);
    EXPECT_EQ(exit.top, 5);
}

TEST_F(FrameWindowsTest, TheSoundAndUserInOutSwitchesSitClearOfEachOtherAndTheRow) {
    g_pFrameCore = &m_Core;
    g_pRightViewSink = &m_Sink;
    CFuncButtonArea area(&m_Parent);
    ASSERT_TRUE(area.Create(CFuncButtonArea::kTemplateId, &m_Parent));
    area.MoveWindow(0, 0, 274, 30, TRUE);
    area.RefreshButtons();
    const auto rectOf = [&area](int id) {
        RECT rect{};
        GetWindowRect(GetDlgItem(area.GetSafeHwnd(), id), &rect);
        MapWindowPoints(nullptr, area.GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    // Only one of each pair is shown at a time, so the visible one is looked up before the overlap
    // check.
    const int sound = Shown(area.GetSafeHwnd(), 1093) ? 1093 : 1003;
    const int inOut = Shown(area.GetSafeHwnd(), 1094) ? 1094 : 1095;
    ASSERT_TRUE(Shown(area.GetSafeHwnd(), sound) && Shown(area.GetSafeHwnd(), inOut));
    std::vector<RECT> shown{rectOf(sound), rectOf(inOut), rectOf(1013), rectOf(1062), rectOf(1015)};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GE(shown[i].left, 0) << i;
        EXPECT_LE(shown[i].right, 274) << i;
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            RECT both{};
            // IntersectRect answers FALSE for rectangles that merely touch, so neighbours may
            // share an edge.
            EXPECT_FALSE(IntersectRect(&both, &shown[i], &shown[j])) << i << " covers " << j;
        }
    }
    // Each pair shares its place, so the switch does not move when clicked.
    EXPECT_EQ(rectOf(1093).left, rectOf(1003).left);
    EXPECT_EQ(rectOf(1094).left, rectOf(1095).left);
}

TEST_F(FrameWindowsTest, ThreeInvitationsThenTheButtonWaitsForTheNextRoom) {
    g_pFrameCore = &m_Core;
    g_pRightViewSink = &m_Sink;
    g_nChairCount = 2;
    CFuncButtonArea area(&m_Parent);
    ASSERT_TRUE(area.Create(CFuncButtonArea::kTemplateId, &m_Parent));
    area.RefreshButtons();
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(area.GetSafeHwnd(), kInvite)));
    for (int i = 0; i < 3; ++i) {
        Click(area.GetSafeHwnd(), kInvite);
    }
    EXPECT_EQ(m_Sink.commands, (std::vector<int>{kSinkInvite, kSinkInvite, kSinkInvite}));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(area.GetSafeHwnd(), kInvite)));
    // The button is disabled by now, yet the command still reaches the handler, which must refuse
    // by its own count and say so in one box.
    Click(area.GetSafeHwnd(), kInvite);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_NE(m_Boxes[0].find("邀请次数已满"), std::string::npos);
    // The refresh does more than update the buttons: it sets the invitation count back to 0, so
    // another three can be sent.
    area.RefreshButtons();
    EXPECT_EQ(area.InvitationCount(), 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(area.GetSafeHwnd(), kInvite)));
}

TEST_F(FrameWindowsTest, InvitationsNeedASeatAFreeChairAndNoGame) {
    g_pFrameCore = &m_Core;
    g_pRightViewSink = &m_Sink;
    g_nChairCount = 2;
    CFuncButtonArea area(&m_Parent);
    ASSERT_TRUE(area.Create(CFuncButtonArea::kTemplateId, &m_Parent));
    // Each row breaks one condition: no local user (status -1), a status of 2, or both of the two
    // chairs taken.
    const struct {
        int status;
        int seated;
        const char* shown;
    } cases[] = {{-1, 1, "没有联机"}, {2, 1, "正在游戏或者旁观"}, {0, 2, "已经没有空位"}};
    for (const auto& c : cases) {
        m_Core.status = c.status;
        m_Core.seated = c.seated;
        m_Boxes.clear();
        Click(area.GetSafeHwnd(), kInvite);
        ASSERT_EQ(m_Boxes.size(), 1u) << c.shown;
        EXPECT_NE(m_Boxes[0].find(c.shown), std::string::npos) << c.shown;
    }
    // Status 1 passes the checks, yet the refresh enables the button only for status 0.
    m_Core.status = 1;
    m_Core.seated = 1;
    Click(area.GetSafeHwnd(), kInvite);
    // The list holds a single entry, which also proves that the three refused clicks above sent
    // nothing.
    EXPECT_EQ(m_Sink.commands, std::vector<int>{kSinkInvite});
    area.RefreshButtons();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(area.GetSafeHwnd(), kInvite)));
}

TEST_F(FrameWindowsTest, TheSwitchesAndPagesGoThroughTheSink) {
    // No core is set in this test: the switches and pages must work through the sink alone.
    g_pRightViewSink = &m_Sink;
    CFuncButtonArea area(&m_Parent);
    ASSERT_TRUE(area.Create(CFuncButtonArea::kTemplateId, &m_Parent));
    m_Sink.sound = 0;
    // The refresh takes the sink's answer over into the start values and shows the matching button
    // of the pair, here 1003 for sound off.
    area.RefreshButtons();
    EXPECT_FALSE(frame::StartValues().soundOn);
    EXPECT_TRUE(Shown(area.GetSafeHwnd(), 1003));
    // Clicking the button that shows the off state turns the sound on, so the other one, 1093,
    // takes its place.
    Click(area.GetSafeHwnd(), 1003);
    EXPECT_TRUE(frame::StartValues().soundOn);
    EXPECT_TRUE(Shown(area.GetSafeHwnd(), 1093));
    Click(area.GetSafeHwnd(), 1057);
    Click(area.GetSafeHwnd(), 1015);
    ASSERT_EQ(m_Sink.pages.size(), 1u);
    EXPECT_EQ(m_Sink.pages[0], frame::StartValues().webSite + "/CorvaneJump/Gold/Introduction/");
    // The sound click came first, with 1 for on. The page command follows it in the same list, so
    // only the front entry is compared.
    EXPECT_EQ(m_Sink.userCommands.front(), std::make_pair(static_cast<int>(kUserSound), INT_PTR{1}));
    EXPECT_EQ(m_Sink.commands, std::vector<int>{kSinkClose});
}

TEST_F(FrameWindowsTest, ThePanelTakesOneToSixChairsAndBothPointers) {
    CRightViewDlg panel;
    IRightView* view = &panel;
    // Four refusals: a missing sink, a missing core, no chairs, and one chair more than the six
    // allowed.
    EXPECT_FALSE(view->vtbl->Initialize(view, &m_Core, nullptr, 0, 2));
    EXPECT_FALSE(view->vtbl->Initialize(view, nullptr, &m_Sink, 0, 2));
    EXPECT_FALSE(view->vtbl->Initialize(view, &m_Core, &m_Sink, 0, 0));
    EXPECT_FALSE(view->vtbl->Initialize(view, &m_Core, &m_Sink, 0, 7));
    // Refused calls must not leave half of their arguments in the globals, so the core pointer is
    // still null here.
    EXPECT_EQ(g_pFrameCore, nullptr);
    EXPECT_TRUE(view->vtbl->Initialize(view, &m_Core, &m_Sink, 0, 6));
    EXPECT_EQ(g_pFrameCore, &m_Core);
    EXPECT_EQ(g_pRightViewSink, &m_Sink);
    EXPECT_EQ(g_nChairCount, 6);

    EXPECT_EQ(view->vtbl->Command(view, kRightViewSeatRect, 3, nullptr), 0);
    // With six chairs the valid numbers are 0 to 5, so chair 6 is refused.
    EXPECT_FALSE(view->vtbl->OnSeatMouse(view, 6, WM_LBUTTONUP));
    EXPECT_FALSE(view->vtbl->GetComponentContext(view, nullptr));
    EXPECT_TRUE(view->vtbl->SetLocalUser(view, 7, "本地玩家"));
    EXPECT_EQ(g_wLocalUserIndex, 7);
    EXPECT_STREQ(panel.LocalName(), "本地玩家");
    const std::string longUrl(400, 'u');
    view->vtbl->SetAdUrl(view, longUrl.c_str());
    // The 400-byte address is cut to 259 bytes instead of being refused.
    EXPECT_EQ(std::strlen(panel.AdUrl()), 259u);
}

TEST(SeatPositionTest, PositionsCountFromTheLocalPlayersChair) {
    EXPECT_EQ(frame::SeatPosition(1, 2, 1), 0);
    EXPECT_EQ(frame::SeatPosition(0, 2, 1), 1);
    EXPECT_EQ(frame::SeatChair(1, 2, 1), 0);
    // Chair to position and back must give the same chair for each local chair of four; a change
    // to one function needs the matching change in the other.
    for (int local = 0; local < 4; ++local) {
        for (int chair = 0; chair < 4; ++chair) {
            EXPECT_EQ(frame::SeatChair(frame::SeatPosition(chair, 4, local), 4, local), chair);
        }
    }
}

TEST_F(FrameWindowsTest, ThePanelStacksItsPartsFromTheSkinsValues) {
    g_SkinDefs.AvatarDialogHeight = 120;
    g_SkinDefs.LeftBorder = 4;
    g_SkinDefs.RightBorder = 4;
    g_SkinDefs.PropertyFrameWidth = 4;
    // The arguments are the client's width and height, the 56 pixels kept for the property bar,
    // and the size of the target box.
    const auto layout = CRightViewDlg::ComputeLayout(270, 700, 56, SIZE{60, 20});
    EXPECT_EQ(layout.card.right, 270) << "the card spans the client, not past it";
    EXPECT_EQ(layout.card.bottom, 120);
    EXPECT_EQ(layout.list.left, 4);
    EXPECT_EQ(layout.list.top, 120);
    EXPECT_EQ(layout.list.bottom, 120 + 105);
    EXPECT_EQ(layout.list.right, 4 + 270 - 8);
    EXPECT_EQ(layout.propsBar.top, 225 + 4);
    // Of the 56 pixels, 4 stay free above the bar and 4 below it, the skin's PropertyFrameWidth:
    // 229 + 48 + 4 = 281, where the function row starts.
    EXPECT_EQ(layout.propsBar.bottom - layout.propsBar.top, 48);
    EXPECT_EQ(layout.functions.top, 120 + 105 + 56);
    EXPECT_EQ(layout.chat.top, layout.functions.bottom);
    // That makes 341 pixels, from 311 to 652. The target box follows 4 pixels lower at 656, and
    // the input 2 pixels below that box: 656 + 20 + 2 = 678.
    EXPECT_EQ(layout.chat.bottom - layout.chat.top, 700 - 120 - 105 - 30 - 56 - 48);
    EXPECT_EQ(layout.target.left, 8);
    EXPECT_EQ(layout.target.top, 656);
    EXPECT_EQ(layout.tools[0].left, 8 + 60 + 15);
    // Four tool buttons of 18 pixels each stand side by side from 83 and end at 155.
    EXPECT_EQ(layout.tools[3].right, 8 + 60 + 15 + 4 * 18);
    EXPECT_EQ(layout.input.top, 678);
    EXPECT_EQ(layout.send.left, 270 - 25);
}

// Connects a real core, panel and dialog. The dialog gets its record, panel, core and game view
// before Create, since its controls are built from them; the core can be told the dialog's handle
// only after Create has made the window.
class FrameDialogTest : public FrameWindowsTest {
protected:
    void SetUp() override {
        FrameWindowsTest::SetUp();
        // The switches are written to the game's settings file, under the program folder.
        platform::SetProgramFolderForTest(m_Program.Folder().string());
        tagGameInfo info;
        info.Reset();
        platform::CopyGbk(info.moduleShortName, "DialogGame");
        info.panelWidth = 220;
        // Derived fixtures change the record here, before the core and the dialog are given it, so
        // the first layout already follows the change.
        PrepareGameInfo(info);
        ASSERT_TRUE(m_Quillet.Init(&m_View, &info, m_Parent.GetSafeHwnd(), "DialogGame"));
        m_Dialog.SetGameInfo(&info);
        m_Dialog.SetPanel(&m_Panel);
        m_Dialog.SetCore(&m_Quillet);
        m_Dialog.SetGameView(&m_View);
        ASSERT_TRUE(m_Dialog.Create(&m_Parent));
        m_Quillet.SetDialogWindow(m_Dialog.GetSafeHwnd());
        // The expected positions in the derived tests count from this 1280 x 800 client.
        m_Dialog.MoveWindow(0, 0, 1280, 800, TRUE);
    }
    void TearDown() override {
        // The dialog is a child of m_Parent, so it goes before the base class destroys the parent.
        m_Dialog.DestroyWindow();
        FrameWindowsTest::TearDown();
        platform::SetProgramFolderForTest("");
    }
    // What the game's record says besides the table's usual values.
    virtual void PrepareGameInfo(tagGameInfo&) {}
    // The bar's left edge in the dialog's client coordinates. GetWindowRect answers in screen
    // coordinates, so both corners are mapped back before use.
    int BarLeft() {
        RECT bar{};
        GetWindowRect(m_Dialog.Splitter().GetSafeHwnd(), &bar);
        MapWindowPoints(nullptr, m_Dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&bar), 2);
        return bar.left;
    }
    // The board as the room passes it on (the one layout both ends share).
    void SendBoard(const char* name, const char* phrase, DWORD seconds) {
        // The record starts zeroed and only the bytes of the texts are copied, so a zero ends each
        // text that is shorter than its field.
        BYTE board[frame_msg_board::kSize] = {};
        std::memcpy(board + frame_msg_board::kPosterAt, name, std::strlen(name));
        std::memcpy(board + frame_msg_board::kPhraseAt, phrase, std::strlen(phrase));
        // The seconds lie at a byte offset inside the record; copying them needs no alignment.
        std::memcpy(board + frame_msg_board::kSecondsLeftAt, &seconds, sizeof(seconds));
        // The record takes the same way as one from the room: into the core as a channel command,
        // and from there to the dialog window the core was given.
        m_Quillet.OnChannelCommand(IPC_CMD_MSG_BOARD, board, sizeof(board));
    }

    test::ProgramFolderCopy m_Program;
    test::RecordingGameView m_View;
    CQuillet m_Quillet;
    CBuiltInPanel m_Panel;
    CQuilletDlg m_Dialog;
};

TEST_F(FrameDialogTest, TheFoldButtonTucksThePanelAwayAndBringsItBack) {
    EXPECT_EQ(BarLeft(), 1280 - 280 - 5);
    // The splitter reports its button through this interface, so the test calls it the same way.
    ISplitterCallBack& callBack = m_Dialog;
    callBack.OnSplitterButton(&m_Dialog.Splitter(), nullptr);
    EXPECT_TRUE(m_Dialog.IsCollapsed());
    // Folding by the button leaves the 3-pixel border right of the bar: 1280 - 10 - 3 = 1267. The
    // resize below puts the bar at the edge itself, 1200 - 10 = 1190.
    EXPECT_EQ(BarLeft(), 1280 - 10 - 3);
    // A folded panel has no width to drag, so dragging is off until the panel is unfolded.
    EXPECT_FALSE(m_Dialog.Splitter().IsDragEnabled());
    // Folded after a resize: at the very edge.
    m_Dialog.MoveWindow(0, 0, 1200, 800, TRUE);
    EXPECT_EQ(BarLeft(), 1200 - 10);
    callBack.OnSplitterButton(&m_Dialog.Splitter(), nullptr);
    EXPECT_FALSE(m_Dialog.IsCollapsed());
    EXPECT_TRUE(m_Dialog.Splitter().IsDragEnabled());
}

// A game whose window record starts folded: its panel is folded from the first size on, and
// the game area covers the whole client at every size that follows.
class FoldedFrameDialogTest : public FrameDialogTest {
protected:
    void PrepareGameInfo(tagGameInfo& info) override { info.window.startFolded = 1; }
    // The game host's rectangle in the dialog's client coordinates, to be compared with the bar's
    // place.
    RECT GameArea() {
        RECT area{};
        const HWND game = GetDlgItem(m_Dialog.GetSafeHwnd(), 1186);
        GetWindowRect(game, &area);
        MapWindowPoints(nullptr, m_Dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&area), 2);
        return area;
    }
};

TEST_F(FoldedFrameDialogTest, AStartFoldedGameFillsTheClientAtEverySize) {
    EXPECT_TRUE(m_Dialog.IsCollapsed());
    const HWND main = m_Parent.GetSafeHwnd();
    // The start, a maximise and a restore, each as the main window lays its dialog out.
    const struct {
        const char* name;
        int show;
        int cx, cy;
    } sizes[] = {
        {"start", -1, 1280, 800}, {"maximised", SW_MAXIMIZE, 1400, 900}, {"restored", SW_RESTORE, 1024, 700}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        // The value -1 marks the start, where the main window's state is left alone.
        if (size.show >= 0) {
            ::ShowWindow(main, size.show);
        }
        // The parent here is a plain window that does not lay out its child, so the test makes the
        // move itself.
        m_Dialog.MoveWindow(0, 0, size.cx, size.cy, TRUE);
        EXPECT_EQ(BarLeft(), size.cx - 10);
        const RECT area = GameArea();
        EXPECT_EQ(area.left, 3);
        EXPECT_EQ(area.top, 25);
        // The game area ends exactly where the folded bar begins, for instance at 1270 in a client
        // 1280 wide.
        EXPECT_EQ(area.right, size.cx - 10);
        EXPECT_EQ(area.bottom, size.cy - 3);
    }
    EXPECT_TRUE(m_Dialog.IsCollapsed());
    EXPECT_FALSE(m_Dialog.Splitter().IsDragEnabled());
}

TEST_F(FrameDialogTest, TheSoundPairFollowsTheCore) {
    const HWND dialog = m_Dialog.GetSafeHwnd();
    EXPECT_TRUE(Shown(dialog, 1093));
    // The core changes the state by itself here; the title's pair must follow without a click in
    // the dialog.
    m_Quillet.EnableSound(FALSE);
    EXPECT_FALSE(Shown(dialog, 1093));
    EXPECT_TRUE(Shown(dialog, 1094));
    // The other direction: a click on the off button goes back to the core and into the start
    // values.
    Click(dialog, 1094);
    EXPECT_TRUE(frame::StartValues().soundOn);
    EXPECT_TRUE(Shown(dialog, 1093));
}

// The title bar's sound pair and the panel's: whichever is clicked, both show the one state, and
// so do the user in/out pairs.
TEST_F(FrameDialogTest, TheTitleBarAndThePanelShowOneSwitchState) {
    // Core and panel are introduced to each other in both directions: the core can now tell the
    // panel about changes, and the panel's buttons report to the core's own sink instead of the
    // fake one.
    m_Quillet.SetRightView(m_Panel.View());
    g_pRightViewSink = m_Quillet.PanelSink();
    const HWND title = m_Dialog.GetSafeHwnd();
    const HWND panel = m_Panel.Panel().FunctionArea().GetSafeHwnd();
    ASSERT_NE(panel, nullptr);
    // The panel's pair takes its state from the sink at a refresh, and the sink was set only after
    // the panel had been created.
    m_Panel.Panel().FunctionArea().RefreshButtons();
    // Title: 1093 on, 1094 off; panel: 1093 on, 1003 off.
    const auto agree = [&](bool on) {
        // The same number means different things in the two windows: 1094 is sound off in the
        // title but user in/out on in the panel. The pairs are therefore compared by state and
        // never by number.
        return Shown(title, 1093) == on && Shown(title, 1094) == !on && Shown(panel, 1093) == on &&
               Shown(panel, 1003) == !on;
    };
    ASSERT_TRUE(agree(true));
    Click(title, 1093);
    EXPECT_TRUE(agree(false)) << "muted from the title bar";
    Click(panel, 1003);
    EXPECT_TRUE(agree(true)) << "sound on from the panel";
    Click(panel, 1093);
    EXPECT_TRUE(agree(false)) << "muted from the panel";
    Click(title, 1094);
    EXPECT_TRUE(agree(true)) << "sound on from the title bar";
    EXPECT_TRUE(frame::StartValues().soundOn);

    // User in/out: the panel pair (1094 on, 1095 off) follows the core as the title bar does.
    const bool inOut = frame::StartValues().showUserInOut;
    // The opposite of the current setting is used, so the change is a real one whatever the
    // default is.
    m_Quillet.ShowUserInOut(!inOut);
    EXPECT_EQ(Shown(panel, 1094), !inOut);
    EXPECT_EQ(Shown(panel, 1095), inOut);
    // Cleared before TearDown destroys the dialog, so the buttons cannot reach the core's sink
    // through this global meanwhile.
    g_pRightViewSink = nullptr;
}

TEST_F(FrameDialogTest, ABoardShowsItsMinutesAndGoesAtTheNextTick) {
    SendBoard("abcdefghijklmnopq", "大家好", 59);
    EXPECT_TRUE(m_Dialog.IsBoardShown());
    // Whole minutes only: 59 / 60 gives 0, yet the board is shown until a tick finds no minute
    // left.
    EXPECT_EQ(m_Dialog.BoardMinutes(), 0);
    // The 17-byte name is cut to 13 bytes and two dots, and the colon comes after the shortening.
    EXPECT_STREQ(m_Dialog.BoardName(), "abcdefghijklm..:");
    SendMessage(m_Dialog.GetSafeHwnd(), WM_TIMER, CQuilletDlg::kBoardTimer, 0);
    EXPECT_FALSE(m_Dialog.IsBoardShown());

    SendBoard("poster", "再来一局", 150);
    // 150 seconds are two whole minutes, so one tick is not enough to take this board away.
    EXPECT_EQ(m_Dialog.BoardMinutes(), 2);
    SendMessage(m_Dialog.GetSafeHwnd(), WM_TIMER, CQuilletDlg::kBoardTimer, 0);
    EXPECT_TRUE(m_Dialog.IsBoardShown());
    // An empty phrase takes the board away.
    SendBoard("poster", "", 150);
    EXPECT_FALSE(m_Dialog.IsBoardShown());
}

TEST_F(FrameDialogTest, TheNameIsReadFromItsOwnFieldOnly) {
    // A name that fills its 33 bytes runs into the phrase in the record; only the field is read.
    SendBoard(std::string(33, 'n').c_str(), "phrase", 600);
    EXPECT_STREQ(m_Dialog.BoardName(), "nnnnnnnnnnnnn..:");
}

TEST_F(FrameDialogTest, TheMaximiseAndRestorePairFollowsTheMainWindow) {
    // The two buttons share one role: 1191 restores and is shown while the main window is
    // maximised, 1077 maximises and is shown otherwise.
    const HWND dialog = m_Dialog.GetSafeHwnd();
    const HWND main = m_Parent.GetSafeHwnd();
    ::ShowWindow(main, SW_MAXIMIZE);
    // The dialog chooses between the two buttons when it is laid out, so the change of the main
    // window's state must be followed by a resize before the styles are read.
    m_Dialog.MoveWindow(0, 0, 1270, 790, TRUE); // the main window lays its dialog out
    EXPECT_TRUE(Shown(dialog, 1191));
    EXPECT_FALSE(Shown(dialog, 1077));
    // The restore button restores, and the maximise button comes back.
    Click(dialog, 1191);
    EXPECT_FALSE(::IsZoomed(main));
    RECT normal{};
    ::GetWindowRect(main, &normal);
    // Restoring must bring back the width from before the maximise, not just clear the state.
    EXPECT_EQ(normal.right - normal.left, 1280);
    m_Dialog.MoveWindow(0, 0, 1280, 800, TRUE);
    EXPECT_TRUE(Shown(dialog, 1077));
    EXPECT_FALSE(Shown(dialog, 1191));
    // The click acts on the main window, not on the dialog in which the button sits.
    Click(dialog, 1077);
    EXPECT_TRUE(::IsZoomed(main));
    ::ShowWindow(main, SW_RESTORE);
}

// Every chair gets its seat avatar from the panel, the game says where each shows, and the core's
// seat-avatar flag is set only when chair 0 has a window.
TEST_F(FrameDialogTest, TheSeatAvatarsGoToTheGameAndChairZerosWindowSetsTheFlag) {
    // Makes a window as a game would offer it for a seat. It is a child of m_Parent, which
    // destroys it in TearDown.
    const auto seat = [this] {
        return CreateWindowEx(0, "Static", "", WS_CHILD, 0, 0, 96, 120, m_Parent.GetSafeHwnd(), nullptr,
                              nullptr, nullptr);
    };
    // Chair 0 without a window: the flag stays off.
    m_View.seatWindows = {nullptr, seat()};
    // Attaching asks the game for each chair's window and hands it the panel's avatar for that
    // chair. The index in seatWindows and seatAvatars is the chair number.
    m_Dialog.AttachSeatAvatars();
    EXPECT_EQ(m_Quillet.GetSeatAvatarFlag(), 0);
    ASSERT_EQ(m_View.seatAvatars.size(), 2u);
    // The game received an interface pointer, so the avatar is cast to the same interface before
    // the addresses are compared.
    EXPECT_EQ(m_View.seatAvatars[1], static_cast<IAvatarImageEvent*>(m_Panel.SeatAvatarOf(1)));
    EXPECT_EQ(m_Panel.SeatAvatarOf(1)->GetWindow(), m_View.seatWindows[1]);
    // Again with a window for chair 0: the same avatars, and the flag.
    m_View.seatAvatars.clear();
    m_View.seatWindows[0] = seat();
    // Attaching a second time must reuse the panel's avatars and give them the new windows, so it
    // may be repeated when the game's seats change.
    m_Dialog.AttachSeatAvatars();
    EXPECT_EQ(m_Quillet.GetSeatAvatarFlag(), 1);
    EXPECT_EQ(m_View.seatAvatars[0], static_cast<IAvatarImageEvent*>(m_Panel.SeatAvatarOf(0)));
    EXPECT_EQ(m_Panel.SeatAvatarOf(0)->GetWindow(), m_View.seatWindows[0]);
    EXPECT_EQ(m_Panel.SeatAvatarOf(2), nullptr);
}

// The board's strip in pictures of one colour: it stands in the title bar, and a game of kind 66,
// which has none, shows no part of it.
class BoardStripTest : public FrameDialogTest {
protected:
    // StripPixels counts exact matches, so nothing else in the title's band may be drawn in this
    // colour.
    static constexpr COLORREF kStrip = RGB(1, 200, 3);
    static constexpr int kStripPictures[] = {433, 435, 436};
    void SetUp() override {
        // The pictures must be in the store before the base class creates the dialog that draws
        // them, and they are removed only after that dialog is gone.
        for (const int number : kStripPictures) {
            platform::gdi::ResourceStore::Instance().AddPixels(nullptr, MAKEINTRESOURCE(number), 12, 24,
                                                               [](int, int) { return kStrip; });
        }
        FrameDialogTest::SetUp();
    }
    void TearDown() override {
        FrameDialogTest::TearDown();
        for (const int number : kStripPictures) {
            platform::gdi::ResourceStore::Instance().Remove(
                nullptr, platform::gdi::ResourceStore::Kind::Bitmap, MAKEINTRESOURCE(number));
        }
    }
    // The strip's pixels in the title's band over the board's place, the game area put aside.
    int StripPixels(CQuilletDlg& dialog) {
        // The window has to be shown and on top of its band before anything is painted into the
        // parent's surface.
        dialog.ShowWindow(SW_SHOW);
        dialog.SetGameWindow(nullptr, FALSE);
        // The core sends a board to one dialog window only, so it is pointed at the dialog being
        // measured. The caller must point it back if that dialog does not live on.
        m_Quillet.SetDialogWindow(dialog.GetSafeHwnd());
        SendBoard("poster", "hello", 600);
        ::RedrawWindow(dialog.GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // Lets the messages still waiting take effect before pixels are read.
        test::PumpPending();
        POINT origin{0, 0};
        // The pixels are read from the top window's surface, so the dialog's place inside it is
        // added to each point.
        MapWindowPoints(dialog.GetSafeHwnd(), m_Parent.GetSafeHwnd(), &origin, 1);
        int count = 0;
        for (int y = 0; y < 25; ++y) {
            for (int x = 300; x < 600; ++x) {
                // The comparison gives 0 or 1, so the sum is the number of matching pixels.
                count += test::SurfacePixel(m_Parent.GetSafeHwnd(), origin.x + x, origin.y + y) == kStrip;
            }
        }
        return count;
    }
};

TEST_F(BoardStripTest, TheStripShowsInTheTitleAndNotWithoutOne) {
    EXPECT_GT(StripPixels(m_Dialog), 0);
    // Both dialogs cover the same place in the parent; left visible, the first one's strip could
    // be counted for the second.
    m_Dialog.ShowWindow(SW_HIDE);
    tagGameInfo info;
    info.Reset();
    info.gameKind = 66;
    platform::CopyGbk(info.moduleShortName, "DialogGame");
    CBuiltInPanel panel;
    CQuilletDlg dialog;
    dialog.SetGameInfo(&info);
    dialog.SetPanel(&panel);
    dialog.SetCore(&m_Quillet);
    dialog.SetGameView(&m_View);
    ASSERT_TRUE(dialog.Create(&m_Parent));
    dialog.MoveWindow(0, 0, 1280, 800, TRUE);
    EXPECT_EQ(StripPixels(dialog), 0);
    // The board counts as shown even where no strip is drawn: its state and its picture are
    // separate.
    EXPECT_TRUE(dialog.IsBoardShown());
    // The local dialog is about to go, so the core is given back the fixture's window first;
    // otherwise it would keep a dead handle.
    m_Quillet.SetDialogWindow(m_Dialog.GetSafeHwnd());
    dialog.DestroyWindow();
}

TEST_F(FrameDialogTest, KindSixtySixShowsOneUserInOutButtonAndNoTitleButtons) {
    tagGameInfo info;
    info.Reset();
    info.gameKind = 66;
    platform::CopyGbk(info.moduleShortName, "DialogGame");
    CBuiltInPanel panel;
    CQuilletDlg dialog;
    dialog.SetGameInfo(&info);
    dialog.SetPanel(&panel);
    dialog.SetCore(&m_Quillet);
    dialog.SetGameView(&m_View);
    ASSERT_TRUE(dialog.Create(&m_Parent));
    const HWND window = dialog.GetSafeHwnd();
    // This kind uses 1095 and 1096 for user in/out. Comparing the two for inequality accepts
    // either state at the start but never both or none.
    EXPECT_NE(Shown(window, 1095), Shown(window, 1096)) << "one of the pair, not both";
    for (int id : {1190, 1191, 1077, 1003, 1093, 1094, 1012}) {
        EXPECT_FALSE(Shown(window, id)) << id;
    }
    // The start state is not assumed, so whichever button is visible is clicked; afterwards there
    // must again be exactly one.
    Click(window, Shown(window, 1095) ? 1095 : 1096);
    EXPECT_NE(Shown(window, 1095), Shown(window, 1096));
    dialog.DestroyWindow();
}

} // namespace

// The frame's dialog as a person sees it at the sizes a frame takes: the title buttons, the panel,
// the function row and the game area each whole inside it and none over another.
class WindowLayout : public FrameDialogTest {};

TEST_F(WindowLayout, FrameDialogAtItsSizes) {
    // The card's seven labels are 19 high and 17 apart in the skin, so that seven fit its 120 pixels:
    // each text (16 high) stays clear of the next label; only empty label background lies under it.
    const char* const labels = "the card's labels: 19 high, 17 apart, their text clear of the next";
    // Each entry allows one pair of control numbers to overlap and gives the reason. Neighbouring
    // labels share 19 - 17 = 2 pixels, so the six pairs are listed in their order down the card;
    // overlaps of other controls are still reported.
    const test::LayoutRules rules{{{1025, 1031, labels},
                                   {1031, 1026, labels},
                                   {1026, 1028, labels},
                                   {1028, 1027, labels},
                                   {1027, 1069, labels},
                                   {1069, 1090, labels}},
                                  {}};
    // The same dialog is resized from large to small, so a part left behind by an earlier layout
    // shows up as a fault.
    for (const SIZE size : {SIZE{1280, 800}, SIZE{1024, 700}, SIZE{800, 600}}) {
        m_Dialog.MoveWindow(0, 0, size.cx, size.cy, TRUE);
        // Work that the resize posted is finished first, so the check sees the final positions.
        test::PumpPending();
        const std::vector<std::string> faults = test::CheckWindowLayout(m_Dialog.GetSafeHwnd(), rules);
        EXPECT_TRUE(faults.empty()) << size.cx << "x" << size.cy << test::LayoutReport(faults);
    }
}
