// The chat component stand-in through the frame's loader: its factories' failures, release, two
// managers that carry typed lines between their views through their sinks, as two frames of one
// table do through the lobby, and the links of the view's lines; the lobby's manager keeping the
// private lines by SetSaveMessages.

#include "components/Korrin/ChatChannelData.h"
#include "lobby/core/loaders/ChatChannelManagerHelper.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ControlWindow.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/sys/Library.h"
#include "platform/user/VirtualKeys.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

// A frame's side of the manager: the channel data it sends, the names of its table.
struct Frame : IChatChannelManagerSink {
    Frame();
    std::vector<std::vector<BYTE>> sent;
    bool hideNames = false;
};

const IChatChannelManagerSinkVtbl kFrameSink = {
    .SendChannelData =
        [](IChatChannelManagerSink* self, const void* data, int length) {
            const BYTE* bytes = static_cast<const BYTE*>(data);
            static_cast<Frame*>(self)->sent.emplace_back(bytes, bytes + length);
            return 0;
        },
    .IsReady = [](IChatChannelManagerSink*) { return 1; },
    .GetUserNameAndID = [](IChatChannelManagerSink* self, WORD userIndex, int length, char* buffer,
                           DWORD* outUserId) -> BOOL {
        if (static_cast<Frame*>(self)->hideNames || userIndex > 2) {
            return FALSE;
        }
        platform::CopyGbk(buffer, static_cast<std::size_t>(length), userIndex == 1 ? "<i>ann</i>" : "bob");
        *outUserId = 100u + userIndex;
        return TRUE;
    },
    .Reserved3 = [](IChatChannelManagerSink*) { return 0; },
    .Reserved4 = [](IChatChannelManagerSink*) {},
};

Frame::Frame() : IChatChannelManagerSink{&kFrameSink} {}

// The lobby's side of its manager: every sender shown, two users of the room.
class RoomSink final : public IRoomChatChannelSink {
public:
    int SendChannelData(const void*, int) override { return 1; }
    int AcceptMessage(WORD) override { return 1; }
    BOOL GetUserNameAndID(WORD userIndex, int length, char* buffer, DWORD* outUserId) override {
        if (userIndex < 1 || userIndex > 2) {
            return FALSE;
        }
        platform::CopyGbk(buffer, static_cast<std::size_t>(length), userIndex == 1 ? "ann" : "bob");
        *outUserId = 100u + userIndex;
        return TRUE;
    }
    int Reserved3() override { return 0; }
    void GetRoomInfo(BYTE*) override {}
};

class ChatComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_symlink(ZB_BIN_DIR "/Korrin.so", m_Folders.Linux("program/Korrin.so"));
        m_Parent = test::CreateTestWindow(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    }
    void TearDown() override { DestroyWindow(m_Parent); }

    // A view of the component in the test window.
    IChatView* MakeView(IChatViewSink* sink = nullptr) {
        HMODULE korrin = LoadLibrary("Korrin.dll");
        auto create = ProcAddressAs<CreateChatViewProc>(korrin, "CreateChatView");
        IChatView* view = nullptr;
        EXPECT_TRUE(create != nullptr &&
                    create(KORRIN_VERSION, &view, sink, m_Parent, m_Folders.Windows("program").c_str()));
        FreeLibrary(korrin);
        return view;
    }
    // What the view shows, line by line, as it saves it.
    std::vector<std::string> Lines(IChatView* view) {
        view->SaveToFile(0);
        std::vector<std::string> lines;
        std::string text = m_Folders.Read("config/Vantorio/ChatHistory/ChatView.txt");
        for (std::size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1)) {
            lines.push_back(text.substr(0, end));
        }
        return lines;
    }

    // The pixels of the view's line-high row that ends at screen row `bottom` for which `counts`
    // holds, as the screen shows them.
    int RowPixels(HWND view, int bottom, const std::function<bool(COLORREF)>& counts) {
        RECT top{}, client{};
        GetWindowRect(m_Parent, &top);
        GetWindowRect(view, &client);
        int n = 0;
        for (int y = bottom - 16; y < bottom; ++y) {
            for (int x = client.left; x < client.right; ++x) {
                const COLORREF c = test::SurfacePixel(m_Parent, x - top.left, y - top.top);
                n += c != CLR_INVALID && counts(c) ? 1 : 0;
            }
        }
        return n;
    }

    test::TempFolders m_Folders;
    HWND m_Parent = nullptr;
};

