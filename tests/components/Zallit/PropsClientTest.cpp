// The props client stand-in as the lobby loads it: the lists it keeps from the room's two entry
// forms with the names of its table, and its bar in a host window used as a person would: a click
// on a prop, the cursor over a target, a click on him, and what the program's sink hears.

#include "components/Zallit/PropEffect.h"
#include "components/Zallit/PropertySink.h"
#include "lobby/core/loaders/PropertyOperateHelper.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTree.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// The program's side: every call as a line; the user under the cursor is "ann" over the target.
class RecordingSink final : public IPropertySink {
public:
    std::vector<std::string> calls;
    HWND target = nullptr;
    std::vector<BYTE> lastData;

    BOOL UseProperty(int propId, LPCSTR name, int, int, const void* data64) override {
        calls.push_back("use " + std::to_string(propId) + " " + name);
        lastData.assign(64, 0xEE);
        if (data64 != nullptr) {
            std::memcpy(lastData.data(), data64, 64);
        }
        return TRUE;
    }
    int BuyPropertyFor(BYTE kind, DWORD propId, WORD count, LPCSTR name) override {
        calls.push_back("buyfor " + std::to_string(kind) + " " + std::to_string(propId) + " " +
                        std::to_string(count) + " " + name);
        return 1;
    }
    BOOL GiveProperty(int, LPCSTR) override { return FALSE; }
    int BuyProperty(int propId) override {
        calls.push_back("buy " + std::to_string(propId));
        return 1;
    }
    void EndPickTarget() override { calls.push_back("end"); }
    void OnPickTargetMove(HWND window) override {
        calls.push_back(window == target ? "move target" : "move other");
    }
    BOOL BeginPickTarget(LPSTR buffer, int size, HWND window) override {
        calls.push_back("begin");
        return Name(buffer, size, window);
    }
    void Reserved7() override {}
    void OpenUrl(LPCSTR url) override { calls.push_back(std::string("url ") + url); }
    BOOL GetTargetAtCursor(LPSTR buffer, int size, HWND window) override {
        return Name(buffer, size, window);
    }
    void SelectProperty(int index) override { calls.push_back("select " + std::to_string(index)); }
    int PropertyRequest(int, const void*, int) override { return 0; }

private:
    BOOL Name(LPSTR buffer, int size, HWND window) const {
        if (window != target || size < 4) {
            return FALSE;
        }
        std::strcpy(buffer, "ann");
        return TRUE;
    }
};

// Entries of the room's short form: prop id, count.
std::vector<BYTE> ShortEntries(const std::vector<std::pair<DWORD, WORD>>& props) {
    std::vector<BYTE> bytes;
    for (const auto& [id, count] : props) {
        BYTE entry[6];
        std::memcpy(entry, &id, 4);
        std::memcpy(entry + 4, &count, 2);
        bytes.insert(bytes.end(), entry, entry + 6);
    }
    return bytes;
}

class PropsClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_symlink(ZB_BIN_DIR "/Zallit.so", m_Folders.Linux("program/Zallit.so"));
        m_Folders.Write("program/PropBase/PropNames.ini",
                        "[Names]\r\n293=玫瑰\r\n300=鸡蛋\r\n[NoLookon]\r\n293=1\r\n[Shop]\r\nUrl=https://"
                        "shop.example/\r\n");
        ASSERT_TRUE(m_Loader.Create());
        m_Props = m_Loader.GetInterface();
        m_Props->SetProgramFolder((m_Folders.Windows("program") + "\\").c_str());
        m_Host = test::CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 300);
        m_Target = test::CreateTestWindow(WS_POPUP | WS_VISIBLE, 100, 450, 200, 100);
        m_Sink.target = m_Target;
    }
    void TearDown() override {
        m_Loader.Release();
        DestroyWindow(m_Host);
        DestroyWindow(m_Target);
    }

    // The bar in the host, 40 pixels high at its top, with two props: 293 x2, 300 x0.
    HWND AttachBar() {
        const std::vector<BYTE> entries = ShortEntries({{293, 2}, {300, 0}});
        m_Props->SetPropList(entries.data(), 2);
        m_Props->AttachPropertyBar(&m_Sink, m_Host);
        const RECT rect{0, 0, 400, 40};
        m_Props->PlacePanel(&rect);
        HWND bar = GetWindow(m_Host, GW_CHILD);
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    // A person's click at a point of the bar, or wherever the cursor is for a picking click.
    void Click(HWND window, int x, int y, UINT message = WM_LBUTTONDOWN) {
        POINT screen{x, y};
        ClientToScreen(window, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessage(window, message, 0, MAKELPARAM(x, y));
    }
    // The cursor over the target window while the bar has the mouse.
    void MoveOverTarget(HWND bar) {
        RECT target{};
        GetWindowRect(m_Target, &target);
        SetCursorPos(target.left + 50, target.top + 40);
        POINT client{target.left + 50, target.top + 40};
        ScreenToClient(bar, &client);
        SendMessage(bar, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    }

    test::TempFolders m_Folders;
    CPropertyOperateHelper m_Loader;
    IPropertyOperate* m_Props = nullptr;
    RecordingSink m_Sink;
    HWND m_Host = nullptr;
    HWND m_Target = nullptr;
};

TEST_F(PropsClientTest, KeepsEitherListFormWithItsTablesNamesAndRules) {
    const std::vector<BYTE> shortList = ShortEntries({{293, 3}, {77, 1}});
    m_Props->SetPropList(shortList.data(), 2);
    tagPropertyItem items[4]{};
    ASSERT_EQ(m_Props->GetPropList(items, 4), 2);
    EXPECT_EQ(items[0].dwPropID, 293u);
    EXPECT_EQ(items[0].nCount, 3);
    EXPECT_STREQ(items[0].szName, "玫瑰");
    EXPECT_STREQ(items[1].szName, "道具77"); // not in the table
    EXPECT_EQ(m_Props->GetPropList(items, 1), 1);

    // The long form: ten bytes an entry, count at 4.
    BYTE longList[20]{};
    const DWORD egg = 300;
    std::memcpy(longList, &egg, 4);
    longList[4] = 9;
    m_Props->SetOption(PROPERTY_OPTION_PROP_LIST, longList, 1);
    ASSERT_EQ(m_Props->GetPropList(items, 4), 1);
    EXPECT_STREQ(items[0].szName, "鸡蛋");
    EXPECT_EQ(items[0].nCount, 9);

    EXPECT_TRUE(m_Props->IsKnownProp(300)); // held
    EXPECT_TRUE(m_Props->IsKnownProp(293)); // in the table
    EXPECT_FALSE(m_Props->IsKnownProp(5));
    EXPECT_TRUE(m_Props->IsRefusedForLookon(293));
    EXPECT_FALSE(m_Props->IsRefusedForLookon(300));
    char picture[260]{};
    char name[32]{};
    EXPECT_EQ(m_Props->GetPropInfo(300, picture, sizeof(picture), name, sizeof(name)), 300);
    EXPECT_STREQ(name, "鸡蛋");
    EXPECT_NE(std::string(picture).find("PropBase\\300.gif"), std::string::npos);
    EXPECT_EQ(m_Props->GetPropInfo(0, picture, sizeof(picture), name, sizeof(name)), 0); // none chosen

    m_Props->ClearList();
    EXPECT_EQ(m_Props->GetPropList(items, 4), 0);
    DWORD first = 0, second = 7;
    m_Props->GetReportValues(&first, &second);
    EXPECT_EQ(first, PROPERTY_OPERATE_VERSION);
    EXPECT_EQ(second, 0u);
}

TEST_F(PropsClientTest, APropClickedThenATargetClickedIsUsedOnHim) {
    HWND bar = AttachBar();
    RECT placed{};
    GetClientRect(bar, &placed);
    EXPECT_EQ(placed.right, 400);
    EXPECT_EQ(placed.bottom, 40);

    Click(bar, 10, 20); // the first cell: 293, two held
    EXPECT_TRUE(m_Props->IsPickingTarget());
    EXPECT_TRUE(m_Props->IsChoosingTarget());
    EXPECT_EQ(GetCapture(), bar);
    MoveOverTarget(bar);
    SendMessage(bar, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(m_Sink.calls,
              (std::vector<std::string>{"select 0", "move target", "begin", "end", "use 293 ann"}));
    EXPECT_FALSE(m_Props->IsPickingTarget());
    EXPECT_NE(GetCapture(), bar);

    // None of 300 left: bought for him instead.
    m_Sink.calls.clear();
    Click(bar, 70, 20);
    MoveOverTarget(bar);
    SendMessage(bar, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(m_Sink.calls,
              (std::vector<std::string>{"select 1", "move target", "begin", "end", "buyfor 1 300 1 ann"}));
}

TEST_F(PropsClientTest, PickingEndsWithoutUseOnEscapeRightClickNobodyOrAPageChange) {
    HWND bar = AttachBar();
    const auto endsWith = [&](const std::function<void()>& end) {
        m_Sink.calls.clear();
        Click(bar, 10, 20);
        end();
        EXPECT_FALSE(m_Props->IsPickingTarget());
        EXPECT_EQ(m_Sink.calls.back(), "end");
        for (const std::string& call : m_Sink.calls) {
            EXPECT_EQ(call.rfind("use", 0), std::string::npos) << call;
        }
    };
    endsWith([&] { SendMessage(bar, WM_KEYDOWN, VK_ESCAPE, 0); });
    endsWith([&] { SendMessage(bar, WM_RBUTTONDOWN, 0, 0); });
    endsWith([&] { m_Props->EndPicking(); });
    endsWith([&] {
        // A click on a window that names nobody.
        RECT host{};
        GetWindowRect(m_Host, &host);
        SetCursorPos(host.left + 200, host.top + 200);
        SendMessage(bar, WM_LBUTTONDOWN, 0, 0);
    });
}

// The mail window's attachment: the player clicks a prop, then a window that is no target (the
// attachment square); the prop stays chosen for the window that asks with id 0.
TEST_F(PropsClientTest, APropChosenInTheBarIsTheChosenPropUntilUsedOrGone) {
    HWND bar = AttachBar();
    char picture[260]{};
    char name[32]{};
    const auto chosen = [&] { return m_Props->GetPropInfo(0, picture, sizeof(picture), name, sizeof(name)); };
    const auto chooseThenClickAside = [&](int x) {
        Click(bar, x, 20);
        RECT host{};
        GetWindowRect(m_Host, &host);
        SetCursorPos(host.left + 200, host.top + 200);
        SendMessage(bar, WM_LBUTTONDOWN, 0, 0);
        EXPECT_FALSE(m_Props->IsPickingTarget());
    };

    chooseThenClickAside(10); // 293, two held
    EXPECT_EQ(chosen(), 293);
    EXPECT_STREQ(name, "玫瑰");
    EXPECT_NE(std::string(picture).find("PropBase\\293.gif"), std::string::npos);
    EXPECT_EQ(chosen(), 293); // asking again keeps it

    chooseThenClickAside(70); // 300, none held: nothing to attach
    EXPECT_EQ(chosen(), 0);

    chooseThenClickAside(10);
    Click(bar, 10, 20);
    MoveOverTarget(bar);
    SendMessage(bar, WM_LBUTTONDOWN, 0, 0); // used on ann
    EXPECT_EQ(chosen(), 0);

    chooseThenClickAside(10);
    const std::vector<BYTE> others = ShortEntries({{300, 4}});
    m_Props->SetPropList(others.data(), 1); // 293 is gone
    EXPECT_EQ(chosen(), 0);
}

TEST_F(PropsClientTest, ARightClickBuysTheShopCellOpensItsPageAndEmptyCellsDoNothing) {
    HWND bar = AttachBar();
    Click(bar, 10, 20, WM_RBUTTONDOWN);
    Click(bar, 130, 20); // the shop cell after the two props
    Click(bar, 300, 20); // no cell
    EXPECT_EQ(m_Sink.calls, (std::vector<std::string>{"buy 293", "url https://shop.example/"}));
    EXPECT_FALSE(m_Props->IsPickingTarget());
}

TEST_F(PropsClientTest, APendingUseGoesToTheSinkAndASeatEffectReportsItsEnd) {
    AttachBar();
    // The frame's pending use hands 16 bytes: the rest of the block the sink reads is zero.
    BYTE data[16];
    std::memset(data, 0x5A, sizeof(data));
    EXPECT_TRUE(m_Props->RunProperty(293, "bob", data, 3, 0, m_Host));
    ASSERT_EQ(m_Sink.calls, (std::vector<std::string>{"use 293 bob"}));
    EXPECT_EQ(m_Sink.lastData[15], 0x5A);
    EXPECT_EQ(m_Sink.lastData[16], 0);
    EXPECT_EQ(m_Sink.lastData[63], 0);

    // On oneself: the own user the program named.
    m_Sink.calls.clear();
    m_Props->SetLocalUser(7, "me", 0, 0, 0);
    const int prop = 300;
    m_Props->SetOption(PROPERTY_OPTION_USE_ON_SELF, &prop, 0);
    EXPECT_EQ(m_Sink.calls, (std::vector<std::string>{"use 300 me"}));

    // A seat effect plays over the rectangle of the window, then tells the chair through slot 10.
    m_Sink.calls.clear();
    const RECT seat{20, 30, 120, 90};
    EXPECT_TRUE(m_Props->RunProperty(293, "C:\\game\\PropBase\\AvatarFlash\\293S.swf", &seat, 2, 0, m_Host));
    EXPECT_TRUE(m_Sink.calls.empty());
    EXPECT_TRUE(test::PumpUntil([&] { return !m_Sink.calls.empty(); }, 10000));
    EXPECT_EQ(m_Sink.calls, (std::vector<std::string>{"select 2"}));
}

// An effect is on show for its whole time from when it is first painted: a frame too busy to
// paint it for longer than that still shows it, and only then hears of its end.
TEST_F(PropsClientTest, AnEffectsTimeRunsFromItsFirstPaint) {
    AttachBar();
    const RECT seat{20, 30, 120, 90};
    ASSERT_TRUE(m_Props->RunProperty(293, "C:\\game\\PropBase\\AvatarFlash\\293S.swf", &seat, 2, 0, m_Host));
    // The frame busy for longer than the effect's time: nothing of it has been painted yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(CPropEffect::kShowMs + 500));
    const auto painted = std::chrono::steady_clock::now();
    test::PumpPending();
    EXPECT_TRUE(m_Sink.calls.empty()) << "the effect ended before it was ever shown";
    ASSERT_TRUE(test::PumpUntil([&] { return !m_Sink.calls.empty(); }, 10000));
    EXPECT_EQ(m_Sink.calls, (std::vector<std::string>{"select 2"}));
    EXPECT_GE(std::chrono::steady_clock::now() - painted,
              std::chrono::milliseconds(CPropEffect::kShowMs - 50));
}

} // namespace

// The shop (slot 2 with a sink) is a small window of the player's props with their counts and
// prices: "使用" uses a prop on the target, "购买" buys one, "选择" and a click on a user name
// another target, "关闭" closes it; a new list shows in it at once.
TEST_F(PropsClientTest, TheShopWindowUsesAPropOnTheTargetBuysOnePicksAnotherAndCloses) {
    // The long form with prices: 293 x2 at 2.50, 300 x0 at 1.00.
    BYTE list[20]{};
    const DWORD rose = 293;
    const DWORD egg = 300;
    const DWORD rosePrice = 250;
    const DWORD eggPrice = 100;
    std::memcpy(list, &rose, 4);
    list[4] = 2;
    std::memcpy(list + 6, &rosePrice, 4);
    std::memcpy(list + 10, &egg, 4);
    std::memcpy(list + 16, &eggPrice, 4);
    m_Props->SetOption(PROPERTY_OPTION_PROP_LIST, list, 2);
    tagPropertyItem items[2]{};
    ASSERT_EQ(m_Props->GetPropList(items, 2), 2);
    EXPECT_FLOAT_EQ(items[0].fPrice, 2.5F);
    EXPECT_FLOAT_EQ(items[1].fPrice, 1.0F);

    m_Props->OpenShop(nullptr); // the frame's first call: nothing shows
    EXPECT_EQ(FindWindow("ZallitPropShop", nullptr), nullptr);
    m_Props->SetTarget("bob", 0);
    m_Props->OpenShop(&m_Sink);
    HWND shop = FindWindow("ZallitPropShop", nullptr);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(IsWindowVisible(shop));
    RECT client{};
    GetClientRect(shop, &client);
    // The title strip, two rows and the foot.
    EXPECT_EQ(client.bottom, 24 + 2 * 24 + 30);

    const int firstRow = 24 + 12;
    Click(shop, 190 + 20, firstRow);      // 使用 on 293
    Click(shop, 244 + 20, firstRow + 24); // 购买 300
    Click(shop, 20, firstRow);            // the name: nothing
    EXPECT_EQ(m_Sink.calls, (std::vector<std::string>{"use 293 bob", "buy 300"}));

    // 选择, then a click over the target window names him.
    m_Sink.calls.clear();
    Click(shop, 300 - 2 * 56 - 8 + 20, client.bottom - 15);
    EXPECT_EQ(GetCapture(), shop);
    RECT target{};
    GetWindowRect(m_Target, &target);
    SetCursorPos(target.left + 50, target.top + 40);
    SendMessage(shop, WM_LBUTTONDOWN, 0, 0);
    EXPECT_NE(GetCapture(), shop);
    Click(shop, 190 + 20, firstRow);
    EXPECT_EQ(m_Sink.calls, (std::vector<std::string>{"begin", "end", "use 293 ann"}));

    // A list of one prop: the window shrinks to it.
    m_Props->SetOption(PROPERTY_OPTION_PROP_LIST, list, 1);
    GetClientRect(shop, &client);
    EXPECT_EQ(client.bottom, 24 + 24 + 30);

    Click(shop, 300 - 56 - 4 + 20, client.bottom - 15); // 关闭
    EXPECT_EQ(FindWindow("ZallitPropShop", nullptr), nullptr);
}

// "使用" with nobody chosen picks the user first: the next click names him and the prop is used
// on him; a right click instead ends the picking and uses nothing.
TEST_F(PropsClientTest, TheShopsUseWithNobodyChosenPicksTheUserFirst) {
    const std::vector<BYTE> entries = ShortEntries({{293, 2}});
    m_Props->SetPropList(entries.data(), 1);
    m_Props->SetTarget("", 0);
    m_Props->OpenShop(&m_Sink);
    HWND shop = FindWindow("ZallitPropShop", nullptr);
    ASSERT_NE(shop, nullptr);
    const int firstRow = 24 + 12;
    Click(shop, 190 + 20, firstRow); // 使用: nobody chosen yet
    EXPECT_EQ(GetCapture(), shop);
    EXPECT_TRUE(m_Sink.calls.empty());
    Click(shop, 10, 10, WM_RBUTTONDOWN); // changed his mind
    EXPECT_NE(GetCapture(), shop);
    EXPECT_TRUE(m_Sink.calls.empty());

    Click(shop, 190 + 20, firstRow);
    RECT target{};
    GetWindowRect(m_Target, &target);
    SetCursorPos(target.left + 50, target.top + 40);
    SendMessage(shop, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(m_Sink.calls, (std::vector<std::string>{"begin", "end", "use 293 ann"}));
    // He stays the target of the next use.
    Click(shop, 190 + 20, firstRow);
    EXPECT_EQ(m_Sink.calls.back(), "use 293 ann");
}
