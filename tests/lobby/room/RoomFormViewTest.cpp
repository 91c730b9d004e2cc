// The room window against the test room server on loopback: created as its owner creates it, it
// connects once its window is up, logs on, is added to its owner's tabs, becomes ready, and closes
// in its steps.

#include "lobby/room/RoomFormView.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/RoomOwner.h"
#include "platform/base/Hex.h"
#include "platform/display/Snapshot.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/SkinScrollWnd.h"
#include "tests/lobby/core/link/LinkLoop.h"
#include "tests/lobby/room/LoopbackServerItem.h"
#include "tests/lobby/room/RoomWindowFixture.h"
#include "tests/support/TestWindow.h"
#include "tests/support/WindowLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using test::link::PumpUntil;

using RoomFormViewTest = test::room::RoomWindowFixture;

TEST_F(RoomFormViewTest, TheRoomConnectsLogsOnIsAddedAndBecomesReady) {
    Open();
    EXPECT_EQ(m_pRoom->GetState(), ROOM_STATE_CREATED) << "connecting waits for the window's own message";
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    ASSERT_EQ(m_Owner.m_Added.size(), 1u);
    EXPECT_EQ(m_Owner.m_Added[0], m_pRoom.get());
    EXPECT_EQ(m_pRoom->GetServerID(), 301);
    EXPECT_NE(m_pRoom->GetContext().pOwnUser, nullptr);
    EXPECT_TRUE(m_Boxes.empty());
    // Every user of the room is on the online list, the own user on top; the server's columns
    // follow the four icon columns.
    CRoomUserListCtrl& online = m_pRoom->GetUserList().OnlineList();
    EXPECT_EQ(online.GetItemCount(), m_pRoom->GetUserManage().GetUserCount());
    EXPECT_EQ(online.GetUserAt(0), m_pRoom->GetContext().pOwnUser);
    EXPECT_GT(online.GetColumnCount(), USER_LIST_ICON_COLUMNS);
    EXPECT_EQ(online.GetItemText(1, 4), online.GetUserAt(1)->m_szName);

    EXPECT_EQ(m_pRoom->CloseRoom(), 1);
    EXPECT_FALSE(m_pRoom->IsWindowVisible());
    EXPECT_NE(m_pRoom->GetSafeHwnd(), nullptr) << "the window goes two seconds later";
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetSafeHwnd() == nullptr; }, 4000));
    EXPECT_EQ(m_pServerNode->m_nRoomState, 2);
}

// What a ready room does when its link closes: the server's close asks, any other reason is told.
TEST_F(RoomFormViewTest, AClosedLinkAsksOrTellsAndClosesByTheAnswer) {
    struct Case {
        int reason; // 0: the server closes the link
        int answer;
        const char* box;
        bool closed;
    };
    const Case cases[] = {
        {0, IDNO, "房间 [ Loopback ] 与服务器的连接中断了，是否现在关闭游戏房间？", false},
        {0, IDYES, "房间 [ Loopback ] 与服务器的连接中断了，是否现在关闭游戏房间？", true},
        {3, IDOK, "由于数据处理发生错误，与 [ Loopback ] 服务器的连接中断了！", true},
    };
    for (const Case& c : cases) {
        m_Boxes.clear();
        m_Owner.m_Closed.clear();
        m_nAnswer = c.answer;
        Open({"--users", "4"});
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
        if (c.reason == 0) {
            ASSERT_EQ(m_Server->Order("close").rfind("OK", 0), 0u);
        } else {
            m_pRoom->OnSocketClose(m_pRoom->GetContext().pLink, c.reason);
        }
        ASSERT_TRUE(PumpUntil([&] { return !m_Boxes.empty(); }));
        EXPECT_EQ(m_Boxes[0], c.box);
        EXPECT_EQ(m_pRoom->GetState(), ROOM_STATE_CLOSED);
        EXPECT_EQ(m_Owner.m_Closed.size(), c.closed ? 1u : 0u) << c.box;
        EXPECT_EQ(m_pRoom->IsWindowVisible() != FALSE, !c.closed) << "a room kept open stays shown";
        m_pRoom.reset();
    }
}