TEST_F(ChatComponentTest, TheManagerLoadsOnceAndReleasesOnce) {
    Frame frame;
    CIChatChannelManagerHelper helper;
    ASSERT_TRUE(helper.Create(&frame, m_Folders.Windows("program").c_str()));
    EXPECT_NE(GetModuleHandle("Korrin.dll"), nullptr);
    EXPECT_EQ(helper.CreateChannel(nullptr), nullptr);
    helper.Release();
    helper.Release();
    EXPECT_EQ(helper.GetInterface(), nullptr);
    EXPECT_EQ(GetModuleHandle("Korrin.dll"), nullptr);
    // Without a manager the operations do nothing.
    helper.SetColors(1, 2, 3);
    helper.OnChannelData("x", 1);
    EXPECT_EQ(helper.CreateChannel(nullptr), nullptr);
}

TEST_F(ChatComponentTest, AManagerThatCannotBeMadeLeavesNothing) {
    CIChatChannelManagerHelper helper;
    // No sink: the component's factory refuses.
    EXPECT_FALSE(helper.Create(static_cast<IChatChannelManagerSink*>(nullptr), ""));
    EXPECT_STREQ(helper.GetErrorText(), "组件创建失败");
    EXPECT_EQ(GetModuleHandle("Korrin.dll"), nullptr);
    // A library of that name without the factory.
    std::filesystem::remove(m_Folders.Linux("program/Korrin.so"));
    std::filesystem::create_symlink(ZB_BIN_DIR "/Tictac/Tictac.so", m_Folders.Linux("program/Korrin.so"));
    Frame frame;
    EXPECT_FALSE(helper.Create(&frame, ""));
    EXPECT_STREQ(helper.GetErrorText(), "无法找到组件创建导出函数");
    std::filesystem::remove(m_Folders.Linux("program/Korrin.so"));
    EXPECT_FALSE(helper.Create(&frame, ""));
    EXPECT_STREQ(helper.GetErrorText(), "组件加载失败");
}

