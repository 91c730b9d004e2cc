// The safe box and the transfer window opened by a real room against the test room server on
// loopback: what they ask for on opening, their checks (nothing sent for a refused amount), their
// requests and the waiting, result and continue states; a room without a bank, an account
// without protection, and, without a room, the service's pages from a page server on loopback,
// one of which closes the window.

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/services/DlgSafeBox.h"
#include "lobby/services/DlgTransfer.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/skin/CoolButtonEx.h"
#include "tests/lobby/core/link/LinkLoop.h"
#include "tests/lobby/room/LoopbackServerItem.h"
#include "tests/lobby/room/RoomFixture.h"
#include "tests/lobby/room/TestRoomServer.h"
#include "tests/platform/web/PageServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::link::PumpUntil;

// Stands in for the lobby's room owner so that a room can run by itself. Requests are simply
// accepted, and notices are dropped. Only CloseRoom has an effect: it hands the request back to
// the room and returns the room's own answer.
class CQuietOwner : public IRoomOwner {
public:
    BOOL AddRoom(CRoomFormView*) override { return TRUE; }
    BOOL CloseRoom(CRoomFormView* room) override { return room->CloseRoom(); }
    BOOL ActivateRoom(DWORD) override { return TRUE; }
    BOOL NavigatePlaceWeb(LPCSTR, int, int) override { return TRUE; }
    tagLogonProxy GetProxy() override { return {}; }
    void OnUpdateNotice(const tagUpdateNotice&) override {}
    void ReenterKind(DWORD) override {}
};