// The talk bar's line through the room: rights, line breaks, trimming, and the packet on the link.
TEST_F(RoomFormViewTest, SendChatMessageChecksRightsTrimsAndSendsTheChannelData) {
    // The chat component, from the program folder.
    std::filesystem::create_directories(m_Folders.Linux("program"));
    std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/Korrin.so",
                                    m_Folders.Linux("program/Korrin.so"));
    Open({"--users", "4"});
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    CWnd* input = m_pRoom->GetTalkBar().GetInputWindow();
    ASSERT_NE(m_pRoom->GetTalkBar().GetChatView(), nullptr) << "the chat component loads";
    ASSERT_NE(m_pRoom->GetTalkBar().GetChannel(), nullptr) << "the room made its chat channel";
    auto sent = [&] { return m_Server->Received("short/30"); };
    input->SetWindowText(" \r\n  ");
    EXPECT_EQ(m_pRoom->GetChat().SendChatMessage(), 0) << "only blanks";
    char left[16] = "?";
    input->GetWindowText(left, sizeof left);
    EXPECT_STREQ(left, "") << "the input is emptied";

    input->SetWindowText("  你好\r\n世界  ");
    EXPECT_EQ(m_pRoom->GetChat().SendChatMessage(), 1);
    ASSERT_TRUE(PumpUntil([&] { return sent() == 1; }));
    std::string payload;
    m_Server->Received("short/30", &payload);
    EXPECT_NE(payload.find(platform::HexEncode("你好  世界")), std::string::npos) << payload;

    m_pRoom->GetContext().pOwnUser->m_dwRight = 0;
    input->SetWindowText("no rights");
    EXPECT_EQ(m_pRoom->GetChat().SendChatMessage(), 0);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "对不起，您现在没有发聊天消息的权限！");
    EXPECT_EQ(m_BoxFlags[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONQUESTION));
    EXPECT_EQ(sent(), 1);
}

TEST(RoomChatLine, BreaksBecomeSpacesEndsAreTrimmedAndTheCutCountsCharacters) {
    EXPECT_EQ(CRoomChat::PrepareChatLine("\r\n a\rb\n "), "a b");
    EXPECT_EQ(CRoomChat::PrepareChatLine(" \r\n "), "");
    std::string wide;
    for (int i = 0; i < 4000; ++i) {
        wide += i % 2 == 0 ? "字" : "a";
    }
    const std::string cut = CRoomChat::PrepareChatLine(wide);
    EXPECT_EQ(cut.size(), 3936u / 2 * 3) << "3936 characters, half of them two bytes";
}