TEST_F(ChatComponentTest, TwoFramesChatThroughTheirManagers) {
    Frame ann;
    Frame bob;
    CIChatChannelManagerHelper annManager;
    CIChatChannelManagerHelper bobManager;
    ASSERT_TRUE(annManager.Create(&ann, ""));
    ASSERT_TRUE(bobManager.Create(&bob, ""));
    const BYTE block[80] = {};
    annManager.SetLocalUser(1, "<i>ann</i>", block, 101);
    bobManager.SetLocalUser(2, "bob", block, 102);
    IChatView* annView = MakeView();
    IChatView* bobView = MakeView();
    ASSERT_NE(annView, nullptr);
    ASSERT_NE(bobView, nullptr);
    IChatChannel* annChannel = annManager.CreateChannel(annView);
    ASSERT_NE(annChannel, nullptr);
    IChatChannel* bobChannel = bobManager.CreateChannel(bobView);

    tagChatFormat format;
    format.crColor = RGB(10, 20, 30);
    EXPECT_EQ(annChannel->SendText(-1, "<b>hello</b> & bye", &format), 0);
    ASSERT_EQ(ann.sent.size(), 1u);
    korrin::ChatLineData line;
    ASSERT_TRUE(korrin::DecodeLine(ann.sent[0].data(), static_cast<int>(ann.sent[0].size()), &line));
    EXPECT_EQ(line.sender, 1);
    EXPECT_EQ(line.target, 0xFFFF);
    EXPECT_EQ(line.text, "<b>hello</b> & bye");
    EXPECT_EQ(line.format.crColor, RGB(10, 20, 30));
    // The lobby relays it: bob's view shows the names and the text as typed, never as markup.
    bobManager.OnChannelData(ann.sent[0].data(), static_cast<int>(ann.sent[0].size()));
    EXPECT_EQ(Lines(bobView), std::vector<std::string>{"<i>ann</i> 说：<b>hello</b> & bye"});
    EXPECT_EQ(Lines(annView), std::vector<std::string>{"<i>ann</i> 说：<b>hello</b> & bye"});

    // A private line to somebody else does not show; one to bob does.
    annChannel->SendText(0, "not for bob", &format);
    annChannel->SendText(2, "for bob", &format);
    for (std::size_t i = 1; i < ann.sent.size(); ++i) {
        bobManager.OnChannelData(ann.sent[i].data(), static_cast<int>(ann.sent[i].size()));
    }
    EXPECT_EQ(Lines(bobView).back(), "<i>ann</i> 对 bob 说：for bob");
    EXPECT_EQ(Lines(bobView).size(), 2u);
    // Damaged data shows nothing; hidden names show as a player.
    const std::vector<BYTE> shortData(15, 0);
    bobManager.OnChannelData(shortData.data(), static_cast<int>(shortData.size()));
    std::vector<BYTE> badOffset = ann.sent[0];
    badOffset[12] = 0xFF;
    bobManager.OnChannelData(badOffset.data(), static_cast<int>(badOffset.size()));
    EXPECT_EQ(Lines(bobView).size(), 2u);
    bob.hideNames = true;
    bobManager.OnChannelData(ann.sent[0].data(), static_cast<int>(ann.sent[0].size()));
    EXPECT_EQ(Lines(bobView).back(), "玩家 说：<b>hello</b> & bye");
    // A line too long for one record is not sent.
    EXPECT_NE(annChannel->SendText(-1, std::string(1000, 'x').c_str(), &format), 0);

    // The display toggles: public lines, lines to me, and private lines (those to me too) go off
    // and on; what shows is what is saved.
    bob.hideNames = false;
    EXPECT_EQ(bobChannel->SendText(1, "for ann", &format), 0);
    const std::string fromAnn = "<i>ann</i> 说：<b>hello</b> & bye";
    const std::string toBob = "<i>ann</i> 对 bob 说：for bob";
    const std::string fromHidden = "玩家 说：<b>hello</b> & bye";
    const std::string toAnn = "bob 对 <i>ann</i> 说：for ann";
    using Shown = std::vector<std::string>;
    EXPECT_EQ(Lines(bobView), (Shown{fromAnn, toBob, fromHidden, toAnn}));
    const struct {
        int filter;
        Shown shown;
    } toggles[] = {
        {1, {toBob, toAnn}},               // public off
        {2, {toAnn}},                      // to me off
        {1, {fromAnn, fromHidden, toAnn}}, // public on
        {0, {fromAnn, fromHidden}},        // private off
        {2, {fromAnn, fromHidden}},        // to me on: still private
        {0, {fromAnn, toBob, fromHidden, toAnn}},
    };
    for (const auto& toggle : toggles) {
        bobView->SetFilter(toggle.filter);
        EXPECT_EQ(Lines(bobView), toggle.shown) << toggle.filter;
    }
    annView->Release();
    bobView->Release();
}

// What the view tells its panel, as text.
class CRecordingViewSink : public IChatViewSink {
public:
    std::set<std::string> m_Calls;
    void OnLinkClicked(LPCSTR keyword, LPCSTR value) override {
        m_Calls.insert(std::string("click ") + keyword + " " + value);
    }
    void OnReserved() override {}
    void OnLinkMenu(int, int, LPCSTR keyword, LPCSTR value) override {
        m_Calls.insert(std::string("menu ") + keyword + " " + value);
    }
    void OpenUrl(LPCSTR url) override { m_Calls.insert(std::string("open ") + url); }
    int OnSettingChanged(int kind, int** value) override {
        m_Calls.insert("setting " + std::to_string(kind) + " " + std::to_string(**value));
        return 0;
    }
};