// Runs a real room against a test server in the same test. The message box responder keeps the
// text of each box, the server counts the commands it received, and the tests compare both with
// what the windows show.
class CoinWindowsTest : public test::room::RoomFixture {
protected:
    // Prepares what a room and its windows reach through globals: sockets, settings folders, logon
    // key and room owner. The page window has to exist before OpenRoom, which creates the room as
    // its child.
    void SetUp() override {
        ASSERT_TRUE(CSocketLine::StartSockets());
        g_SettingsFiles.SetFolders(g_GlobalSettings.m_szProgramFolder, g_GlobalSettings.m_szDataFolder);
        ASSERT_TRUE(
            m_Page.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 700, nullptr, nullptr));
        std::strcpy(g_GlobalSettings.m_LogonUser.szLogonKey, "secret");
        g_pRoomOwner = &m_Owner;
        // Answers message boxes in place of a person, so none can block the run. MB_YESNO is a
        // single bit, so the mask finds a question whatever icon flags come with it; other boxes
        // get IDOK.
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return (box.flags & MB_YESNO) != 0 ? m_nQuestionAnswer : IDOK;
        });
    }
    // Takes things down in order of use: the room holds a raw pointer to its server node, so it
    // goes first. The global owner points at a member of this fixture and the responder captures
    // it, so both must be cleared before the fixture is destroyed.
    void TearDown() override {
        m_pRoom.reset();
        m_pServerNode.reset();
        g_pRoomOwner = nullptr;
        platform::SetMessageBoxResponder({});
    }

    // Starts a server with the given arguments, connects a room to it and returns once the room is
    // ready.
    void OpenRoom(const std::vector<std::string>& args, const std::vector<std::string>& orders = {}) {
        m_Server = std::make_unique<test::room::CTestRoomServer>(args);
        ASSERT_NE(m_Server->Port(), 0);
        // The orders are given before the room exists, so the server already behaves as ordered
        // when the room logs on.
        for (const std::string& order : orders) {
            ASSERT_EQ(m_Server->Order(order), "OK");
        }
        m_pServerNode = std::make_unique<CTreeServer>(test::room::LoopbackServerItem(m_Server->Port()), 0, 0);
        m_pRoom = std::make_unique<CRoomFormView>(m_pServerNode.get(), "Tictac");
        m_pRoom->SetRequestedSeat(0xFFFF, 255);
        ASSERT_TRUE(m_pRoom->CreateRoom(&m_Page));
        m_pRoom->ShowWindow(SW_SHOW);
        // The logon runs through window messages and socket events, so the state can change only
        // while messages are pumped.
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    }
    // Types into a control of `window` and presses a button, as the player does.
    static void Type(CWnd& window, int id, const std::string& text) {
        window.SetDlgItemText(id, text.c_str());
    }
    // Sends the command a button sends when clicked. SendMessage returns after the handler has
    // run, so a test can look at the window's immediate reaction before any server reply is
    // pumped. The control must exist, since its handle is read for the message.
    static void Press(CWnd& window, int id) {
        window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(window.GetDlgItem(id)->m_hWnd));
    }
    // Reads the control's own visible style. Unlike IsWindowVisible, this does not depend on
    // whether the parent windows are visible.
    static bool Shown(CWnd& window, int id) { return (window.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
    // Reads a control's text in the window's byte encoding, cut to 299 bytes and the terminating
    // zero.
    static std::string Text(CWnd& window, int id) {
        char text[300] = {};
        window.GetDlgItemText(id, text, sizeof(text));
        return text;
    }
    // Gives the number of times the server received a command and, when asked, the payload as hex
    // digits. With several sends the payload is that of the latest, as the check of three safe box
    // requests relies on.
    int Sent(const std::string& command, std::string* hex = nullptr) {
        return m_Server->Received(command, hex);
    }

    CWnd m_Page;
    CQuietOwner m_Owner;
    std::vector<std::string> m_Boxes;
    // The answer to yes/no boxes. The responder reads it each time a box opens, so a test can
    // change it between two steps.
    int m_nQuestionAnswer = IDYES;
    // Members are destroyed in reverse order, so the server declared here outlives the node and
    // the room that talk to it.
    std::unique_ptr<test::room::CTestRoomServer> m_Server;
    std::unique_ptr<CTreeServer> m_pServerNode;
    std::unique_ptr<CRoomFormView> m_pRoom;
};

// Follows one balance through the whole window. The server starts it at 1000000 carried and 200000
// stored; a deposit of 10000 gives 990000 and 210000, a withdrawal with a wrong answer changes
// nothing, and a withdrawal of 20000 brings the carried coins to 1010000.
TEST_F(CoinWindowsTest, TheSafeBoxDepositsAndWithdrawsThroughTheRoom) {
    OpenRoom({"--users", "4", "--tables", "4"});
    m_pRoom->GetServices().ShowSafeBox();
    CDlgSafeBox* box = m_pRoom->GetServices().GetSafeBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsWindowVisible());
    // Both amounts come from the server, so they are not there yet when the window has just
    // opened.
    ASSERT_TRUE(
        PumpUntil([&] { return box->GetCarriedCoins() == 1000000 && box->GetStoredCoins() == 200000; }));
    EXPECT_EQ(Sent("152/64"), 1);
    EXPECT_EQ(Sent("152/62"), 1);
    // The coins label shows the amount the current page draws on: the carried coins here for a
    // deposit, the stored ones later on the withdrawal page.
    EXPECT_EQ(Text(*box, CDlgCoinService::kCoinsLabelId), "1000000");
    EXPECT_EQ(Text(*box, CDlgSafeBox::kQuestion), "我的小学");
    EXPECT_EQ(box->GetDlgItem(CDlgSafeBox::kAnswer)->GetStyle() & ES_PASSWORD,
              static_cast<DWORD>(ES_PASSWORD));
    // 存入/取出, 退出 and 继续 are the skin's buttons.
    for (const int id : {IDOK, IDCANCEL, static_cast<int>(CDlgSafeBox::kContinue)}) {
        // FromHandlePermanent finds only objects already attached to the handle. GetDlgItem alone
        // could return a temporary CWnd, which says nothing about the button's class.
        EXPECT_NE(dynamic_cast<CCoolButtonEx*>(CWnd::FromHandlePermanent(box->GetDlgItem(id)->m_hWnd)),
                  nullptr)
            << id;
    }

    // Refused amounts tell why and send nothing.
    const struct {
        // The amounts sit next to the limits: 9999 is one below 10000, 500000001 one above the
        // maximum, 1000001 one above the carried and 200001 one above the stored coins. 500000001
        // also exceeds the balance, yet the range message is expected, so the range is checked
        // before the balance.
        int page;
        const char* amount;
        const char* box;
    } refusals[] = {
        {CDlgSafeBox::kDeposit, "9999", "您的存取金额必须在10000到5亿之间"},
        {CDlgSafeBox::kDeposit, "500000001", "您的存取金额必须在10000到5亿之间"},
        {CDlgSafeBox::kDeposit, "abc", "金币数量填写错误,请重新填写"},
        {CDlgSafeBox::kDeposit, "1000001", "您输入的金额大于了可以存的数量"},
        {CDlgSafeBox::kWithdraw, "5000", "您的存取金额必须在10000到5亿之间"},
        {CDlgSafeBox::kWithdraw, "200001", "您输入的金额大于了可以取的数量"},
    };
    // The box list is emptied for each case and compared as a whole, so a second message after the
    // first would fail too.
    for (const auto& r : refusals) {
        box->ShowPage(r.page);
        m_Boxes.clear();
        Type(*box, CDlgSafeBox::kAmount, r.amount);
        Press(*box, IDOK);
        EXPECT_EQ(m_Boxes, std::vector<std::string>{r.box}) << r.amount;
    }
    EXPECT_EQ(Sent("152/59"), 0);

    // A deposit: waiting, then the result with the continue button; continue empties the fields.
    box->ShowPage(CDlgSafeBox::kDeposit);
    // 10000 is the smallest amount the range check lets through.
    Type(*box, CDlgSafeBox::kAmount, "10000");
    Type(*box, CDlgSafeBox::kNote, "存一点");
    Press(*box, IDOK);
    // Nothing has been pumped since the press, so this is the waiting state: the result text has
    // replaced the form, and the continue button is yet to come with the server's reply.
    EXPECT_TRUE(Shown(*box, CDlgSafeBox::kResult));
    EXPECT_FALSE(Shown(*box, CDlgSafeBox::kAmount));
    ASSERT_TRUE(PumpUntil([&] { return Shown(*box, CDlgSafeBox::kContinue); }));
    EXPECT_EQ(Text(*box, CDlgSafeBox::kResult), "存款成功,存入10000金币");
    EXPECT_EQ(Text(*box, CDlgSafeBox::kContinue), "继续存钱");
    EXPECT_EQ(box->GetCarriedCoins(), 990000);
    EXPECT_EQ(box->GetStoredCoins(), 210000);
    Press(*box, CDlgSafeBox::kContinue);
    EXPECT_TRUE(Shown(*box, CDlgSafeBox::kAmount));
    EXPECT_EQ(Text(*box, CDlgSafeBox::kAmount), "");

    // A withdrawal with a wrong answer fails; continue keeps what was typed.
    box->ShowPage(CDlgSafeBox::kWithdraw);
    // The same IDOK button serves both pages and takes its caption from the page shown.
    EXPECT_EQ(Text(*box, IDOK), "取出");
    EXPECT_EQ(Text(*box, CDlgCoinService::kCoinsLabelId), "210000");
    Type(*box, CDlgSafeBox::kAmount, "20000");
    // The test server refuses this answer and accepts 9999 further down, so the first withdrawal
    // passes the window's own checks and fails at the server.
    Type(*box, CDlgSafeBox::kAnswer, "1234");
    Press(*box, IDOK);
    ASSERT_TRUE(PumpUntil([&] { return Shown(*box, CDlgSafeBox::kContinue); }));
    EXPECT_EQ(Text(*box, CDlgSafeBox::kResult), "取款失败,密码提示问题的答案不对");
    EXPECT_FALSE(box->IsLastOK());
    Press(*box, CDlgSafeBox::kContinue);
    EXPECT_EQ(Text(*box, CDlgSafeBox::kAmount), "20000");
    EXPECT_EQ(Text(*box, CDlgSafeBox::kAnswer), "1234");
    // Only the answer is typed again. The amount of 20000 is still in its field from the failed
    // attempt, and the next press sends it.
    Type(*box, CDlgSafeBox::kAnswer, "9999");
    Press(*box, IDOK);
    ASSERT_TRUE(PumpUntil([&] { return Shown(*box, CDlgSafeBox::kContinue); }));
    EXPECT_EQ(box->GetCarriedCoins(), 1010000);
    std::string sent;
    // Three requests went out: the deposit, the refused withdrawal and the good one. 20000 is
    // 0x4E20, which is 204e0000 as four little-endian bytes; 01 marks the withdrawal and 39393939
    // is the text 9999. That makes nine bytes, or 18 hex digits.
    EXPECT_EQ(Sent("152/59", &sent), 3);
    EXPECT_EQ(sent.substr(0, 18), "204e000001" + std::string("39393939")) << "amount, withdraw, the answer";

    // Closing stores the place; the object stays with the room and opens again.
    Press(*box, IDCANCEL);
    // Closing destroys only the window. The CDlgSafeBox object belongs to the room's services, so
    // the pointer can still be used here.
    EXPECT_EQ(box->GetSafeHwnd(), nullptr);
    // The default of -1 stands for a missing entry, so any other value shows that closing wrote
    // the position.
    EXPECT_NE(g_SettingsFiles.ReadIniInt(INI_KIND_USER, "WindowPos", "DlgSafeBox", -1), -1);
    m_pRoom->GetServices().ShowSafeBox();
    EXPECT_EQ(m_pRoom->GetServices().GetSafeBox(), box);
    EXPECT_NE(box->GetSafeHwnd(), nullptr);
    // The window was closed on the withdrawal page; opening it again starts from the deposit page.
    EXPECT_EQ(box->GetPage(), CDlgSafeBox::kDeposit);
}