// The table view sits in a scroll frame drawn from the skin's scroll bar, in the table area below
// the title and left of the right pane; the skinned bar comes when the rows outgrow the area, goes
// when they fit again, and follows the view's keys and wheel.
TEST_F(RoomFormViewTest, TheTablesScrollWithTheSkinsBarInTheTableArea) {
    UseDefaultSkin();
    CImageEx picture;
    ASSERT_TRUE(picture.LoadImage(g_GlobalSettings.GetSkinPath("\\Common\\SCROLL_BAR.bmp")));
    Open({"--users", "4", "--tables", "2"});
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    test::PumpPending(); // the frame lays out again after the view's bar went
    CTableFrameView& tables = m_pRoom->GetTables().GetTableFrame();
    CWnd* placed = &m_pRoom->GetTables().GetTablePlace();
    ASSERT_TRUE(placed->IsKindOf(RUNTIME_CLASS(CSkinScrollWnd)));
    auto& frame = static_cast<CSkinScrollWnd&>(*placed);
    EXPECT_EQ(frame.GetTarget(), tables.m_hWnd);
    CSkinScrollBar& bar = frame.GetScrollBar(SB_VERT);
    EXPECT_EQ(bar.GetThickness(), CSkinScrollBar::ThicknessOf(&picture)) << "drawn from the skin's picture";

    const auto placeInRoom = [&] {
        CRect place;
        frame.GetWindowRect(&place);
        m_pRoom->ScreenToClient(&place);
        return std::vector<LONG>({place.left, place.top, place.right, place.bottom});
    };
    const auto viewWidth = [&] {
        CRect client;
        tables.GetClientRect(&client);
        return client.Width();
    };
    // No navigation bar in this test: the tables begin 24 pixels down, inside the area's frame;
    // the right pane is 335 pixels wide in a room narrower than 1024, the splitter 7 beside it.
    CRect room;
    m_pRoom->GetClientRect(&room);
    ASSERT_LT(room.Width(), 1024);
    int area = room.Width() - 335 - 7;
    EXPECT_EQ(placeInRoom(), std::vector<LONG>({1, 24, area - 1, room.Height() - 1}));
    EXPECT_TRUE(frame.IsWindowVisible());
    EXPECT_FALSE(bar.IsWindowVisible()) << "two tables fit";
    EXPECT_EQ(viewWidth(), area - 2);

    // The rows outgrow the area: the skinned bar stands beside the view, which keeps its width
    // free of its own bar.
    ASSERT_TRUE(tables.InitTableFrame(40, 2));
    test::PumpPending();
    ASSERT_TRUE(bar.IsWindowVisible());
    ASSERT_GT(tables.Grid().TotalHeight(), room.Height() - 24);
    EXPECT_EQ(viewWidth(), area - 2 - bar.GetThickness());
    EXPECT_EQ(bar.GetShownInfo().nMax, tables.Grid().TotalHeight());

    // Page Down, End, the wheel and Home: the bar shows where the view is. The view scrolls up to
    // its last row of tables, the bar's thumb no further than its range less its page.
    const int lastThumb = bar.GetShownInfo().nMax - static_cast<int>(bar.GetShownInfo().nPage) + 1;
    ASSERT_GT(lastThumb, tables.Grid().PageHeight());
    const struct {
        UINT message;
        WPARAM wParam;
        int position;
    } moves[] = {
        {WM_KEYDOWN, VK_NEXT, tables.Grid().PageHeight()},
        {WM_KEYDOWN, VK_END, tables.Grid().MaxScroll()},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 240), tables.Grid().MaxScroll() - 120},
        {WM_KEYDOWN, VK_HOME, 0},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.position);
        tables.SendMessage(move.message, move.wParam, 0);
        EXPECT_EQ(tables.Grid().ScrollPos(), move.position);
        EXPECT_EQ(tables.GetScrollPos(SB_VERT), std::min(move.position, lastThumb));
        EXPECT_EQ(bar.GetShownInfo().nPos, tables.GetScrollPos(SB_VERT));
    }

    // A wider room: the frame follows into the narrower table area of the wider right pane.
    m_pRoom->MoveWindow(0, 0, 1100, 650);
    m_pRoom->GetClientRect(&room);
    area = room.Width() - 421 - 7;
    EXPECT_EQ(placeInRoom(), std::vector<LONG>({1, 24, area - 1, room.Height() - 1}));
    EXPECT_EQ(bar.GetShownInfo().nPage, static_cast<UINT>(room.Height() - 25));

    // Back to two tables: the bar goes and the view takes the whole area again.
    ASSERT_TRUE(tables.InitTableFrame(2, 2));
    test::PumpPending();
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(viewWidth(), area - 2);
}