TEST_F(ChatComponentTest, ClicksOnTheLinksOfALineReachTheSink) {
    CRecordingViewSink sink;
    // The library stays while the view lives (the managers hold it in the other tests).
    HMODULE korrin = LoadLibrary("Korrin.dll");
    IChatView* view = MakeView(&sink);
    ASSERT_NE(view, nullptr);
    view->AppendHtml("<a href=\"chatsink://user:30001\"><font color='#ff0000'>bob</font></a> 说：see "
                     "<a href = 'http://127.0.0.1/x.htm'>page</a> end",
                     TRUE, 0);
    HWND window = GetWindow(m_Parent, GW_CHILD);
    ASSERT_NE(window, nullptr);
    // Where the links are is known once the view has painted.
    ShowWindow(m_Parent, SW_SHOW);
    UpdateWindow(window);
    RECT client{};
    GetClientRect(window, &client);
    const int y = client.bottom - 8;
    // Across the newest line, left and right clicks everywhere.
    for (int x = 0; x < client.right; x += 3) {
        SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        SendMessage(window, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
        SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y - 16)); // above the line: nothing
    }
    EXPECT_EQ(sink.m_Calls,
              (std::set<std::string>{"click user 30001", "menu user 30001", "open http://127.0.0.1/x.htm"}));
    EXPECT_EQ(Lines(view), std::vector<std::string>{"bob 说：see page end"});

    // The display toggles go off and on again, told to the sink each time.
    sink.m_Calls.clear();
    view->SetFilter(1);
    view->SetFilter(0);
    view->SetFilter(0);
    EXPECT_EQ(sink.m_Calls, (std::set<std::string>{"setting 2 1", "setting 4 1", "setting 4 0"}));
    view->Release();
    FreeLibrary(korrin);
}

TEST_F(ChatComponentTest, AnEmotionsCodeShowsAsItsPicture) {
    std::filesystem::create_directory_symlink(ZB_BIN_DIR "/ChatEmotion",
                                              m_Folders.Linux("program/ChatEmotion"));
    HMODULE korrin = LoadLibrary("Korrin.dll");
    IChatView* view = MakeView();
    ASSERT_NE(view, nullptr);
    view->SetBackColor(RGB(255, 255, 255));
    HWND window = GetWindow(m_Parent, GW_CHILD);
    ShowWindow(m_Parent, SW_SHOW);
    RECT client{};
    GetWindowRect(window, &client);
    // The coloured pixels of the newest line: the pictures' (the text is black on white).
    const auto colouredOfNewestLine = [&](LPCSTR html) {
        view->AppendHtml(html, TRUE, 0);
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        return RowPixels(window, client.bottom, [](COLORREF c) {
            const int high = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
            const int low = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
            return high - low > 80;
        });
    };
    EXPECT_EQ(colouredOfNewestLine("bob 说：[微] [] 微笑 ok"), 0) << "no code, no picture";
    const int one = colouredOfNewestLine("bob 说：[微笑] ok");
    EXPECT_GT(one, 40) << "the smile's picture";
    EXPECT_GT(colouredOfNewestLine("[玫瑰][爱心]x[咖啡]"), 2 * 40) << "pictures side by side";
    // The saved chat keeps the codes as they were typed.
    EXPECT_EQ(Lines(view), (std::vector<std::string>{"bob 说：[微] [] 微笑 ok", "bob 说：[微笑] ok",
                                                     "[玫瑰][爱心]x[咖啡]"}));
    view->Release();
    FreeLibrary(korrin);
}