// Takes the transfer window through refused input, a declined question, a successful transfer by
// name and one the server turns down. Only the last two reach the server.
TEST_F(CoinWindowsTest, TheTransferSendsToAUserOfTheRoom) {
    OpenRoom({"--users", "4", "--tables", "4"});
    m_pRoom->GetServices().ShowTransferTo(30002, "玩家1");
    CDlgTransfer* transfer = m_pRoom->GetServices().GetTransfer();
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return transfer->GetCarriedCoins() == 1000000; }));
    EXPECT_EQ(Text(*transfer, CDlgTransfer::kGameID), "30002");
    EXPECT_EQ(Text(*transfer, CDlgTransfer::kName), "玩家1");
    for (const int id : {IDOK, IDCANCEL, static_cast<int>(CDlgTransfer::kContinue)}) {
        EXPECT_NE(dynamic_cast<CCoolButtonEx*>(CWnd::FromHandlePermanent(transfer->GetDlgItem(id)->m_hWnd)),
                  nullptr)
            << id;
    }
    // The first two rows fail on the receiver: a malformed game ID is reported as such even with
    // no name, and a name of blanks counts as none. The others fail on the amount: 99 is one below
    // the minimum, 500,000,001 one above the maximum once its commas are dropped, and 1000001 one
    // above the balance.
    const struct {
        const char* gameID;
        const char* name;
        const char* amount;
        const char* box;
    } refusals[] = {
        {"abc", "", "1000", "游戏ID输入错误,请重新输入"},
        {"", "  ", "1000", "请输入要接收的用户名或游戏ID"},
        {"", "玩家1", "99", "您的转账金额必须在100到5亿之间"},
        {"", "玩家1", "500,000,001", "您的转账金额必须在100到5亿之间"},
        {"", "玩家1", "1000001", "您输入的金额大于了可以转账的数量"},
        {"", "玩家1", "x", "金币数量填写错误,请重新填写"},
    };
    for (const auto& r : refusals) {
        m_Boxes.clear();
        Type(*transfer, CDlgTransfer::kGameID, r.gameID);
        Type(*transfer, CDlgTransfer::kName, r.name);
        Type(*transfer, CDlgTransfer::kAmount, r.amount);
        Press(*transfer, IDOK);
        EXPECT_EQ(m_Boxes, std::vector<std::string>{r.box}) << r.amount;
    }
    EXPECT_EQ(Sent("152/58"), 0);

    // Nothing leaves before the player confirms amount and receiver; a "no" keeps the form.
    const struct {
        // The question names the receiver by whatever was typed: the name, the game ID, or the
        // name with the game ID in brackets.
        const char* gameID;
        const char* name;
        const char* question;
    } questions[] = {
        {"", "玩家1", "您确定要将 1000 金币转给 玩家1 吗?"},
        {"30002", "", "您确定要将 1000 金币转给 游戏ID 30002 吗?"},
        {"30002", "玩家1", "您确定要将 1000 金币转给 玩家1（游戏ID 30002） 吗?"},
    };
    // From here the responder declines, so each press must end at the question.
    m_nQuestionAnswer = IDNO;
    for (const auto& q : questions) {
        m_Boxes.clear();
        Type(*transfer, CDlgTransfer::kGameID, q.gameID);
        Type(*transfer, CDlgTransfer::kName, q.name);
        Type(*transfer, CDlgTransfer::kAmount, "1,000");
        Press(*transfer, IDOK);
        EXPECT_EQ(m_Boxes, std::vector<std::string>{q.question}) << q.gameID << q.name;
        EXPECT_TRUE(Shown(*transfer, CDlgTransfer::kAmount));
        EXPECT_EQ(Text(*transfer, CDlgTransfer::kAmount), "1,000");
    }
    // The condition is never true, so this just pumps messages for 100 ms. A request sent by
    // mistake would have time to reach the server before the count is taken.
    test::link::PumpUntil([] { return false; }, 100);
    EXPECT_EQ(Sent("152/58"), 0);
    // Back to yes; otherwise the transfers below would stop at their question.
    m_nQuestionAnswer = IDYES;

    // By name only, with grouping commas: game ID 0 goes out with the name.
    Type(*transfer, CDlgTransfer::kGameID, "");
    Type(*transfer, CDlgTransfer::kName, "玩家1");
    Type(*transfer, CDlgTransfer::kAmount, "1,000");
    Press(*transfer, IDOK);
    // Read straight after the press, before the reply can be handled, so the text is still the
    // waiting one.
    EXPECT_EQ(Text(*transfer, CDlgTransfer::kResult), "转账操作进行中,请稍候...");
    ASSERT_TRUE(PumpUntil([&] { return Shown(*transfer, CDlgTransfer::kContinue); }));
    EXPECT_EQ(Text(*transfer, CDlgTransfer::kResult), "转账成功,玩家1收到1000金币");
    EXPECT_EQ(transfer->GetCarriedCoins(), 999000);
    std::string sent;
    ASSERT_EQ(Sent("152/58", &sent), 1);
    // Eight hex digits are the first four bytes of the payload, the game ID, which is 0 when the
    // field is empty.
    EXPECT_EQ(sent.substr(0, 8), "00000000");
    Press(*transfer, CDlgTransfer::kContinue);
    EXPECT_EQ(Text(*transfer, CDlgTransfer::kAmount), "") << "a success empties the fields";
    EXPECT_EQ(Text(*transfer, CDlgCoinService::kCoinsLabelId), "999000");

    // Game ID and name that name two users: refused by the server; continue keeps the fields.
    Type(*transfer, CDlgTransfer::kGameID, "30003");
    Type(*transfer, CDlgTransfer::kName, "玩家1");
    Type(*transfer, CDlgTransfer::kAmount, "500");
    Press(*transfer, IDOK);
    ASSERT_TRUE(PumpUntil([&] { return Shown(*transfer, CDlgTransfer::kContinue); }));
    EXPECT_EQ(Text(*transfer, CDlgTransfer::kResult), "转账失败,接收的用户不存在");
    Press(*transfer, CDlgTransfer::kContinue);
    EXPECT_EQ(Text(*transfer, CDlgTransfer::kAmount), "500");
    EXPECT_EQ(Text(*transfer, CDlgTransfer::kGameID), "30003");
}