TEST_F(RoomFormViewTest, TheSplitterBoundsTheTablesAndFoldsTheRightPane) {
    Open({"--users", "4", "--tables", "2"});
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    CSkinSplitter& splitter = m_pRoom->GetPane().GetPaneSplitter();
    const auto inRoom = [&](CWnd& child) {
        CRect rect;
        child.GetWindowRect(&rect);
        m_pRoom->ScreenToClient(&rect);
        return rect;
    };
    const auto mouse = [&](UINT message, int x) { splitter.SendMessage(message, 0, MAKELPARAM(x, 40)); };
    const auto expectPaneRightOf = [&](int splitterLeft, int cx, int cy) {
        EXPECT_EQ(inRoom(splitter), CRect(splitterLeft, 24, splitterLeft + 7, cy));
        EXPECT_EQ(inRoom(m_pRoom->GetTables().GetTablePlace()), CRect(1, 24, splitterLeft - 1, cy - 1));
        EXPECT_EQ(inRoom(m_pRoom->GetUserList()).left, splitterLeft + 7);
        EXPECT_EQ(inRoom(m_pRoom->GetUserList()).right, cx);
    };
    const struct {
        int cx;
        int pane;      // the right pane's width by the rule
        int dropLeft;  // the splitter dropped where it stands: its centre line no lower than 470
        int dropRight; // dropped far right: its centre line at width - 320
    } widths[] = {
        {800, 335, 470 - 3, 800 - 320 - 3},
        {1100, 421, 1100 - 421 - 7, 1100 - 320 - 3},
    };
    for (const auto& width : widths) {
        SCOPED_TRACE(width.cx);
        m_pRoom->MoveWindow(0, 0, width.cx, 650);
        CRect client;
        m_pRoom->GetClientRect(&client);
        ASSERT_EQ(client.Width(), width.cx);
        expectPaneRightOf(width.cx - width.pane - 7, width.cx, client.Height());

        mouse(WM_LBUTTONDOWN, 3);
        mouse(WM_LBUTTONUP, 3);
        expectPaneRightOf(width.dropLeft, width.cx, client.Height());
        mouse(WM_LBUTTONDOWN, 3);
        mouse(WM_MOUSEMOVE, 400);
        mouse(WM_LBUTTONUP, 400);
        expectPaneRightOf(width.dropRight, width.cx, client.Height());

        // The button folds the pane: only the splitter stays, at the right edge, and cannot be
        // dragged; pressed again, the pane comes back in its width by the rule.
        splitter.SendMessage(WM_COMMAND, CSkinSplitter::IDC_COLLAPSE_BUTTON, 0);
        EXPECT_FALSE(m_pRoom->GetPane().IsRightPaneShown());
        EXPECT_EQ(inRoom(splitter), CRect(width.cx - 7, 24, width.cx, client.Height()));
        EXPECT_EQ(inRoom(m_pRoom->GetTables().GetTablePlace()).right, width.cx - 8);
        EXPECT_FALSE(m_pRoom->GetUserList().IsWindowVisible());
        EXPECT_FALSE(m_pRoom->GetTalkBar().IsWindowVisible());
        mouse(WM_LBUTTONDOWN, 3);
        EXPECT_FALSE(splitter.IsDragging());
        splitter.SendMessage(WM_COMMAND, CSkinSplitter::IDC_COLLAPSE_BUTTON, 0);
        EXPECT_TRUE(m_pRoom->GetPane().IsRightPaneShown());
        EXPECT_TRUE(m_pRoom->GetUserList().IsWindowVisible());
        expectPaneRightOf(width.cx - width.pane - 7, width.cx, client.Height());
    }
}

TEST_F(RoomFormViewTest, ThePagePaintsWhiteBehindTheTablesAndFramesTablesAndTalkBar) {
    Open({"--users", "4", "--tables", "2"});
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    m_pRoom->MoveWindow(0, 0, 900, 650);
    m_pRoom->UpdateWindow();
    CRect talk;
    m_pRoom->GetTalkBar().GetWindowRect(&talk);
    m_pRoom->ScreenToClient(&talk);
    const int splitterLeft = 900 - 335 - 7;
    const struct {
        int x;
        int y;
        COLORREF colour;
    } points[] = {
        {5, 16, RGB(255, 255, 255)},              // beside the title, above the tables
        {0, 23, 0xE6B965},                        // the table area's frame, top left
        {splitterLeft - 1, 300, 0xE6B965},        // its right side by the splitter
        {200, 649, 0xE6B965},                     // its bottom
        {talk.left - 1, talk.top + 20, 0xDD8B2C}, // the talk bar's frame
        {talk.right, talk.bottom - 20, 0xDD8B2C},
    };
    HDC dc = ::GetDC(m_pRoom->m_hWnd);
    for (const auto& point : points) {
        EXPECT_EQ(GetPixel(dc, point.x, point.y), point.colour) << point.x << "," << point.y;
    }
    ::ReleaseDC(m_pRoom->m_hWnd, dc);
}