TEST_F(ChatComponentTest, StyledTextShowsStyledAndALongLineWrapsWhole) {
    HMODULE korrin = LoadLibrary("Korrin.dll");
    IChatView* view = MakeView();
    ASSERT_NE(view, nullptr);
    view->SetBackColor(RGB(255, 255, 255));
    HWND window = GetWindow(m_Parent, GW_CHILD);
    ShowWindow(m_Parent, SW_SHOW);
    RECT client{};
    GetWindowRect(window, &client);
    // The inked pixels of each row, newest row first, after the view shows `html` alone.
    const auto inkOfRows = [&](LPCSTR html) {
        view->Clear();
        view->AppendHtml(html, TRUE, 0);
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        std::vector<int> rows;
        for (int bottom = client.bottom; bottom - 16 >= client.top; bottom -= 16) {
            rows.push_back(RowPixels(window, bottom, [](COLORREF c) {
                return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 200;
            }));
        }
        return rows;
    };
    const auto total = [](const std::vector<int>& rows) {
        return std::accumulate(rows.begin(), rows.end(), 0);
    };

    const std::vector<int> plain = inkOfRows("字字字 abc");
    ASSERT_GT(plain[0], 20);
    EXPECT_EQ(plain[1], 0);
    EXPECT_GT(total(inkOfRows("<b>字字字 abc</b>")), plain[0] * 11 / 10) << "bold is heavier";
    EXPECT_GT(total(inkOfRows("<u>字字字 abc</u>")), plain[0] + 30) << "underlined: a line under the text";
    EXPECT_EQ(total(inkOfRows("<b></b>字字字 abc</b></u>")), plain[0]) << "closed styles and stray ends";

    // Sixty characters are wider than the view: they go on in the rows above, all of them.
    std::string twenty, sixty;
    for (int i = 0; i < 20; ++i) {
        twenty += "字";
    }
    sixty = twenty + twenty + twenty;
    const int inkOfTwenty = total(inkOfRows(twenty.c_str()));
    const std::vector<int> wrapped = inkOfRows(sixty.c_str());
    EXPECT_GT(wrapped[1], 0);
    EXPECT_GT(wrapped[2], 0);
    EXPECT_NEAR(total(wrapped), 3 * inkOfTwenty, 3 * inkOfTwenty / 20) << "no character lost at a break";
    // Words break after a space; the saved line stays one line.
    const std::vector<int> words =
        inkOfRows("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm "
                  "nnnn oooo pppp qqqq rrrr ssss tttt uuuu vvvv");
    EXPECT_GT(words[1], 0);
    EXPECT_EQ(Lines(view).size(), 1u);
    view->Release();
    FreeLibrary(korrin);
}

} // namespace

namespace {

// The pickers of a channel, as the room's chat bar and the frame's input bar open them.
class ChatPickersTest : public ChatComponentTest {
protected:
    void SetUp() override {
        ChatComponentTest::SetUp();
        ASSERT_TRUE(m_Manager.Create(&m_Frame, m_Folders.Windows("program").c_str()));
        m_pView = MakeView();
        ASSERT_NE(m_pView, nullptr);
        m_pChannel = m_Manager.CreateChannel(m_pView);
        ASSERT_NE(m_pChannel, nullptr);
        platform::EnsureControlClasses();
        m_hInput = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 170, 200, 20, m_Parent, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(m_hInput, nullptr);
    }
    void TearDown() override {
        m_pView->Release();
        m_Manager.Release();
        ChatComponentTest::TearDown();
    }
    std::string Input() {
        char text[256]{};
        GetWindowText(m_hInput, text, sizeof text);
        return text;
    }
    HWND OpenGrid() {
        HWND popup = nullptr;
        EXPECT_TRUE(m_pChannel->ShowEmotionPicker(m_Parent, &popup, m_hInput));
        return popup;
    }
    // The phrase list's answer, `act` run on the list from inside its own loop; `offered` the
    // caller's own phrases in the buffer (none: a zeroed buffer, as the room hands it).
    std::pair<BOOL, std::string> Pick(const std::function<void(HWND)>& act, const std::string& offered = "") {
        HWND host = test::CreateTestWindow(0, 0, 0, 10, 10);
        bool acted = false;
        test::MessageLog::Instance().SetHandler(host, [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& result) {
            // This process's list only: FindWindow would also find the list of a test running beside.
            HWND list =
                m == WM_TIMER ? FindWindowEx(nullptr, nullptr, "KorrinPhrasePicker", nullptr) : nullptr;
            if (list == nullptr || !IsWindowVisible(list)) {
                return false;
            }
            KillTimer(h, 1);
            act(list);
            acted = true;
            result = 0;
            return true;
        });
        SetTimer(host, 1, 5, nullptr);
        char phrase[1024] = {};
        offered.copy(phrase, sizeof phrase - 1);
        const BOOL picked = m_pChannel->PickPhrase(phrase, sizeof phrase);
        DestroyWindow(host);
        EXPECT_TRUE(acted);
        return {picked, phrase};
    }
    static void Key(HWND window, WPARAM key) { SendMessage(window, WM_KEYDOWN, key, 0); }

