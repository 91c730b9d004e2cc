/*
 * Drives the table password dialog and the table search dialog through their real controls and
 * checks what the user would see, what is sent to the room and what is saved. The password dialog
 * is modal, so its steps run from a timer inside its own loop. The search dialog is modeless and
 * takes commands directly; its fixture joins it to a table view, the seat logic and a fake room
 * that records packets. Message boxes are answered by a responder, so none waits for a user.
 */
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/DlgFindTable.h"
#include "lobby/room/DlgTablePass.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/sys/Path.h"
#include "platform/user/User.h"
#include "tests/lobby/room/TableFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <functional>

namespace {

using test::tables::FakeRoom;
using test::tables::TableViewFixture;

// Runs `act` on the dialog from a timer of a window of the test, inside the dialog's own loop.
INT_PTR RunModal(CDialog& dialog, const std::function<void(HWND)>& act) {
    HWND host = test::CreateTestWindow(0, 0, 0, 10, 10);
    // Until the dialog has its window the handler declines the message and leaves the timer
    // running, so a later tick tries again. The timer is killed before act runs, so a message loop
    // inside act can't start it a second time.
    test::MessageLog::Instance().SetHandler(host, [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& result) {
        if (m != WM_TIMER || dialog.m_hWnd == nullptr) {
            return false;
        }
        KillTimer(h, 1);
        act(dialog.m_hWnd);
        result = 0;
        return true;
    });
    // The timer must be set before DoModal, which returns only when the dialog ends. For the same
    // reason act has to close the dialog.
    SetTimer(host, 1, 1, nullptr);
    const INT_PTR result = dialog.DoModal();
    DestroyWindow(host);
    return result;
}

std::string Text(HWND dialog, int id) {
    // The zeroed buffer makes the result an empty string when nothing is written. Text beyond 127
    // characters is cut.
    char text[128]{};
    GetWindowText(GetDlgItem(dialog, id), text, sizeof(text));
    return text;
}

TEST(DlgTablePass, MasksTheEditAndKeepsFifteenCharacters) {
    CDlgTablePass dialog(nullptr);
    // Tables count from 0 inside and from 1 on screen, so table 5 is shown as 6.
    dialog.SetTable(5, "carried");
    const INT_PTR result = RunModal(dialog, [](HWND h) {
        EXPECT_EQ(Text(h, IDC_TABLE_PASS_TABLE), "[ - 6 - ] 号游戏桌：");
        EXPECT_EQ(Text(h, IDC_TABLE_PASS_EDIT), "carried");
        EXPECT_NE(GetWindowLong(GetDlgItem(h, IDC_TABLE_PASS_EDIT), GWL_STYLE) & ES_PASSWORD, 0);
        SetWindowText(GetDlgItem(h, IDC_TABLE_PASS_EDIT), "abcdefghijklmnopqrst");
        // Posted, not sent, so the dialog handles OK from its own loop after this function has
        // returned.
        PostMessage(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    // Fifteen characters and the terminator fill the buffer, so of the 20 letters typed a to o
    // remain.
    char password[16]{};
    BOOL override = FALSE;
    EXPECT_TRUE(dialog.GetPassword(password, override));
    EXPECT_STREQ(password, "abcdefghijklmno");
}

class FindTableTest : public TableViewFixture {
protected:
    void SetUp() override {
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_Folders.Windows("config") + "\\");
        g_SettingsFiles.SetFolders(m_Folders.Windows("program").c_str(), m_Folders.Windows("config").c_str());
        MakeView(8, 4, 900, 400);
        m_Room.m_pOwn = &m_Users.Add(1, "me", US_FREE);
        // This must follow MakeView, which points the handle at the recording one. Otherwise the
        // seat logic under test would not be the context's handle.
        m_Context.pTableFrameHandle = &m_Seats;
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return IDOK;
        });
    }
    // The responder holds a pointer to this fixture and must not outlive it.
    void TearDown() override { platform::SetMessageBoxResponder({}); }
    // Sent, not posted, so the command has been handled when the next line checks its result.
    void Click(int id) { ::SendMessage(m_Find.GetSafeHwnd(), WM_COMMAND, id, 0); }
    void Check(int id, bool on) { m_Find.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }

    test::TempFolders m_Folders;
    FakeRoom m_Room;
    // The order of these members matters: the seat logic refers to the room, and the dialog to the
    // seat logic, so each is built after what it uses and destroyed before it.
    CRoomSeatLogic m_Seats{m_Room, m_View};
    CDlgFindTable m_Find{&m_Context, &m_Seats};
    std::vector<std::string> m_Boxes;
};

TEST_F(FindTableTest, WalksTheQualifyingTablesShowsTheMirrorAndSits) {
    m_Room.m_Info.wTableCount = 8;
    CUserItem& other = m_Users.Add(2, "other");
    // Tables 1 and 2 get one player each and the other six stay empty. With only the not-full
    // condition set, the empty tables don't qualify, so the search starts at 1 and not at 0.
    m_View.SetChairUser(1, 0, &other);
    m_View.SetChairUser(2, 0, &other);
    ASSERT_TRUE(m_Find.ShowOnTop(CWnd::FromHandle(m_Parent)));
    for (int id : {IDC_FIND_ONE_NULL, IDC_FIND_TWO_NULL, IDC_FIND_NOT_FULL, IDC_FIND_ALL_NULL}) {
        Check(id, false);
    }
    Click(IDOK);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "搜索参数错误，请重新设置搜索参数！前四项必须至少选一项");

