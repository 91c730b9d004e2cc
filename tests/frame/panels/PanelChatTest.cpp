// The panel's chat with the chat component's own view: phrases, sending, the sent-line history,
// the view's link callbacks, notices and clearing; the chat font settings and the history alone.

#include "frame/base/ComponentContextHolder.h"
#include "frame/base/FrameMessageBox.h"
#include "frame/panels/ChatColor.h"
#include "frame/panels/ChatHistory.h"
#include "lobby/core/loaders/ChatChannelManagerHelper.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ComboBoxTypes.h"
#include "tests/frame/panels/PanelFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"

#include <filesystem>

namespace {

using test::panels::kLocal;
using test::panels::kOther;

constexpr char kGame[] = "Game";

class PanelChatTest : public test::panels::PanelFixture {
protected:
    void PrepareFolders() override {
        const auto bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        std::filesystem::create_symlink(bin / "Korrin.so", m_Folders.Linux("program/Korrin.so"));
        m_Core.gameFolder = m_Folders.Windows(std::string("program/") + kGame);
        std::filesystem::create_directories(m_Folders.Linux(std::string("program/") + kGame));
    }
    void SetUp() override {
        PanelFixture::SetUp();
        tagGameInfo info{};
        std::memcpy(info.moduleShortName, kGame, sizeof(kGame));
        m_Panel.SetGameInfo(&info);
        AddAll();
    }
    void TearDown() override {
        frame::SetMessageBoxPresenter(nullptr);
        PanelFixture::TearDown();
    }
    std::vector<std::string> Phrases() {
        std::vector<std::string> phrases;
        for (int i = 0; i < m_Panel.InputCombo().GetCount(); ++i) {
            char text[256] = {};
            m_Panel.InputCombo().GetLBText(i, text);
            phrases.emplace_back(text);
        }
        return phrases;
    }
    void Type(const std::string& text) { m_Panel.InputCombo().SetWindowText(text.c_str()); }
    std::string Typed() {
        char text[2048] = {};
        m_Panel.InputCombo().GetWindowText(text, sizeof(text));
        return text;
    }
    // A key pressed in the input line, as the message loop hands it to the panel first.
    bool Key(WPARAM key) {
        MSG msg{};
        msg.hwnd = ::GetDlgItem(m_Panel.InputCombo().GetSafeHwnd(), kComboEditId);
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        return m_Panel.PreTranslateMessage(&msg) != FALSE;
    }
    void Command(UINT id) { m_Panel.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // What the chat view shows, as it saves it.
    std::string Shown() {
        Command(1070);
        return m_Folders.Read("config/Vantorio/ChatHistory/ChatView.txt");
    }
};

TEST_F(PanelChatTest, TheChatComponentsContextIsTheFramesUntilTheComponentGoes) {
    void* context = nullptr;
    ASSERT_NE(m_Panel.ChatView(), nullptr);
    m_Panel.ChatView()->GetComponentContext(&context);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(g_ComponentContext.GetInterface(), context);
    m_Panel.DestroyWindow();
    EXPECT_EQ(g_ComponentContext.GetInterface(), nullptr);
}

TEST_F(PanelChatTest, TheGamesPhrasesComeFirstAndTheBuiltInOnesWithoutThem) {
    const struct {
        const char* file; // null: no file
        std::vector<std::string> phrases;
    } cases[] = {
        {"[COMMONPHRASES]\r\nphrase1=甲\r\nphrase3=丙\r\n", {"甲"}},
        {"[COMMONPHRASES]\r\nphrase1=甲\r\nphrase2=乙\r\n", {"甲", "乙"}},
        {"[COMMONPHRASES]\r\nphrase1=\r\nphrase2=乙\r\n", {}},
        {nullptr, {}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(m_Folders.Linux("program/Game/Game.ini"));
        if (c.file != nullptr) {
            m_Folders.Write("program/Game/Game.ini", c.file);
        }
        m_Panel.InitChatInput();
        const std::vector<std::string> phrases = Phrases();
        if (c.phrases.empty()) {
            ASSERT_EQ(phrases.size(), 10u) << (c.file ? c.file : "no file");
            EXPECT_EQ(phrases.front(), "大家好，很高兴见到各位！");
            EXPECT_EQ(phrases.back(), "再见了，我会想念大家的...");
        } else {
            EXPECT_EQ(phrases, c.phrases);
        }
    }
}

TEST_F(PanelChatTest, EnterSendsTheTrimmedLineWithTheFontAndTheTarget) {
    m_Panel.InitChatInput();
    m_Panel.ChatColor().SetColor(RGB(1, 2, 3));
    m_Panel.ChatColor().SetSize(2);

    Type("    ");
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_TRUE(m_Sink.lines.empty());
    EXPECT_EQ(Typed(), "    ");

    m_Sink.target = kLocal;
    Type("  你好  ");
    EXPECT_TRUE(Key(VK_RETURN));
    ASSERT_EQ(m_Sink.lines.size(), 1u);
    EXPECT_EQ(m_Sink.lines[0].text, "你好");
    EXPECT_EQ(m_Sink.lines[0].target, 0xFFFF);
    EXPECT_EQ(+m_Sink.lines[0].format.crColor, RGB(1, 2, 3));
    EXPECT_EQ(+m_Sink.lines[0].format.nSize, 2);
    EXPECT_EQ(+m_Sink.lines[0].format.effects.cbPresent, 1);
    EXPECT_EQ(+m_Sink.lines[0].format.effects.nFlame, 0);
    EXPECT_EQ(Typed(), "");

    // Flame and bold from the effects menu; a line to the chosen user.
    Command(32784);
    Command(32776);
    m_Sink.target = kOther;
    Type("再来");
    Command(1003);
    ASSERT_EQ(m_Sink.lines.size(), 2u);
    EXPECT_EQ(m_Sink.lines[1].target, kOther);
    EXPECT_EQ(+m_Sink.lines[1].format.effects.nFlame, 1);
    EXPECT_EQ(+m_Sink.lines[1].format.effects.nRolling, 0);
    EXPECT_EQ(+m_Sink.lines[1].format.bBold, 1);
}

TEST_F(PanelChatTest, ALineGoesWholeAndStaysTypedWhenNothingWentOut) {
    std::string line = "a";
    for (int i = 0; i < 600; ++i) {
        line += "中";
    }
    // Nothing goes out (the link is down, or the line is longer than a record): the player keeps it.
    m_Sink.sendResult = 0;
    Type(line);
    EXPECT_TRUE(Key(VK_RETURN));
    ASSERT_EQ(m_Sink.lines.size(), 1u);
    EXPECT_EQ(m_Sink.lines[0].text, line); // never cut on the way
    EXPECT_EQ(Typed(), line);
    // With nothing sent before, Up and Down leave the typed line alone.
    Key(VK_UP);
    EXPECT_EQ(Typed(), line);
    Key(VK_DOWN);
    EXPECT_EQ(Typed(), line);
    m_Sink.sendResult = 1;
    Type("好");
    Command(1003);
    EXPECT_EQ(Typed(), "");
    Key(VK_UP);
    EXPECT_EQ(Typed(), "好"); // only what went out is recalled
}

TEST_F(PanelChatTest, UpAndDownWalkThroughTheLinesSent) {
    for (const char* text : {"一", "二"}) {
        Type(text);
        Key(VK_RETURN);
    }
    Key(VK_UP);
    EXPECT_EQ(Typed(), "二");
    Key(VK_UP);
    EXPECT_EQ(Typed(), "一");
    Key(VK_UP);
    EXPECT_EQ(Typed(), "");
    Key(VK_DOWN);
    EXPECT_EQ(Typed(), "一");
}

TEST_F(PanelChatTest, UserLinksPickTheTargetAndADepartedUserGetsANotice) {
    m_Panel.OnLinkClicked("USER/", "1002");
    EXPECT_EQ(m_Sink.target, kOther);
    EXPECT_EQ(m_Panel.TargetCombo().GetCurSel(), m_Panel.FindTargetEntry(kOther));
    ASSERT_FALSE(m_Sink.userCommands.empty());
    EXPECT_EQ(m_Sink.userCommands.back().code, kUserShowPropsByName);
    EXPECT_EQ(m_Sink.userCommands.back().text, "对手");

    m_Other.present = false;
    m_Sink.target = 0xFFFF;
    m_Panel.OnLinkClicked("user", "1002");
    m_Panel.OnLinkClicked("user", "4242");
    EXPECT_EQ(m_Sink.target, 0xFFFF);
    const std::string shown = Shown();
    EXPECT_NE(shown.find("此用户已离开!"), std::string::npos) << shown;

    m_Panel.OnLinkClicked("ShowSpeaker", "");
    EXPECT_EQ(m_Sink.userCommands.back().code, kUserLoudspeaker);
    m_Panel.OnLinkClicked("specialprop/", "42");
    EXPECT_EQ(m_Sink.userCommands.back().code, kUserSpecialProp);
    EXPECT_EQ(m_Sink.userCommands.back().a, 42);
    // The menu of a link answers the exact keyword only.
    const std::size_t before = m_Sink.userCommands.size();
    m_Panel.OnLinkMenu(0, 0, "USER", "1001");
    EXPECT_EQ(m_Sink.userCommands.size(), before);
}

// The input bar's 表情 and 短语 buttons open the chat component's pickers: a picked emotion joins
// the typed line; the phrase list offers the frame's phrases (the game's, else the built-in ones)
// and a picked phrase goes out as a line of its own; Esc picks nothing and leaves the line as it
// was typed.
TEST_F(PanelChatTest, TheEmotionAndPhraseButtonsOpenThePickersOfTheChatComponent) {
    // The core gives the panel its channel of the chat component, as it does when the panel comes.
    static const IChatChannelManagerSinkVtbl kSinkTable = {
        .SendChannelData = [](IChatChannelManagerSink*, const void*, int) { return 0; },
        .IsReady = [](IChatChannelManagerSink*) { return 1; },
        .GetUserNameAndID = [](IChatChannelManagerSink*, WORD, int, char*, DWORD*) -> BOOL { return FALSE; },
        .Reserved3 = [](IChatChannelManagerSink*) { return 0; },
        .Reserved4 = [](IChatChannelManagerSink*) {},
    };
    IChatChannelManagerSink sink{&kSinkTable};
    CIChatChannelManagerHelper manager;
    ASSERT_TRUE(manager.Create(&sink, m_Folders.Windows("program").c_str()));
    IRightView* view = &m_Panel;
    IChatChannel* channel = manager.CreateChannel(view->vtbl->GetChatView(view));
    ASSERT_NE(channel, nullptr);
    view->vtbl->SetChatChannel(view, channel);
    m_Panel.InitChatInput();
    Type("好");
    Command(1010);
    HWND grid = FindWindowEx(nullptr, nullptr, "KorrinEmotionPicker", nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(IsWindowVisible(grid));
    RECT picker{};
    RECT button{};
    GetWindowRect(grid, &picker);
    GetWindowRect(::GetDlgItem(m_Panel.m_hWnd, 1010), &button);
    EXPECT_EQ(picker.bottom, button.top) << "right above the button";
    // The third emotion of the first row.
    SendMessage(grid, WM_LBUTTONUP, 0, MAKELPARAM(2 + 2 * 28 + 14, 2 + 14));
    EXPECT_EQ(Typed(), "好[害羞]");
    EXPECT_EQ(FindWindowEx(nullptr, nullptr, "KorrinEmotionPicker", nullptr), nullptr);

    // The phrase list is modal: a timer of the test's acts in it.
    const auto pick = [&](std::vector<WPARAM> keys) {
        HWND host = test::CreateTestWindow(0, 0, 0, 10, 10);
        test::MessageLog::Instance().SetHandler(
            host, [keys](HWND h, UINT m, WPARAM, LPARAM, LRESULT& result) {
                HWND list =
                    m == WM_TIMER ? FindWindowEx(nullptr, nullptr, "KorrinPhrasePicker", nullptr) : nullptr;
                if (list == nullptr || !IsWindowVisible(list)) {
                    return false;
                }
                KillTimer(h, 1);
                for (const WPARAM key : keys) {
                    SendMessage(list, WM_KEYDOWN, key, 0);
                }
                result = 0;
                return true;
            });
        SetTimer(host, 1, 5, nullptr);
        Command(1016);
        DestroyWindow(host);
    };
    Type("未发");
    pick({VK_ESCAPE});
    EXPECT_TRUE(m_Sink.lines.empty());
    EXPECT_EQ(Typed(), "未发");
    // The list offers the frame's phrases, the game's own, not the room's phrase file beside them.
    m_Folders.Write("program/ChatPhrase.ini", "[Phrases]\r\n1=房间的短语\r\n");
    m_Folders.Write("program/Game/Game.ini", "[COMMONPHRASES]\r\nphrase1=甲来了\r\nphrase2=乙走了\r\n");
    m_Panel.InitChatInput();
    pick({VK_DOWN, VK_RETURN});
    ASSERT_EQ(m_Sink.lines.size(), 1u);
    EXPECT_EQ(m_Sink.lines[0].text, "乙走了") << "the picked phrase, not the typed line";
    // A game without phrases: the built-in ones the input's list holds.
    std::filesystem::remove(m_Folders.Linux("program/Game/Game.ini"));
    m_Panel.InitChatInput();
    pick({VK_RETURN});
    ASSERT_EQ(m_Sink.lines.size(), 2u);
    EXPECT_EQ(m_Sink.lines[1].text, "大家好，很高兴见到各位！");
    view->vtbl->SetChatChannel(view, nullptr); // the manager goes first
}

TEST_F(PanelChatTest, TheViewShowsLinesAndClearsOnlyOnYes) {
    IRightView* view = View();
    void* context = nullptr;
    EXPECT_TRUE(view->vtbl->GetComponentContext(view, &context));
    EXPECT_NE(context, nullptr);
    view->vtbl->AppendChatHtml(view, "<b>第一行</b>");
    EXPECT_NE(Shown().find("第一行"), std::string::npos);
    std::vector<frame::BoxKind> kinds;
    frame::BoxAnswer answer = frame::BoxAnswer::No;
    frame::SetMessageBoxPresenter(
        [&](HWND, const std::string&, const std::string& caption, frame::BoxKind kind) {
            EXPECT_EQ(caption, "注意");
            kinds.push_back(kind);
            return answer;
        });
    Command(1006);
    EXPECT_NE(Shown().find("第一行"), std::string::npos);
    answer = frame::BoxAnswer::Yes;
    Command(1006);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(kinds,
              (std::vector<frame::BoxKind>{frame::BoxKind::WarningYesNo, frame::BoxKind::WarningYesNo}));
}

TEST(PanelNoticeTest, ANoticeIsCutBetweenCharactersTagsAndEntities) {
    const std::string head = "<font color='#ff9600' style ='font-size:9pt'>";
    const std::string tail = "</font>";
    EXPECT_EQ(CRightViewDlg::NoticeHtml("你好"), head + "你好" + tail);
    const std::size_t room = 3999 - head.size() - tail.size();
    const struct {
        std::string text;
        std::string body;
    } cases[] = {
        {"a" + std::string(room, '\xd6'), "a" + std::string(room - 1, '\xd6')},
        {std::string(room - 2, 'a') + "<b>x</b>", std::string(room - 2, 'a')},
        {std::string(room - 3, 'a') + "&amp;", std::string(room - 3, 'a')},
        {std::string(room - 5, 'a') + "&amp;b", std::string(room - 5, 'a') + "&amp;"},
    };
    for (const auto& c : cases) {
        const std::string line = CRightViewDlg::NoticeHtml(c.text.c_str());
        EXPECT_LE(line.size(), 3999u);
        EXPECT_EQ(line, head + c.body + tail) << c.text.substr(room - 10);
    }
}

class ChatColorTest : public ::testing::Test {
protected:
    std::string File() { return m_Folders.Linux("config/Vantorio/ChatHistory/ChatColorInfo.ini"); }
    test::TempFolders m_Folders;
};

TEST_F(ChatColorTest, TheFileLivesInTheUserDataFolderAndReadsBackWithConfigParser) {
    CChatColor colour;
    EXPECT_FALSE(colour.Load());
    EXPECT_EQ(colour.GetSize(), 9);
    colour.SetColor(RGB(220, 245, 255));
    colour.SetSize(2);
    colour.SetBold(TRUE);
    tagChatEffect effects{1, 1, 0, 1};
    colour.SetEffects(&effects);
    colour.Save();
    test::ChildProcess python({"/usr/bin/python3", "-c",
                               "import configparser,sys\n"
                               "c=configparser.ConfigParser()\n"
                               "c.read(sys.argv[1])\n"
                               "print(' '.join(k+'='+v for k,v in c['FontInfo'].items()))\n",
                               File()});
    const auto out = python.ReadToEnd();
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, "color=16774620 size=2 bold=1 italic=0 underline=0 diaoke=1 huoyan=0 gundong=1\n");

    // Effects chosen and then all switched off still keep the present flag: zeros are written
    // only when no effect was ever set.
    CChatColor again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetColor(), RGB(220, 245, 255));
    EXPECT_EQ(again.GetBold(), TRUE);
    tagChatEffect read{};
    again.GetEffects(&read);
    EXPECT_EQ(+read.cbPresent, 1);
    EXPECT_EQ(+read.nEngrave, 1);
}

TEST_F(ChatColorTest, EffectsReadAsPresentOnlyWhenOneIsOn) {
    m_Folders.Write("config/Vantorio/ChatHistory/ChatColorInfo.ini", "[FontInfo]\r\ndiaoke=1\r\n");
    CChatColor colour;
    ASSERT_TRUE(colour.Load());
    EXPECT_EQ(colour.GetColor(), 0u); // a file without "color" gives black
    EXPECT_EQ(colour.GetSize(), 0);
    tagChatEffect effects{7, 7, 7, 7};
    colour.GetEffects(&effects);
    EXPECT_EQ(+effects.cbPresent, 1);
    EXPECT_EQ(+effects.nEngrave, 1);
    EXPECT_EQ(+effects.nFlame, 0);
    EXPECT_EQ(+effects.nRolling, 0);

    // Without any effect the caller's record stays, and saving writes zeros whatever is stored.
    m_Folders.Write("config/Vantorio/ChatHistory/ChatColorInfo.ini", "[FontInfo]\r\ncolor=5\r\n");
    ASSERT_TRUE(colour.Load());
    tagChatEffect untouched{7, 7, 7, 7};
    colour.GetEffects(&untouched);
    EXPECT_EQ(+untouched.cbPresent, 7);
    const tagChatEffect stored{0, 1, 1, 1};
    colour.SetEffects(&stored);
    colour.Save();
    const std::string text = m_Folders.Read("config/Vantorio/ChatHistory/ChatColorInfo.ini");
    EXPECT_NE(text.find("diaoke=0"), std::string::npos) << text;
    EXPECT_NE(text.find("gundong=0"), std::string::npos) << text;
}

TEST(ChatHistoryTest, TheCursorWalksBothWaysAndRestartsPastTheEnds) {
    CChatHistory history;
    EXPECT_EQ(history.Previous(), "");
    history.Add("A");
    history.Add("B");
    EXPECT_EQ(history.Previous(), "B");
    EXPECT_EQ(history.Previous(), "A");
    EXPECT_EQ(history.Previous(), "");
    EXPECT_EQ(history.Previous(), "B");

    CChatHistory forward;
    forward.Add("A");
    forward.Add("B");
    EXPECT_EQ(forward.Previous(), "B");
    EXPECT_EQ(forward.Next(), "");
    EXPECT_EQ(forward.Next(), "A");
    // A line kept already changes neither the list nor the cursor.
    forward.Add("A");
    EXPECT_EQ(forward.Next(), "B");
    // Only the line under the cursor is removed.
    EXPECT_TRUE(forward.Remove("A"));
    EXPECT_TRUE(forward.Remove("B"));
    EXPECT_EQ(forward.Previous(), "A");
    EXPECT_EQ(forward.Previous(), "");
}

} // namespace