    Frame m_Frame;
    CIChatChannelManagerHelper m_Manager;
    IChatView* m_pView = nullptr;
    IChatChannel* m_pChannel = nullptr;
    HWND m_hInput = nullptr;
};

TEST_F(ChatPickersTest, TheEmotionGridWritesThePickedCodeIntoTheInput) {
    SetWindowText(m_hInput, "hi");
    HWND grid = OpenGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(IsWindowVisible(grid)) << "the caller places and shows it";
    RECT size{};
    GetWindowRect(grid, &size);
    EXPECT_EQ(size.right - size.left, 8 * 28 + 4);
    EXPECT_EQ(size.bottom - size.top, 2 * 28 + 4);
    ShowWindow(grid, SW_SHOW);
    // A click on the second cell of the first row.
    SendMessage(grid, WM_LBUTTONUP, 0, MAKELPARAM(2 + 28 + 14, 2 + 14));
    EXPECT_EQ(Input(), "hi[大笑]");
    EXPECT_FALSE(IsWindow(grid)) << "a pick closes the grid";

    // Keys: two to the right, one down (the eleventh emotion), Enter.
    grid = OpenGrid();
    for (WPARAM key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}) {
        Key(grid, key);
    }
    EXPECT_EQ(Input(), "hi[大笑][再见]");
    EXPECT_FALSE(IsWindow(grid));

    // Esc, a click beside the cells, and a second grid each leave the input as it is.
    grid = OpenGrid();
    SendMessage(grid, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_TRUE(IsWindow(grid));
    Key(grid, VK_ESCAPE);
    EXPECT_FALSE(IsWindow(grid));
    grid = OpenGrid();
    HWND second = OpenGrid();
    EXPECT_FALSE(IsWindow(grid)) << "one grid at a time";
    DestroyWindow(second);
    EXPECT_EQ(Input(), "hi[大笑][再见]");
}

TEST_F(ChatPickersTest, ThePhraseListPicksByKeyOrClickAndEscPicksNothing) {
    m_Folders.Write("program/ChatPhrase.ini",
                    "[Phrases]\r\n1=一起玩吧\r\n2=好牌！\r\n3=再来一局\r\n5=skipped\r\n");
    const auto byKeys = Pick([](HWND list) {
        Key(list, VK_DOWN);
        Key(list, VK_RETURN);
    });
    EXPECT_TRUE(byKeys.first);
    EXPECT_EQ(byKeys.second, "好牌！");
    const auto byClick =
        Pick([](HWND list) { SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(20, 2 + 2 * 18 + 5)); });
    EXPECT_TRUE(byClick.first);
    EXPECT_EQ(byClick.second, "再来一局");
    const auto none = Pick([](HWND list) { Key(list, VK_ESCAPE); });
    EXPECT_FALSE(none.first);
    EXPECT_EQ(none.second, "");
    EXPECT_EQ(FindWindowEx(nullptr, nullptr, "KorrinPhrasePicker", nullptr), nullptr)
        << "the list goes with its answer";
}

