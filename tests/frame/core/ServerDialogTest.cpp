// The server's dialog and the game server's link menu end to end in the core: the box shows the
// server's buttons, the responder presses one, and the reply, the page order or the web page that
// follows is what reaches the room or the browser.

#include "frame/core/FrameSubCommands.h"
#include "frame/widgets/MessageBoxEx.h"
#include "lobby/core/wire/LogonRecords.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "tests/frame/play/PlayTable.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using test::play::Bytes;

// Feeds server dialogs and link menus to the core as raw bytes, presses a button through a
// scripted message box, and checks what leaves for the room or the browser. A test calls Answer
// first, then Feed or FeedGame, which run the box before they return, and reads the outcome from
// seen and Sent. The responder and the launcher variable outlive a single test, so TearDown
// removes both. The list in seen grows until a test clears it, while Sent gives only what went out
// since its last call.
class ServerDialogTest : public test::play::PlayTable {
protected:
    void TearDown() override {
        // The responder captures this fixture, so it goes before the object does; left in place, a
        // later box would write into a dead seen.
        platform::SetMessageBoxResponder({});
        ::unsetenv("PLATFORM_BROWSER_LAUNCHER");
        PlayTable::TearDown();
    }
    // The same answer serves each box until the next call replaces the responder. Answers count
    // from 1, so 2 presses Buttons[1], and 0 is a cancel.
    void Answer(int answer) {
        platform::SetMessageBoxResponder([this, answer](const platform::MessageBoxRequest& request) {
            seen.push_back(request);
            return answer;
        });
    }
    template <typename Record> static Bytes Of(const Record& record) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
        return Bytes(bytes, bytes + sizeof(record));
    }

    std::vector<platform::MessageBoxRequest> seen;
};

// Covers three outcomes: action 1 replies, action 2 orders a page, and the third button keeps
// action 0 from the zeroed record, which sends nothing.
CMD_LS_MessageBox ThreeButtons() {
    CMD_LS_MessageBox box{};
    // The eight key bytes all differ, so swapped keys or a wrong byte order would show in the
    // reply.
    box.dwKey1 = 0x11223344;
    box.dwKey2 = 0x55667788;
    std::strcpy(box.szTitle, "活动");
    std::strcpy(box.szText, "是否参加?");
    box.cbDefaultButton = 1;
    box.cbButtonCount = 3;
    std::strcpy(box.Buttons[0].szCaption, "参加");
    box.Buttons[0].cbAction = 1;
    std::strcpy(box.Buttons[1].szCaption, "详情");
    box.Buttons[1].cbAction = 2;
    std::strcpy(box.Buttons[1].WebInfo.szUrl, "http://events.example/today");
    box.Buttons[1].WebInfo.cbMode = 3;
    box.Buttons[1].WebInfo.wWidth = 400;
    box.Buttons[1].WebInfo.wHeight = 300;
    std::strcpy(box.Buttons[2].szCaption, "关闭");
    return box;
}

TEST_F(ServerDialogTest, TheButtonPressedAnswersTheServerOrOrdersThePage) {
    SeatBoth();
    const CMD_LS_MessageBox box = ThreeButtons();

    Answer(1);
    Feed(IPC_CMD_SERVER_DIALOG, Of(box));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "活动");
    EXPECT_EQ(seen[0].text, "是否参加?");
    EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"参加", "详情", "关闭"}));
    // Both keys go low byte first, 0x11223344 as 44 33 22 11, followed by the button's index from
    // zero: answer 1 gives 0.
    const Bytes reply = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 0};
    EXPECT_EQ(Sent(), (std::vector<std::pair<BYTE, Bytes>>{{IPC_CMD_DIALOG_REPLY, reply}}));

    // A page goes to the room whole, even one meant for a web window, which the frame lacks.
    Answer(2);
    Feed(IPC_CMD_SERVER_DIALOG, Of(box));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, IPC_CMD_DIALOG_ACTION);
    EXPECT_EQ(sent[0].second, Of(box.Buttons[1].WebInfo));

    // A button without an action, cancelling, and a number the box lacks send nothing.
    for (int answer : {3, 0, 4}) {
        // Answer 3 reaches Buttons[2] with its action 0; answer 4 would be index 3, past the count
        // of 3.
        Answer(answer);
        Feed(IPC_CMD_SERVER_DIALOG, Of(box));
        EXPECT_TRUE(Sent().empty()) << "answer " << answer;
    }
}

TEST_F(ServerDialogTest, ActionsThreeAndElevenAnswerTheServerAndThreeOpensThePageToo) {
    SeatBoth();
    CMD_LS_MessageBox box = ThreeButtons();
    box.Buttons[1].cbAction = 3;
    box.Buttons[2].cbAction = 11;
    Answer(2);
    Feed(IPC_CMD_SERVER_DIALOG, Of(box));
    const Bytes second = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 1};
    // The order is part of the check: the reply goes out before the page.
    EXPECT_EQ(Sent(),
              (std::vector<std::pair<BYTE, Bytes>>{{IPC_CMD_DIALOG_REPLY, second},
                                                   {IPC_CMD_DIALOG_ACTION, Of(box.Buttons[1].WebInfo)}}));
    Answer(3);
    Feed(IPC_CMD_SERVER_DIALOG, Of(box));
    const Bytes third = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 2};
    EXPECT_EQ(Sent(), (std::vector<std::pair<BYTE, Bytes>>{{IPC_CMD_DIALOG_REPLY, third}}));
}

