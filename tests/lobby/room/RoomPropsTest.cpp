// A ready room with the props client stand-in loaded as the lobby loads it: the server's prop
// messages reaching the client, the client's bar in the room's prop strip used as a person would
// (a prop, then a user's row), what the room's props sink sends the server for each slot and the
// boxes it shows instead, the web window's prop pages, and the file-transfer plug-in's loader.

#include "components/Zallit/PropertyOperate.h"
#include "components/Zallit/PropsClient.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/SettingsComponents.h"
#include "lobby/room/FileTransferHolder.h"
#include "lobby/room/RoomUserListCtrl.h"
#include "platform/base/Hex.h"
#include "platform/controls/MenuApi.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowGeometry.h"
#include "tests/lobby/room/RoomWindowFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using test::link::PumpUntil;

std::string Hex(const std::vector<BYTE>& bytes) {
    std::string text;
    char two[3];
    for (BYTE b : bytes) {
        std::snprintf(two, sizeof(two), "%02x", b);
        text += two;
    }
    return text;
}

std::vector<BYTE> Le(DWORD value, std::size_t size) {
    std::vector<BYTE> bytes(size);
    std::memcpy(bytes.data(), &value, size);
    return bytes;
}

// The target the props client was last given, as the stand-in keeps it. Its class lives in the
// component's library, whose type information the sanitizer's type check cannot reach from here.
__attribute__((no_sanitize("vptr"))) std::string ClientTarget(IPropertyOperate* props) {
    return static_cast<CPropsClient*>(props)->Target();
}

class RoomPropsTest : public test::room::RoomWindowFixture {
protected:
    void SetUp() override {
        RoomWindowFixture::SetUp();
        for (const char* name : {"Zallit.so", "Probix.so"}) {
            std::filesystem::create_symlink(std::string(ZB_BIN_DIR "/") + name,
                                            m_Folders.Linux(std::string("program/") + name));
        }
        m_Folders.Write("program/PropBase/PropNames.ini", "[Names]\r\n293=玫瑰\r\n[NoLookon]\r\n293=1\r\n");
        g_GlobalSettings.SetComponents(&m_Components);
        g_GlobalSettings.InitPropsClient();
        m_pProps = g_GlobalSettings.GetPropsClient();
        ASSERT_NE(m_pProps, nullptr);
        Open();
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
        m_pRoom->GetProps().AttachPanel();
    }
    void TearDown() override {
        if (m_pRoom) {
            m_pRoom->CloseRoom();
        }
        RoomWindowFixture::TearDown();
        m_Components.ReleaseComponents();
        g_GlobalSettings.SetComponents(nullptr);
    }
    // The last payload of main/sub the server received once `count` of them came.
    std::string AwaitReceived(const std::string& command, int count) {
        std::string hex;
        EXPECT_TRUE(PumpUntil([&] { return m_Server->Received(command, &hex) >= count; })) << command;
        return hex;
    }
    int ReceivedNow(const std::string& command) {
        test::link::PumpUntil([] { return false; }, 200);
        return m_Server->Received(command);
    }
    // The player holds two roses (prop 293), shown in the client's bar.
    void HoldTwoRoses() {
        std::vector<BYTE> list = Le(293, 4);
        const std::vector<BYTE> two = Le(2, 2);
        list.insert(list.end(), two.begin(), two.end());
        m_Server->Order("send 154 22 " + Hex(list));
        ASSERT_TRUE(PumpUntil([&] { return ClientProps().size() == 1; }));
    }
    // A click on the first prop of the bar in the room's prop strip, with the cursor there; the
    // bar's window, or null when the strip shows none.
    HWND ClickFirstProp() {
        const RECT strip = m_pRoom->GetProps().GetPanelRect();
        POINT inBar{strip.left + 10, strip.top + 20};
        ::ClientToScreen(m_pRoom->GetSafeHwnd(), &inBar);
        HWND bar = ::WindowFromPoint(inBar);
        if (bar == nullptr || bar == m_pRoom->GetSafeHwnd()) {
            return nullptr;
        }
        POINT barPoint = inBar;
        ::ScreenToClient(bar, &barPoint);
        SetCursorPos(inBar.x, inBar.y);
        ::SendMessage(bar, WM_LBUTTONDOWN, 0, MAKELPARAM(barPoint.x, barPoint.y));
        return bar;
    }
    std::vector<tagPropertyItem> ClientProps() {
        tagPropertyItem items[32]{};
        const int n = m_pProps->GetPropList(items, 32);
        return {items, items + n};
    }