TEST_F(RoomFormViewTest, OnlyLiveRoomsAreValid) {
    Open();
    CRoomFormView* room = m_pRoom.get();
    EXPECT_TRUE(CRoomFormView::IsValidRoom(room));
    m_pRoom.reset();
    EXPECT_FALSE(CRoomFormView::IsValidRoom(room));
    EXPECT_FALSE(CRoomFormView::IsValidRoom(nullptr));
}

} // namespace

namespace {

// The system-message strip: a window only when the service options enable it, placed beside the
// title up to the right pane, and the room's notices of type 1 in it.
TEST_F(RoomFormViewTest, TheStripShowsTheRoomNoticesOnlyWhenTheServiceOptionsEnableIt) {
    g_SettingsFiles.SetFolders(g_GlobalSettings.m_szProgramFolder, g_GlobalSettings.m_szDataFolder);
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "ShowTopAd=1" : "ShowTopAd absent");
        m_Folders.Write("data/CorvaneRes.ini", enabled ? "[RoomOpt]\r\nShowTopAd=1\r\n" : "[RoomOpt]\r\n");
        Open();
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
        CDlgAdBar& strip = m_pRoom->GetPageTop().GetAdBar();
        ASSERT_EQ(strip.GetSafeHwnd() != nullptr, enabled);
        EXPECT_EQ(m_Server->Order("system notice1"), "OK");
        if (!enabled) {
            PumpUntil([] { return false; }, 500); // the notice arrives meanwhile
            EXPECT_STREQ(strip.GetLastNotice(), "");
            continue;
        }
        ASSERT_TRUE(PumpUntil([&] { return std::strcmp(strip.GetLastNotice(), "") != 0; }));
        EXPECT_STREQ(strip.GetLastNotice(), "房间公告：欢迎！");
        EXPECT_TRUE(strip.IsWindowVisible());
        CRect place;
        strip.GetWindowRect(&place);
        m_pRoom->ScreenToClient(&place);
        // No navigation bar in this test: the bar's height is 0. The right pane is 335 pixels wide
        // in a room narrower than 1024, with the splitter's 7 beside it.
        CRect client;
        m_pRoom->GetClientRect(&client);
        ASSERT_LT(client.Width(), 1024);
        EXPECT_EQ(std::vector<LONG>({place.left, place.top, place.right, place.bottom}),
                  std::vector<LONG>({280, 5, client.Width() - 335 - 7, 20}));
    }
}

} // namespace

// The room's page as a person sees it with the program's skin and chat, in a lobby restored to
// 800 x 540 and maximised on a 1280 x 800 screen (the page below the 64-pixel control bar): tables,
// lists, chat and its bar each whole, none over another.
class WindowLayout : public test::room::RoomWindowFixture {};

TEST_F(WindowLayout, RoomPageRestoredAndMaximised) {
    UseDefaultSkin();
    UseChatComponent();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    for (const SIZE page : {SIZE{800, 540 - 64}, SIZE{1280, 800 - 64}}) {
        m_Page.SetWindowPos(nullptr, 0, 64, page.cx, page.cy, SWP_NOZORDER);
        m_pRoom->MoveWindow(0, 0, page.cx, page.cy, TRUE);
        test::PumpPending();
        if (const char* path = std::getenv("ZB_LAYOUT_SNAPSHOT")) {
            platform::display::WriteWindowPng(m_pRoom->GetSafeHwnd(),
                                              (path + std::to_string(page.cx) + ".png").c_str());
        }
        const std::vector<std::string> faults = test::CheckWindowLayout(m_pRoom->GetSafeHwnd());
        EXPECT_TRUE(faults.empty()) << page.cx << "x" << page.cy << test::LayoutReport(faults);
    }
    EXPECT_EQ(m_pRoom->CloseRoom(), 1);
}
