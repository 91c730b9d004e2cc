// The chat bar's buttons in a ready room, as a person presses them: emotions opens the chat
// component's grid above the button and a pick lands in the input, phrases opens its list and the
// picked phrase replaces the input, and the speaker, which the props client does not offer, says
// so.

#include "lobby/core/settings/SettingsComponents.h"
#include "lobby/room/DlgTalkBar.h"
#include "platform/base/Hex.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/mfc/WinThread.h"
#include "platform/skin/SkinComboBox.h"
#include "platform/user/VirtualKeys.h"
#include "tests/lobby/room/RoomWindowFixture.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using test::link::PumpUntil;

// Opens a room on a test server with the chat components and two known phrases in the program
// folder, and drives the talk bar by window messages.
class ChatBarButtonsTest : public test::room::RoomWindowFixture {
protected:
    void SetUp() override {
        RoomWindowFixture::SetUp();
        // Links to the built libraries, so the test's own program folder offers them without
        // copies.
        for (const char* name : {"Zallit.so", "Korrin.so"}) {
            std::filesystem::create_symlink(std::string(ZB_BIN_DIR "/") + name,
                                            m_Folders.Linux(std::string("program/") + name));
        }
        m_Folders.Write("program/ChatPhrase.ini", "[Phrases]\r\n1=一起玩吧\r\n2=好牌！\r\n");
        g_GlobalSettings.SetComponents(&m_Components);
        g_GlobalSettings.InitPropsClient();
        Open({"--users", "4"});
        // A failed assertion here skips the test body but not TearDown.
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
        ASSERT_NE(m_pRoom->GetTalkBar().GetChannel(), nullptr);
    }
    void TearDown() override {
        // The room may be missing when SetUp stopped early. It is closed before the components are
        // released, so its windows do not outlive what they use.
        if (m_pRoom) {
            m_pRoom->CloseRoom();
        }
        RoomWindowFixture::TearDown();
        m_Components.ReleaseComponents();
        // The settings were given the address of a member of this fixture, so it is taken back
        // before the fixture goes.
        g_GlobalSettings.SetComponents(nullptr);
    }
    CDlgTalkBar& Bar() { return m_pRoom->GetTalkBar(); }
    // SendMessage returns only when the bar has handled the click; for the modal phrase list that
    // means after the list has closed.
    void Press(int id) { Bar().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    std::string Input() {
        char text[256]{};
        Bar().GetInputWindow()->GetWindowText(text, sizeof text);
        return text;
    }

    CSettingsComponents m_Components;
};

TEST_F(ChatBarButtonsTest, EmotionsOpensTheGridAboveTheButtonAndAPickJoinsTheInput) {
    Bar().GetInputWindow()->SetWindowText("好");
    Press(IDC_TALK_EMOTIONS);
    // The grid is looked up by class name among the top-level windows.
    HWND grid = FindWindowEx(nullptr, nullptr, "KorrinEmotionPicker", nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(IsWindowVisible(grid));
    RECT picker{};
    RECT button{};
    GetWindowRect(grid, &picker);
    GetWindowRect(GetDlgItem(Bar().m_hWnd, IDC_TALK_EMOTIONS), &button);
    // Both rectangles are in screen coordinates and a bottom edge is exclusive, so equal values
    // mean the two touch without a gap.
    EXPECT_EQ(picker.bottom, button.top) << "right above the button";
    // The third emotion of the first row.
    SendMessage(grid, WM_LBUTTONUP, 0, MAKELPARAM(2 + 2 * 28 + 14, 2 + 14));
    // The pick goes in behind the text already there, and one pick closes the grid.
    EXPECT_EQ(Input(), "好[害羞]");
    EXPECT_EQ(FindWindowEx(nullptr, nullptr, "KorrinEmotionPicker", nullptr), nullptr);
}

TEST_F(ChatBarButtonsTest, PhrasesReplacesTheInputWithThePickedPhraseAndEscLeavesItEmpty) {
    // The list is modal: a timer of the test's acts in it.
    const auto pick = [&](const std::function<void(HWND)>& act) {
        HWND host = test::CreateTestWindow(0, 0, 0, 10, 10);
        test::MessageLog::Instance().SetHandler(host, [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& result) {
            HWND list =
                m == WM_TIMER ? FindWindowEx(nullptr, nullptr, "KorrinPhrasePicker", nullptr) : nullptr;
            // Not a timer message, or the list is not up yet: the timer keeps running and the next
            // tick tries again.
            if (list == nullptr || !IsWindowVisible(list)) {
                return false;
            }
            // Stopped before act, so that a further tick cannot run it a second time.
            KillTimer(h, 1);
            act(list);
            result = 0;
            return true;
        });
        // Has to be set before Press, since nothing after Press runs until the list has closed.
        SetTimer(host, 1, 5, nullptr);
        Press(IDC_TALK_PHRASES);
        // The handler refers to act and other locals of this call, so the host must not outlive
        // it.
        DestroyWindow(host);
    };
    Bar().GetInputWindow()->SetWindowText("typed");
    // One step down reaches the second phrase, so the list opens with the first one selected.
    pick([](HWND list) {
        SendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
        SendMessage(list, WM_KEYDOWN, VK_RETURN, 0);
    });
    EXPECT_EQ(Input(), "好牌！");
    pick([](HWND list) { SendMessage(list, WM_KEYDOWN, VK_ESCAPE, 0); });
    EXPECT_EQ(Input(), "") << "nothing picked: the input is emptied";
}

// The input 1051 is the skinned combo box; a line typed into its edit goes out with Enter, as the
// program's loop hands the key to the bar, and with the send button; the input holds 250 characters.
TEST_F(ChatBarButtonsTest, TheInputIsTheSkinnedComboAndATypedLineGoesOutOnEnterAndSend) {
    CWnd* input = Bar().GetInputWindow();
    ASSERT_EQ(input, Bar().GetDlgItem(IDC_TALK_INPUT));
    EXPECT_TRUE(input->IsKindOf(RUNTIME_CLASS(CSkinComboBox)));
    char kind[32]{};
    GetClassName(input->m_hWnd, kind, sizeof kind);
    EXPECT_STREQ(kind, "ComboBox");
    // Typed characters go to the edit inside the combo box, not to the combo box itself.
    HWND edit = GetDlgItem(input->m_hWnd, kComboEditId);
    ASSERT_NE(edit, nullptr);
    const auto type = [&](const std::string& text) {
        for (const char c : text) {
            // The cast through unsigned char keeps a byte above 0x7F from being sign-extended into
            // a wrong character code.
            SendMessage(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
        }
    };
    const auto sent = [&] { return m_Server->Received("short/30"); };
    // Counted from here, so requests sent while the room opened do not matter.
    const int before = sent();

    type("hello room");
    EXPECT_EQ(Input(), "hello room");
    MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, GetTickCount(), {}};
    // Enter is offered to the pretranslation first and dispatched only if nobody takes it; a plain
    // SendMessage to the edit would pass the bar by.
    if (!AfxPreTranslateMessage(&enter)) {
        DispatchMessage(&enter);
    }
    ASSERT_TRUE(PumpUntil([&] { return sent() == before + 1; }));
    std::string payload;
    m_Server->Received("short/30", &payload);
    // The payload is searched for the line's hex form, so the fields around it do not matter.
    EXPECT_NE(payload.find(platform::HexEncode("hello room")), std::string::npos) << payload;
    EXPECT_EQ(Input(), "") << "the sent line leaves the input";

    type("second line");
    Press(IDC_TALK_SEND);
    ASSERT_TRUE(PumpUntil([&] { return sent() == before + 2; }));
    m_Server->Received("short/30", &payload);
    EXPECT_NE(payload.find(platform::HexEncode("second line")), std::string::npos) << payload;

    // Ten characters more than fit: the input takes 250 and drops the rest.
    type(std::string(260, 'x'));
    EXPECT_EQ(Input().size(), 250u);
}

TEST_F(ChatBarButtonsTest, TheSpeakerSaysTheServiceHasNone) {
    // The client has to exist, so that the message is about the speaker and not about a client
    // that failed to load.
    ASSERT_NE(g_GlobalSettings.GetPropsClient(), nullptr);
    // Boxes shown while the room opened are dropped, so the comparison proves that the button
    // brings up exactly one.
    m_Boxes.clear();
    Press(IDC_TALK_SPEAKER);
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"大喇叭功能暂未开通，谢谢!"});
}

} // namespace