// Covers two ways in which the windows are not available. Without a bank the room refuses at once
// and creates no window object; for an account without protection the safe box opens and closes
// again after the server's answer.
TEST_F(CoinWindowsTest, ARoomWithoutABankAndAnAccountWithoutProtection) {
    OpenRoom({"--users", "4", "--no-bank"});
    m_pRoom->GetServices().ShowSafeBox();
    m_pRoom->GetServices().ShowTransfer();
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{"本游戏房间不支持保险柜操作", "本游戏房间不支持金币转账"}));
    EXPECT_EQ(m_pRoom->GetServices().GetSafeBox(), nullptr);
    EXPECT_EQ(m_pRoom->GetServices().GetTransfer(), nullptr);
    // The first room has to go before OpenRoom replaces the server and the node it still points
    // to.
    m_pRoom.reset();

    m_Boxes.clear();
    OpenRoom({"--users", "4"}, {"bank unguarded"});
    m_pRoom->GetServices().ShowSafeBox();
    CDlgSafeBox* box = m_pRoom->GetServices().GetSafeBox();
    // The window closes by itself, but the object stays with the room, so its amounts can still be
    // read afterwards.
    ASSERT_TRUE(PumpUntil([&] { return box->GetSafeHwnd() == nullptr; }));
    EXPECT_EQ(m_Boxes,
              std::vector<std::string>{"你没有申请帐号保护,不能进行保险柜相关的操作，请先申请帐号保护"});
    EXPECT_EQ(box->GetStoredCoins(), 200000);
}