TEST_F(ServerDialogTest, ShortLongAndMalformedDialogsUseOnlyWhatTheyHold) {
    SeatBoth();
    CMD_LS_MessageBox box = ThreeButtons();
    // Fields without their zero are cut to what the box shows.
    std::memset(box.szTitle, 'T', sizeof(box.szTitle));
    std::memset(box.szText, 'x', sizeof(box.szText));
    std::memset(box.Buttons[0].szCaption, 'c', sizeof(box.Buttons[0].szCaption));
    std::memset(box.Buttons[1].WebInfo.szUrl, 'u', sizeof(box.Buttons[1].WebInfo.szUrl));
    Answer(2);
    Bytes longer = Of(box);
    // The box and the page order must come from the record alone, whatever bytes trail it.
    longer.resize(4000, 0xEE);
    Feed(IPC_CMD_SERVER_DIALOG, longer);
    ASSERT_EQ(seen.size(), 1u);
    // The fields were filled to their last byte, so these lengths are what is left after the cut:
    // 31 for the title and a caption, 128 for the text.
    EXPECT_EQ(seen[0].caption, std::string(31, 'T'));
    EXPECT_EQ(seen[0].text, std::string(128, 'x'));
    EXPECT_EQ(seen[0].buttons[0], std::string(31, 'c'));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].second.size(), sizeof(tagWebOpenInfo));
    EXPECT_EQ(sent[0].second[255], 0) << "the page's address ends inside its field";

    // A record cut before its buttons has none: nothing is asked or sent.
    seen.clear();
    // With an answer ready, a box wrongly shown by one of the next three feeds would land in seen
    // and could send a reply; one pair of checks below covers them all.
    Answer(1);
    const Bytes whole = Of(box);
    Feed(IPC_CMD_SERVER_DIALOG, Bytes(whole.begin(), whole.begin() + 186));
    Feed(IPC_CMD_SERVER_DIALOG, {});
    // More buttons than the box holds: the box shows none.
    box = ThreeButtons();
    box.cbButtonCount = 11;
    Feed(IPC_CMD_SERVER_DIALOG, Of(box));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(Sent().empty());

    // The last button of a full box is reached; its reply names index 9.
    box.cbButtonCount = 10;
    box.Buttons[9].cbAction = 1;
    std::strcpy(box.Buttons[9].szCaption, "十");
    Answer(10);
    Feed(IPC_CMD_SERVER_DIALOG, Of(box));
    const auto last = Sent();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].second.back(), 9);
}

TEST_F(ServerDialogTest, EachLinkOfAMenuOpensItsOwnPage) {
    test::TempFolders folders;
    const std::string script = folders.Linux("launcher.sh");
    const std::string log = folders.Linux("opened.txt");
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before it is made executable and run. It appends its first argument to the log as one line.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log << "'\n";
    ::chmod(script.c_str(), 0700);
    ::setenv("PLATFORM_BROWSER_LAUNCHER", script.c_str(), 1);
    SeatBoth();

    tagLinkMenu menu{};
    std::strcpy(menu.szTitle, "链接");
    std::strcpy(menu.szText, "去看看");
    menu.cbItemCount = 4;
    const char* const links[][2] = {{"一", "http://one.example/"},
                                    {"二", ""},
                                    {"三", "https://three.example/x"},
                                    {"四", "file:///etc/passwd"}};
    for (int i = 0; i < 4; ++i) {
        std::strcpy(menu.Items[i].szCaption, links[i][0]);
        std::strcpy(menu.Items[i].szUrl, links[i][1]);
    }
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&menu);
    // Answer 5 lies past the four items: its box is still shown and counted, but no page follows.
    for (int answer = 1; answer <= 5; ++answer) {
        Answer(answer);
        FeedGame(255, FRAME_SUB_LINK_MENU, Bytes(bytes, bytes + sizeof(menu)));
    }
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].caption, "链接");
    EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"一", "二", "三", "四"}));
    // Only web addresses open; each launcher writes its line.
    std::vector<std::string> opened;
    // The launcher runs on its own, so the log is read afresh every 10 ms, for about 5 seconds at
    // most, until two lines are there.
    for (int i = 0; i < 500 && opened.size() < 2; ++i) {
        opened.clear();
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            opened.push_back(line);
        }
        ::usleep(10000);
    }
    // Two launchers may finish in either order. Sorted, "http:" comes before "https", since ':' is
    // less than 's'.
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"http://one.example/", "https://three.example/x"}));
}

} // namespace