    CSettingsComponents m_Components;
    IPropertyOperate* m_pProps = nullptr;
};

TEST_F(RoomPropsTest, TheServersListsLevelAndChecksReachTheClient) {
    // Short form: 293 x 2, 77 x 1.
    std::vector<BYTE> list = Le(293, 4);
    for (const auto& part : {Le(2, 2), Le(77, 4), Le(1, 2)}) {
        list.insert(list.end(), part.begin(), part.end());
    }
    m_Server->Order("send 154 22 " + Hex(list));
    ASSERT_TRUE(PumpUntil([&] { return ClientProps().size() == 2; }));
    EXPECT_STREQ(ClientProps()[0].szName, "玫瑰");
    EXPECT_EQ(ClientProps()[1].nCount, 1);

    // Long form: ten bytes an entry.
    std::vector<BYTE> longList = Le(300, 4);
    longList.resize(10, 0);
    longList[4] = 5;
    m_Server->Order("send 154 28 " + Hex(longList));
    ASSERT_TRUE(PumpUntil([&] { return ClientProps().size() == 1 && ClientProps()[0].dwPropID == 300; }));
    m_Server->Order("send 154 22");
    ASSERT_TRUE(PumpUntil([&] { return ClientProps().empty(); }));

    // The client knows 293 from its table, not 5.
    m_Server->Order("send 154 21 " + Hex(Le(293, 4)));
    EXPECT_EQ(AwaitReceived("154/3", 1), "2501000001");
    m_Server->Order("send 154 21 " + Hex(Le(5, 4)));
    EXPECT_EQ(AwaitReceived("154/3", 2), "0500000000");
}