// The notice of an account without protection is a modal box: the room closes (from a timer,
// as a server's break would close it) while the box is open, freeing the safe box with it. The
// box runs after the room's network handler, and nothing touches the freed window afterwards.
std::unique_ptr<CRoomFormView>* s_pClosingRoom = nullptr;

TEST_F(CoinWindowsTest, ARoomClosedWhileTheUnguardedNoticeIsOpenIsLeftAlone) {
    OpenRoom({"--users", "4"}, {"bank unguarded"});
    s_pClosingRoom = &m_pRoom;
    platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
        m_Boxes.push_back(box.text);
        // A timer without a window gets its id from the system and repeats until it is killed. The
        // callback kills it first, so the room is closed once.
        SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            s_pClosingRoom->reset();
        });
        // This nested loop plays the part of a modal box's own message loop. It lets the timer
        // fire, so by the time the responder returns, the room and its safe box are already freed
        // and the caller goes on without them.
        PumpUntil([this] { return m_pRoom == nullptr; }, 5000);
        return IDOK;
    });
    m_pRoom->GetServices().ShowSafeBox();
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom == nullptr; }));
    test::link::PumpUntil([] { return false; }, 200); // whatever was still posted
    // Exactly one notice: neither closing the room nor the messages still queued may raise
    // another.
    EXPECT_EQ(m_Boxes,
              std::vector<std::string>{"你没有申请帐号保护,不能进行保险柜相关的操作，请先申请帐号保护"});
    s_pClosingRoom = nullptr;
}