    Check(IDC_FIND_NOT_FULL, true);
    Click(IDOK);
    EXPECT_EQ(m_Find.GetFoundTable(), 1);
    EXPECT_EQ(Text(m_Find.GetSafeHwnd(), IDC_FIND_RESULT), "找到 [  2 ] 号游戏桌");
    ASSERT_NE(m_Find.GetMirror(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(m_Find.GetMirror()->GetMirrorWnd()->GetSafeHwnd()));
    Click(IDOK);
    EXPECT_EQ(m_Find.GetFoundTable(), 2);
    Click(IDOK);
    EXPECT_EQ(m_Find.GetFoundTable(), 1) << "the walk wraps round";
    // Sitting: the highest free chair of the table found, as a click in a mirror.
    Click(IDC_FIND_SIT);
    ASSERT_EQ(m_Room.m_Sent.size(), 1u);
    EXPECT_EQ(m_Room.m_Sent[0].sub, GR_SUB_SIT_DOWN);
    // Byte 2 carries table 1 and byte 4 chair 3, the highest free one, since only chair 0 is
    // taken.
    EXPECT_EQ(m_Room.m_Sent[0].data[2], 1);
    EXPECT_EQ(m_Room.m_Sent[0].data[4], 3);
    EXPECT_EQ(m_Room.m_nMirrorCloses, 1);
    // Chair 0 is already taken, so this fills table 1. The dialog still holds it as the table
    // found, and sitting must notice the change without a new search: a box appears and no second
    // packet is sent.
    for (BYTE chair = 1; chair < 4; ++chair) {
        m_View.SetChairUser(1, chair, &other);
    }
    m_Boxes.clear();
    Click(IDC_FIND_SIT);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "[ 2 ] 号游戏桌的位置已经被占满了，下次要快点了！");
    EXPECT_EQ(m_Room.m_Sent.size(), 1u);

    // Nothing qualifies any more: the mirror goes.
    for (BYTE chair = 1; chair < 4; ++chair) {
        m_View.SetChairUser(2, chair, &other);
    }
    Click(IDOK);
    EXPECT_EQ(m_Find.GetFoundTable(), TABLE_NO_TABLE);
    EXPECT_EQ(Text(m_Find.GetSafeHwnd(), IDC_FIND_RESULT), "找不到符合要求的游戏桌");
    EXPECT_EQ(m_Find.GetMirror(), nullptr);
}

TEST_F(FindTableTest, ClosingWritesTheConditionsOfTheLastSearch) {
    // Written before the dialog opens, because the ticks are loaded from the file then. The first
    // condition has no entry and comes up ticked.
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, "UserCookie", "FindTableTwoNull", 0);
    ASSERT_TRUE(m_Find.ShowOnTop(CWnd::FromHandle(m_Parent)));
    EXPECT_EQ(m_Find.IsDlgButtonChecked(IDC_FIND_TWO_NULL), BST_UNCHECKED);
    EXPECT_EQ(m_Find.IsDlgButtonChecked(IDC_FIND_ONE_NULL), BST_CHECKED);
    Check(IDC_FIND_ALL_NULL, false);
    Check(IDC_FIND_FILTER_PASS, false);
    Click(IDOK);
    // Only the search takes over the ticks, so the file keeps 1 for this condition.
    Check(IDC_FIND_ONE_NULL, false); // after the search: not kept
    Click(IDCANCEL);
    EXPECT_EQ(m_Find.GetSafeHwnd(), nullptr);

    // Read back as any INI reader would.
    const std::string script =
        "import configparser,sys\n"
        "c=configparser.ConfigParser()\n"
        "c.optionxform=str\n"
        "c.read(sys.argv[1])\n"
        "s=c['UserCookie']\n"
        "print(' '.join(s[k] for k in ['FindTableOneNull','FindTableTwoNull','FindTableNotFull',"
        "'FindTableAllNull','FindTableFilterPass']))\n";
    // A separate process reads the file, so the check does not depend on the settings code that
    // wrote it. The path is resolved first because Python needs one of the host system.
    test::ChildProcess python(
        {ZB_PYTHON, "-c", script, platform::ResolvePath(g_SettingsFiles.GetIniPath(INI_KIND_USER))},
        test::ChildProcess::Output::Piped);
    std::string line;
    ASSERT_TRUE(python.WaitLine("", &line, 10000));
    // In the order of the keys: 1 as searched, 0 from the file, 1 for the untouched not-full
    // condition, and 0 for the two cleared before the search.
    EXPECT_EQ(line, "1 0 1 0 0");
}

} // namespace