TEST_F(RoomPropsTest, APropClickedInTheStripThenAUsersRowIsUsedOnHim) {
    ASSERT_NO_FATAL_FAILURE(HoldTwoRoses());

    // The strip lies between the lists and the talk bar, 48 pixels high; the bar fills it.
    const RECT strip = m_pRoom->GetProps().GetPanelRect();
    EXPECT_EQ(strip.bottom - strip.top, 48);
    HWND bar = ClickFirstProp();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(m_pProps->IsPickingTarget());

    // The third row of the online list.
    CRoomUserListCtrl& online = m_pRoom->GetUserList().OnlineList();
    const int row = 2;
    CUserItem* target = online.GetUserAt(row);
    ASSERT_NE(target, nullptr);
    RECT rowRect{};
    ASSERT_TRUE(online.GetItemRect(row, &rowRect, LVIR_BOUNDS));
    POINT onRow{rowRect.left + 30, (rowRect.top + rowRect.bottom) / 2};
    ::ClientToScreen(online.m_hWnd, &onRow);
    SetCursorPos(onRow.x, onRow.y);
    ::SendMessage(bar, WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(m_pProps->IsPickingTarget());

    // GR_SUB_PROP_USE: prop, the target's id, two zero bytes, a zero block.
    const std::string use = AwaitReceived("154/1", 1);
    EXPECT_EQ(use.substr(0, 20), "25010000" + Hex(Le(target->m_dwUserID, 4)) + "0000");
    EXPECT_EQ(use.size(), 120u);
}

// While the props client waits for a prop's target, a user's row chosen in the room's list only
// names him to the client: the row's own action (here the user menu) does not run.
TEST_F(RoomPropsTest, ARowChosenWhileAPropWaitsForItsTargetOnlyNamesTheUser) {
    ASSERT_NO_FATAL_FAILURE(HoldTwoRoses());
    int menus = 0;
    platform::SetMenuResponder([&](const platform::MenuRequest&) {
        ++menus;
        return 0;
    });
    const int action = g_RoomOptions.nActionLeftClickList;
    g_RoomOptions.nActionLeftClickList = 2;
    CRoomUserListCtrl& online = m_pRoom->GetUserList().OnlineList();
    auto clickRow = [&](int row) {
        RECT rowRect{};
        ASSERT_TRUE(online.GetItemRect(row, &rowRect, LVIR_BOUNDS));
        const LPARAM at = MAKELPARAM(rowRect.left + 30, (rowRect.top + rowRect.bottom) / 2);
        online.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        online.SendMessage(WM_LBUTTONUP, 0, at);
    };
    clickRow(1);
    EXPECT_EQ(menus, 1) << "not picking: the click's own action";

    // A prop clicked in the strip: the client now waits for its target.
    ASSERT_NE(ClickFirstProp(), nullptr);
    ASSERT_TRUE(m_pProps->IsPickingTarget());
    // The bar holds the mouse while it waits, so the row's action comes as the list gives it.
    CUserItem* target = online.GetUserAt(2);
    ASSERT_NE(target, nullptr);
    m_pRoom->GetUserCommands().OnUserListAction(*target, g_RoomOptions.nActionLeftClickList);
    EXPECT_EQ(menus, 1) << "no menu while picking";
    EXPECT_EQ(ClientTarget(m_pProps), target->m_szName);
    EXPECT_EQ(m_pRoom->GetUserCommands().GetSelectedUserID(), target->m_dwUserID);
    g_RoomOptions.nActionLeftClickList = action;
    platform::SetMenuResponder({});
}

TEST_F(RoomPropsTest, TheSinksSlotsSendTheirRecordsOrShowTheirBoxes) {
    IPropertySink* sink = &m_pRoom->GetProps();
    // Named users: the room's user of that name.
    EXPECT_TRUE(sink->UseProperty(300, "玩家12", 0x101, 0x102, nullptr));
    EXPECT_EQ(AwaitReceived("154/1", 1).substr(0, 20), "2c010000"
                                                       "3d750000"
                                                       "0102");
    EXPECT_EQ(sink->GiveProperty(300, "玩家12"), TRUE);
    EXPECT_EQ(AwaitReceived("154/7", 1), "2c0100003d750000");
    EXPECT_EQ(sink->BuyProperty(300), 1);
    EXPECT_EQ(AwaitReceived("154/8", 1), "2c010000");
    EXPECT_EQ(sink->BuyPropertyFor(4, 300, 2, "玩家12"), 1);
    const std::string buyFor = AwaitReceived("154/11", 1);
    ASSERT_EQ(buyFor.size(), 74u);
    EXPECT_EQ(buyFor.substr(0, 12), "2c0100000200");
    EXPECT_EQ(buyFor.substr(60, 14), "043d7500000100") << "kind, target, 1, flag 0";

    // The client's own buy-for record: the own id at 31, the flag byte 0.
    std::vector<BYTE> request(37, 0xAB);
    EXPECT_EQ(sink->PropertyRequest(1, request.data(), 37), 0);
    const std::string own = AwaitReceived("154/11", 2);
    EXPECT_EQ(own.substr(62, 12), "214e0000ab00");
    EXPECT_EQ(sink->PropertyRequest(1, request.data(), 36), 0);
    EXPECT_EQ(sink->PropertyRequest(2, request.data(), 37), 0);

    // Nobody of that name: the box, nothing sent.
    m_Boxes.clear();
    EXPECT_FALSE(sink->UseProperty(300, "没有此人", 0, 0, nullptr));
    EXPECT_EQ(sink->GiveProperty(300, ""), FALSE);
    EXPECT_EQ(sink->BuyPropertyFor(4, 300, 1, "没有此人"), 0);
    ASSERT_EQ(m_Boxes.size(), 3u);
    EXPECT_EQ(m_Boxes[0].rfind("您使用的对象用户不存在", 0), 0u);
    EXPECT_EQ(m_Boxes[1].rfind("您要赠送的用户不存在", 0), 0u);
    EXPECT_EQ(m_Boxes[2].rfind("您要购买给的用户不存在", 0), 0u);

    // A prop the client refuses for lookers-on, on a looker-on.
    m_Server->Order("move 30013 3 1 7");
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetUserManage().FindUserById(30013)->m_cbStatus == 7; }));
    m_Boxes.clear();
    EXPECT_FALSE(sink->UseProperty(293, "玩家12", 0, 0, nullptr));
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"旁观者不能使用传情类道具，也不能对旁观者使用。"});
    EXPECT_TRUE(sink->UseProperty(300, "玩家12", 0, 0, nullptr)) << "another prop goes";
    EXPECT_EQ(ReceivedNow("154/1"), 2);
    EXPECT_EQ(ReceivedNow("154/7"), 1);

    // Pages only for the web.
    sink->OpenUrl("file:///etc/passwd");
    sink->OpenUrl("https://127.0.0.1/shop");
    EXPECT_EQ(m_Owner.m_Pages, std::vector<std::string>{"https://127.0.0.1/shop"});
}