// A caller with phrases of its own hands them in the buffer, one a line: the list offers those, not
// the phrase file, and what was handed in never comes back as the answer.
TEST_F(ChatPickersTest, ThePhrasesTheCallerHandsInAreTheOnesListed) {
    m_Folders.Write("program/ChatPhrase.ini", "[Phrases]\r\n1=一起玩吧\r\n");
    const auto second = Pick(
        [](HWND list) {
            Key(list, VK_DOWN);
            Key(list, VK_RETURN);
        },
        "甲来了\n\n乙走了\r\n");
    EXPECT_TRUE(second.first);
    EXPECT_EQ(second.second, "乙走了") << "empty lines are no phrases";
    const auto none = Pick([](HWND list) { Key(list, VK_ESCAPE); }, "甲来了\n");
    EXPECT_FALSE(none.first);
    EXPECT_EQ(none.second, "") << "the buffer is emptied";
}

TEST_F(ChatPickersTest, WithoutAPhraseFileTheComponentsOwnPhrasesShow) {
    const auto first = Pick([](HWND list) { Key(list, VK_RETURN); });
    EXPECT_TRUE(first.first);
    EXPECT_EQ(first.second, "大家好，很高兴见到各位！");
}

} // namespace

namespace {

TEST_F(ChatComponentTest, TheChatIsSavedIntoTheUserDataFolderAndAFailureIsSaid) {
    HMODULE korrin = LoadLibrary("Korrin.dll"); // kept while the view lives
    IChatView* view = MakeView();
    ASSERT_NE(view, nullptr);
    view->AppendHtml("第一行", TRUE, 1);
    EXPECT_EQ(Lines(view), std::vector<std::string>{"第一行"});
    EXPECT_FALSE(std::filesystem::exists(m_Folders.Linux("program/ChatHistory")))
        << "nothing in the program folder";
    // A file where the history's folder would be: the save fails, and the view says so.
    std::filesystem::remove_all(m_Folders.Linux("config/Vantorio/ChatHistory"));
    m_Folders.Write("config/Vantorio/ChatHistory", "not a folder");
    view->SaveToFile(0);
    std::filesystem::remove(m_Folders.Linux("config/Vantorio/ChatHistory"));
    const std::vector<std::string> lines = Lines(view);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("聊天记录没有保存成功：", 0), 0u) << lines[1];
    view->Release();
    FreeLibrary(korrin);
}

TEST_F(ChatComponentTest, TheLobbysManagerKeepsPrivateLinesOneALineWhileAskedTo) {
    HMODULE korrin = LoadLibrary("Korrin.dll");
    auto create = ProcAddressAs<CreateChatChannelManagerProc>(korrin, "CreateChatChannelManager");
    ASSERT_NE(create, nullptr);
    RoomSink sink;
    IChatChannelManager* manager = nullptr;
    ASSERT_TRUE(create(KORRIN_ROOM_MANAGER_VERSION, &manager,
                       reinterpret_cast<IChatChannelManagerSink*>(&sink),
                       m_Folders.Windows("program").c_str()));
    IChatView* view = MakeView();
    ASSERT_NE(view, nullptr);
    manager->CreateChannel(view);
    const BYTE block[80] = {};
    manager->SetLocalUser(1, "ann", block, 101);
    const auto receive = [&](WORD target, const std::string& text) {
        korrin::ChatLineData line;
        line.sender = 2;
        line.target = target;
        line.text = text;
        const std::vector<BYTE> record = korrin::EncodeLine(line);
        manager->OnChannelData(record.data(), static_cast<int>(record.size()));
    };
    // A line broken by the other lobby stays one line; a public line is no private one.
    manager->SetSaveMessages(TRUE);
    receive(1, "第一行\r\n[2012-01-01 00:00:00] 假的一行");
    receive(korrin::kEverybody, "大家好");
    manager->SetSaveMessages(FALSE);
    receive(1, "不存");
    const std::string saved = m_Folders.Read("config/Vantorio/ChatHistory/PrivateChat.txt");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 1) << saved;
    EXPECT_NE(saved.find("bob 对 ann 说：第一行  [2012-01-01 00:00:00] 假的一行\n"), std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("不存"), std::string::npos);
    manager->Release();
    view->Release();
    FreeLibrary(korrin);
}

} // namespace