// With a null room the window shows a web page in place of its form. The address of each page
// comes from the service settings, so these are written before the window opens.
TEST_F(CoinWindowsTest, WithoutARoomThePagesAreTheServicesAndOneClosesTheWindow) {
    test::web::PageServer pages;
    ASSERT_NE(pages.Port(), 0);
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "URL", "SafeBoxSaveIn",
                                   pages.Url("/coins.html").c_str());
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "URL", "SafeBoxLog",
                                   pages.Url("/coinsclose.html").c_str());
    CDlgSafeBox box(nullptr, 0);
    box.ShowOnTop();
    EXPECT_FALSE(Shown(box, IDOK)) << "no form without a room";
    EXPECT_TRUE(Shown(box, CDlgCoinService::kLoadingId));
    // The loading label stays until the page has loaded, so its disappearance is the sign that the
    // browser is done.
    ASSERT_TRUE(PumpUntil([&] { return !Shown(box, CDlgCoinService::kLoadingId); }, 30000));
    EXPECT_TRUE(pages.Saw("/coins.html"));
    RECT place{};
    box.GetBrowser().GetWindowRect(&place);
    // GetWindowRect gives screen coordinates; they are turned into the window's own, although the
    // size compared below is the same in both.
    box.ScreenToClient(&place);
    EXPECT_EQ(place.right - place.left, CDlgCoinService::kPageWidth);
    EXPECT_EQ(place.bottom - place.top, CDlgCoinService::kPageHeight);
    // The log page goes to the close address: the window closes and keeps its place.
    box.ShowPage(CDlgSafeBox::kLog);
    ASSERT_TRUE(PumpUntil([&] { return box.GetSafeHwnd() == nullptr; }, 30000));
    EXPECT_TRUE(pages.Saw("/coinsclose.html"));
    EXPECT_NE(g_SettingsFiles.ReadIniInt(INI_KIND_USER, "WindowPos", "DlgSafeBox", -1), -1);
}

} // namespace