TEST_F(RoomPropsTest, TheWebWindowsPropPagesAreToldByTheKeyword) {
    IVistalSink* sink = &m_pRoom->GetPlugIns();
    // No keyword set: every page is a prop page.
    EXPECT_NE(sink->OnNavigate("https://127.0.0.1/any"), 0);
    AwaitReceived("154/10", 1);
    m_Folders.Write("data/CorvaneRes.ini", "[Property]\r\nUsePropUrlKeyWord=道具\r\n");
    g_SettingsFiles.SetFolders(m_Folders.Windows("program").c_str(), m_Folders.Windows("data").c_str());
    EXPECT_EQ(sink->OnNavigate("https://127.0.0.1/other"), 0);
    EXPECT_NE(sink->OnNavigate("https://127.0.0.1/道具/buy"), 0);
    EXPECT_EQ(AwaitReceived("154/10", 2), "-");
    EXPECT_EQ(sink->OnNavigate("https://127.0.0.1/\xc4\xb5\xc0\xbe\xdf\xa1"), 0)
        << "half characters do not match";
    g_SettingsFiles.SetFolders("", "");
}

TEST_F(RoomPropsTest, ThePropStripOpensAndClosesAndTheRoomThatGoesTakesTheBarBack) {
    const RECT open = m_pRoom->GetProps().GetPanelRect();
    m_pRoom->GetPane().TogglePropPane();
    const RECT closed = m_pRoom->GetProps().GetPanelRect();
    EXPECT_EQ(closed.top, open.top);
    EXPECT_EQ(closed.bottom, closed.top);
    // The user panel's prop button opens it again.
    m_pRoom->GetUserList().SendMessage(WM_COMMAND, IDC_USER_LIST_PROPS, 0);
    EXPECT_EQ(m_pRoom->GetProps().GetPanelRect().bottom, open.bottom);

    m_pRoom->CloseRoom();
    // The client no longer calls the room: a seat effect has no sink to tell.
    const RECT seat{0, 0, 10, 10};
    EXPECT_FALSE(m_pProps->RunProperty(293, "bob", &seat, 0, 0, nullptr));
}

TEST(FileTransferHolder, LoadsOnlyAPlugInThatTakesTheRoomAndRelaysThroughIt) {
    struct Room : IGameRoom {
        std::vector<std::pair<BYTE, std::vector<BYTE>>> sent;
        int SendRoomData(BYTE command, const void* data, int length) override {
            sent.push_back({command, std::vector<BYTE>(static_cast<const BYTE*>(data),
                                                       static_cast<const BYTE*>(data) + length)});
            return length;
        }
        int SendFrameData(BYTE command, const void* data, int length) override {
            return SendRoomData(static_cast<BYTE>(command | 0x80), data, length);
        }
    } room;
    test::TempFolders folders;
    CFileTransferHolder holder;
    EXPECT_FALSE(holder.Load(&room, nullptr, nullptr)) << "no library";
    // A library without the factory.
    std::filesystem::create_symlink(ZB_BIN_DIR "/Korrin.so", folders.Linux("program/Probix.so"));
    EXPECT_FALSE(holder.Load(&room, nullptr, nullptr));
    std::filesystem::remove(folders.Linux("program/Probix.so"));
    std::filesystem::create_symlink(ZB_BIN_DIR "/Probix.so", folders.Linux("program/Probix.so"));
    EXPECT_FALSE(holder.Load(nullptr, nullptr, nullptr)) << "the factory refuses";
    EXPECT_EQ(holder.GetPlugIn(), nullptr);
    ASSERT_TRUE(holder.Load(&room, nullptr, nullptr));
    IFileTransferPlugIn* plugIn = holder.GetPlugIn();
    EXPECT_TRUE(holder.Load(&room, nullptr, nullptr));
    EXPECT_EQ(holder.GetPlugIn(), plugIn) << "kept";

    const BYTE data[3] = {7, 8, 9};
    plugIn->OnFrameData(1, 0x55, data, 3);
    plugIn->OnServerData(2, 3, data, 3);
    ASSERT_EQ(room.sent.size(), 2u);
    EXPECT_EQ(room.sent[0].first, 29);
    EXPECT_EQ(Hex(room.sent[0].second), "0100000055000000070809");
    EXPECT_EQ(room.sent[1].first, 60 | 0x80);
    EXPECT_EQ(Hex(room.sent[1].second), "0200000003000000070809");
    holder.Release();
    holder.Release();
    EXPECT_EQ(holder.GetPlugIn(), nullptr);
}

} // namespace
