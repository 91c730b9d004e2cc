// The service-wide player search's windows on the headless display: what the input window takes
// (a name or a game ID up to 32 bits), and the result window's player and rooms across two results.

#include "lobby/app/LobbyResources.h"
#include "lobby/logon/GlobalFindResult.h"
#include "lobby/logon/GlobalFindUser.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/user/User.h"
#include "tests/lobby/core/LobbyFixture.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// ParseGameID answers 0 both for a literal 0 and for a text it rejects, so the two cannot be told
// apart by its result. 4294967295 is the largest value a DWORD holds; one more gives 0 instead of
// wrapping, and one stray letter or a minus sign spoils the whole text. The last case has eleven
// digits and gives 0 although its value is 1, so length counts as well as value.
TEST(GlobalFindUser, TheGameIDReadsAsAnUnsigned32BitNumber) {
    const struct {
        const char* text;
        DWORD id;
    } cases[] = {{"", 0},
                 {"0", 0},
                 {"10001", 10001},
                 {"2147483648", 2147483648u},
                 {"4294967295", 4294967295u},
                 {"4294967296", 0},
                 {"12a", 0},
                 {"-5", 0},
                 {"00000000001", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CGlobalFindUser::ParseGameID(c.text), c.id) << c.text;
    }
}

class GlobalFindTest : public test::lobby::LobbyFixture {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        RegisterLobbyResources(); // the program's bitmaps, the room list's images among them
        // Each box is recorded and answered with IDOK at once, so a test never waits for a user.
        // The lambda captures this, which is why TearDown has to replace it before the fixture
        // goes.
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return IDOK;
        });
        ASSERT_TRUE(
            m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    }
    // The result window goes before its parent, and only if it was created: the input window's
    // test never creates it.
    void TearDown() override {
        if (m_Result.GetSafeHwnd() != nullptr) {
            m_Result.DestroyWindow();
        }
        m_Parent.DestroyWindow();
        platform::SetMessageBoxResponder({});
    }
    // The zero-filled buffer makes a control with no text read as an empty string; longer texts
    // are cut to 255 bytes.
    std::string Text(CWnd& window, int id) {
        char text[256]{};
        window.GetDlgItemText(id, text, sizeof text);
        return text;
    }
    // Builds a room row as the server sends it: the kind at byte 16 and the room name at byte 32.
    // The memset matters because strncpy writes no terminator when it copies its full 15 or 31
    // bytes.
    static void Row(BYTE (&row)[FIND_RESULT_ROOM_ROW], const char* kind, const char* room) {
        std::memset(row, 0, sizeof row);
        std::strncpy(reinterpret_cast<char*>(row + 16), kind, 15);
        std::strncpy(reinterpret_cast<char*>(row + 32), room, 31);
    }

    CWnd m_Parent;
    CGlobalFindResult m_Result;
    std::vector<std::string> m_Boxes;
};

// An ID of "0" counts as no ID, so it is refused like two empty fields, while 3000000000 shows
// that IDs above the signed range are taken.
TEST_F(GlobalFindTest, ANameOrAGameIDIsEnoughAndNeitherSaysSo) {
    const struct {
        const char* name;
        const char* id;
        bool ends;
    } cases[] = {{"", "", false}, {"alice", "", true}, {"", "3000000000", true}, {"", "0", false}};
    for (const auto& c : cases) {
        CGlobalFindUser input(&m_Parent);
        ASSERT_TRUE(input.Create(IDD_GLOBAL_FIND_USER, &m_Parent));
        input.SetDlgItemText(IDC_FIND_USER_NAME, c.name);
        input.SetDlgItemText(IDC_FIND_USER_GAMEID, c.id);
        m_Boxes.clear();
        // SendMessage returns only after the command was handled, so any box is already in m_Boxes
        // on the next line.
        input.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_EQ(m_Boxes.empty(), c.ends) << c.name << "/" << c.id;
        if (!c.ends) {
            EXPECT_EQ(m_Boxes,
                      std::vector<std::string>{"输入错误，请输入需要寻找的玩家的用户名或者游戏 ID！"});
            EXPECT_EQ(::GetFocus(), input.GetDlgItem(IDC_FIND_USER_GAMEID)->GetSafeHwnd());
        }
        input.DestroyWindow();
    }
}

TEST_F(GlobalFindTest, TheResultShowsThePlayerAndHisRoomsAndTheNextResultOnlyItsOwn) {
    ASSERT_TRUE(m_Result.CreateOnce(&m_Parent));
    // This is a reference, so the assignments below fill the window's own record; ShowUserInfo has
    // to come after them to put them on display.
    tagFoundUser& user = m_Result.GetFoundUser();
    user.dwGameID = 3000000000u;
    std::strcpy(user.szName, "alice");
    std::strcpy(user.szProvince, "广东");
    std::strcpy(user.szCity, "深圳");
    BYTE row[FIND_RESULT_ROOM_ROW];
    Row(row, "象棋", "象棋一区");
    m_Result.AddRoomRow(row);
    Row(row, "围棋", "围棋二区");
    m_Result.AddRoomRow(row);
    user.wFace = 7;
    m_Result.ShowUserInfo("女 20岁");
    EXPECT_EQ(m_Result.GetFace().GetLogo(), 7) << "the face picture shows the player's face";
    CImageList* images = m_Result.GetRoomList().GetImageList(LVSIL_SMALL);
    ASSERT_NE(images, nullptr) << "the room list has no images";
    int cx = 0, cy = 0;
    ASSERT_TRUE(images->GetIconSize(&cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    EXPECT_GE(images->GetImageCount(), 1);
    EXPECT_EQ(Text(m_Result, IDC_FIND_RESULT_NAME), "alice");
    EXPECT_EQ(Text(m_Result, IDC_FIND_RESULT_GAMEID), "3000000000");
    EXPECT_EQ(Text(m_Result, IDC_FIND_RESULT_SIGNATURE), "这家伙没有填写");
    EXPECT_EQ(Text(m_Result, IDC_FIND_RESULT_AREA), "广东 深圳");
    EXPECT_EQ(Text(m_Result, IDC_FIND_RESULT_SEX_AGE), "女 20岁");
    ASSERT_EQ(m_Result.GetRoomCount(), 2);
    EXPECT_EQ(m_Result.GetRoomName(0), "围棋二区") << "the last row arrived is on top";

    // Closing must leave nothing of the first player behind, neither rooms nor name, since the
    // same window object serves the next result.
    m_Result.SendMessage(WM_CLOSE);
    test::PumpPending();
    EXPECT_FALSE(m_Result.IsWindowVisible());
    EXPECT_EQ(m_Result.GetRoomCount(), 0);
    EXPECT_EQ(Text(m_Result, IDC_FIND_RESULT_NAME), "");

    // CreateOnce must succeed a second time on the same object. The count of 1 below would be 3 if
    // the first result's two rooms had stayed.
    ASSERT_TRUE(m_Result.CreateOnce(&m_Parent));
    Row(row, "斗地主", "斗地主三区");
    m_Result.AddRoomRow(row);
    ASSERT_EQ(m_Result.GetRoomCount(), 1);
    EXPECT_EQ(m_Result.GetRoomName(0), "斗地主三区");
}

} // namespace