namespace {

// The view of a channel, outside the manager under test: keeps the HTML it is handed.
class RecordingChatView final : public IChatView {
public:
    void AppendHtml(LPCSTR html, BOOL, int) override { lines.emplace_back(html); }
    void Slot1() override {}
    void SetTextFormat(const tagChatViewFormat*) override {}
    void Clear() override {}
    void SaveToFile(int) override {}
    void Slot5() override {}
    void Slot6() override {}
    void AppendUserLink(DWORD, LPCSTR, COLORREF, int) override {}
    void Release() override {}
    void GetComponentContext(void** out) override { *out = nullptr; }
    void Slot10() override {}
    void Slot11() override {}
    void Slot12() override {}
    void Slot13() override {}
    void SetBackColor(COLORREF) override {}
    void Slot15() override {}
    void EnableDisplay(BOOL, BOOL) override {}
    void AppendLine(LPCSTR html) override { lines.emplace_back(html); }
    void Slot18() override {}
    void Slot19() override {}
    void SetFilter(int) override {}
    void Slot21() override {}
    void Slot22() override {}
    void AppendSystemMessage(LPCSTR html) override { lines.emplace_back(html); }

    std::vector<std::string> lines;
};

// The font style the person picks in the lobby's chat (bold, italic, underline) shows on his own
// line and on the line as another lobby receives it.
TEST_F(ChatComponentTest, TheLobbysBoldItalicAndUnderlineShowOnTheLine) {
    HMODULE korrin = LoadLibrary("Korrin.dll");
    auto create = ProcAddressAs<CreateChatChannelManagerProc>(korrin, "CreateChatChannelManager");
    ASSERT_NE(create, nullptr);
    RoomSink sink;
    IChatChannelManager* manager = nullptr;
    ASSERT_TRUE(create(KORRIN_ROOM_MANAGER_VERSION, &manager,
                       reinterpret_cast<IChatChannelManagerSink*>(&sink),
                       m_Folders.Windows("program").c_str()));
    RecordingChatView view;
    IChatChannel* channel = manager->CreateChannel(&view);
    ASSERT_NE(channel, nullptr);
    const BYTE block[80] = {};
    manager->SetLocalUser(1, "ann", block, 101);
    const struct {
        int bold, italic, underline;
        const char* shown;
    } cases[] = {{1, 0, 0, "<b>hi</b>"},
                 {0, 1, 0, "<i>hi</i>"},
                 {0, 0, 1, "<u>hi</u>"},
                 {1, 1, 1, "<b><i><u>hi</u></i></b>"},
                 {0, 0, 0, ">hi</font>"}};
    for (const auto& c : cases) {
        tagRoomChatFormat format;
        format.crColor = RGB(10, 20, 30);
        format.bBold = c.bold;
        format.bItalic = c.italic;
        format.bUnderline = c.underline;
        view.lines.clear();
        channel->SendText(-1, "hi", reinterpret_cast<const tagChatFormat*>(&format));
        ASSERT_EQ(view.lines.size(), 1u);
        EXPECT_NE(view.lines[0].find(c.shown), std::string::npos) << view.lines[0];
        // The same line as the other lobby's manager hands it on: it carries the lobby's record.
        korrin::ChatLineData line;
        line.sender = 2;
        line.target = korrin::kEverybody;
        line.text = "hi";
        const auto* bytes = reinterpret_cast<const BYTE*>(&format);
        line.rawFormat.assign(bytes, bytes + sizeof format);
        const std::vector<BYTE> record = korrin::EncodeLine(line);
        view.lines.clear();
        manager->OnChannelData(record.data(), static_cast<int>(record.size()));
        ASSERT_EQ(view.lines.size(), 1u);
        EXPECT_NE(view.lines[0].find(c.shown), std::string::npos) << view.lines[0];
    }
    manager->Release();
    FreeLibrary(korrin);
}

} // namespace
