// The marked-players store headless: "UserConnection.REC" fixtures made and read back by
// connection_file.py (Python's struct), its load, damage, repair and save rules, and the three
// operations.
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/DlgFirendManage.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ListViewTypes.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/user/User.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class FirendManageTest : public ::testing::Test {
protected:
    FirendManageTest() {
        m_Folders.Write("data/.keep", "");
        platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, m_Folders.Windows("program") + "\\");
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_Folders.Windows("data") + "\\");
        // The store is one global object shared by all tests, so it is emptied both before and
        // after each of them. The folders are set first, as loading and saving work on them.
        g_FirendManage.Reset();
        // The responder found here is kept and put back by the destructor, because this one
        // captures the fixture. The default answer is No, so a repair happens only in a test that
        // asks for it.
        m_Saved = platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.caption + "|" + box.text);
            return m_nAnswer;
        });
    }
    ~FirendManageTest() override {
        platform::SetMessageBoxResponder(m_Saved);
        g_FirendManage.Reset();
        g_GlobalSettings.m_szProgramFolder[0] = 0;
        g_GlobalSettings.m_szDataFolder[0] = 0;
    }

    static std::string Script() {
        return std::string(ZB_SOURCE_DIR) + "/tests/lobby/services/connection_file.py";
    }
    // The same file is named here by its Linux path, for Python and the file system checks, while
    // the store finds it through the Windows paths in the global settings.
    std::string File(const char* folder = "data") const {
        return m_Folders.Linux(std::string(folder) + "/UserConnection.REC");
    }
    void Make(const char* kind, const std::string& path) const {
        // The fixture is made by a separate program, so a mistake in the store's own layout cannot
        // hide by being made twice. A non-zero exit code fails the test here instead of in a
        // confusing later check.
        test::ChildProcess maker({ZB_PYTHON, Script(), "make", kind, path},
                                 test::ChildProcess::Output::Inherited);
        ASSERT_EQ(maker.Wait(std::chrono::seconds(60)), 0);
    }
    // The header line and the records as Python reads them.
    std::vector<std::string> ReadBack() const {
        test::ChildProcess reader({ZB_PYTHON, Script(), "read", File()});
        std::vector<std::string> lines;
        // An empty line ends the reading, as nothing more comes after the child's last line.
        // Record lines start with the player's number and so are not empty themselves.
        for (std::string line = reader.NextLine(); !line.empty(); line = reader.NextLine()) {
            lines.push_back(line);
        }
        return lines;
    }

    test::TempFolders m_Folders;
    platform::MessageBoxResponder m_Saved;
    std::vector<std::string> m_Boxes;
    int m_nAnswer = IDNO;
};

const std::string kRepairQuestion = "系统消息：|标注玩家信息文件损坏，现在是否进行修复处理？";

TEST_F(FirendManageTest, SoundFilesLoadAndLaterRecordsWin) {
    Make("empty", File());
    // A file with no records is sound: it loads, and it differs from a rejected one by IsLoaded,
    // not by the count.
    EXPECT_TRUE(g_FirendManage.LoadConnectionFile());
    EXPECT_TRUE(g_FirendManage.IsLoaded());
    EXPECT_EQ(g_FirendManage.GetPlayerCount(), 0u);

    g_FirendManage.Reset();
    Make("duplicate", File());
    ASSERT_TRUE(g_FirendManage.LoadConnectionFile());
    ASSERT_EQ(g_FirendManage.GetPlayerCount(), 2u);
    // The pointer starts with a value, so the null expected for an empty note and for an unknown
    // player must have been written by GetConnection.
    LPCSTR note = "stale";
    EXPECT_EQ(g_FirendManage.GetConnection(7001, "阿明", &note), 2);
    EXPECT_STREQ(note, "后来的");
    EXPECT_EQ(g_FirendManage.GetConnection(7002, "小黑", &note), 2);
    EXPECT_EQ(note, nullptr) << "an empty note hands out no pointer";
    EXPECT_EQ(g_FirendManage.GetConnection(9, "nobody", &note), 0);
    EXPECT_EQ(note, nullptr);
    // Neither folding the duplicate records together nor the lookups count as a change. The names
    // passed above are the stored ones; a different name would mark the store as modified.
    EXPECT_FALSE(g_FirendManage.IsModified());
    EXPECT_TRUE(m_Boxes.empty());

    g_FirendManage.Reset();
    Make("unterminated", File());
    ASSERT_TRUE(g_FirendManage.LoadConnectionFile());
    // The fixture fills both text fields to the end without a terminator. Loading must cut each by
    // one character, giving 31 and 259, so that later string reads stop inside the field.
    EXPECT_EQ(std::string(g_FirendManage.FindPlayer(7005)->szUserName), std::string(31, 'N'));
    EXPECT_EQ(std::string(g_FirendManage.FindPlayer(7005)->szNote).size(), 259u);
}

TEST_F(FirendManageTest, MissingFileIsAnEmptyStoreThatCreatesTheFileOnSave) {
    EXPECT_TRUE(g_FirendManage.LoadConnectionFile());
    EXPECT_TRUE(g_FirendManage.SaveConnectionFile()) << "nothing changed: nothing written";
    EXPECT_FALSE(std::filesystem::exists(File()));
    ASSERT_TRUE(g_FirendManage.SetConnection(7001, "阿明", 1, "牌技好"));
    ASSERT_TRUE(g_FirendManage.SetConnection(7002, "小黑", 2, nullptr));
    ASSERT_TRUE(g_FirendManage.SaveConnectionFile());
    // The header takes 28 bytes and each record 300, so two records give 28 + 2 * 300 = 628. The
    // null note of the second player is written as an empty text.
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{"version=1 count=2 length=628 size=628",
                                                    "7001 1 阿明|牌技好", "7002 2 小黑|"}));
    ASSERT_TRUE(g_FirendManage.RemoveConnection(7001));
    ASSERT_TRUE(g_FirendManage.RemoveConnection(7002));
    ASSERT_TRUE(g_FirendManage.SaveConnectionFile());
    // Emptying the store is a change like any other: the file is rewritten as a bare header and
    // not deleted.
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{"version=1 count=0 length=28 size=28"}));
    EXPECT_FALSE(std::filesystem::exists(File() + ".bak"));
}

TEST_F(FirendManageTest, ACountThatDisagreesWithTheSizeIsRejectedSilentlyAndRetried) {
    Make("claims-one", File());
    // This kind of damage brings no repair question. The store stays unloaded and refuses changes,
    // so nothing can be saved over the file.
    EXPECT_FALSE(g_FirendManage.LoadConnectionFile());
    EXPECT_FALSE(g_FirendManage.IsLoaded());
    EXPECT_FALSE(g_FirendManage.SetConnection(7001, "阿明", 1, nullptr))
        << "an unloaded store refuses changes";
    EXPECT_FALSE(g_FirendManage.RemoveConnection(7001));
    EXPECT_TRUE(m_Boxes.empty());
    // The file is replaced without a Reset in between, which shows that a failed load leaves
    // nothing behind that would block the next one.
    Make("two", File());
    EXPECT_TRUE(g_FirendManage.LoadConnectionFile()) << "the next load tries again";
    EXPECT_EQ(g_FirendManage.GetPlayerCount(), 2u);
}

TEST_F(FirendManageTest, DamagedFilesAskAndARepairKeepsTheWholeRecordsAndABackup) {
    struct Case {
        const char* fixture;
        size_t kept;
    };
    for (const Case& c : {Case{"wrong-version", 2}, Case{"short-record", 2}}) {
        SCOPED_TRACE(c.fixture);
        g_FirendManage.Reset();
        Make(c.fixture, File());
        // The bytes are captured before any load, to compare them with the file after No and with
        // the backup after Yes.
        const std::string damaged = m_Folders.Read("data/UserConnection.REC");
        m_Boxes.clear();
        m_nAnswer = IDNO;
        EXPECT_FALSE(g_FirendManage.LoadConnectionFile());
        EXPECT_FALSE(g_FirendManage.IsLoaded());
        EXPECT_EQ(m_Boxes, std::vector<std::string>{kRepairQuestion});
        EXPECT_EQ(m_Folders.Read("data/UserConnection.REC"), damaged) << "no leaves the file alone";

        // The same store is loaded again without a Reset. As the first attempt left it unloaded,
        // it reads the file afresh and asks once more, this time with the repair allowed.
        m_nAnswer = IDYES;
        ASSERT_TRUE(g_FirendManage.LoadConnectionFile());
        EXPECT_TRUE(g_FirendManage.IsLoaded());
        EXPECT_EQ(g_FirendManage.GetPlayerCount(), c.kept);
        EXPECT_EQ(m_Folders.Read("data/UserConnection.REC.bak"), damaged);
        const std::vector<std::string> lines = ReadBack();
        ASSERT_EQ(lines.size(), 3u);
        // The repair writes the file anew with a valid version and with a count and length that
        // fit the whole records kept.
        EXPECT_EQ(lines[0], "version=1 count=2 length=628 size=628");
        EXPECT_EQ(lines[1], "7001 1 阿明|牌技好");
    }
}

TEST_F(FirendManageTest, AFileTooShortForItsHeaderIsDamaged) {
    // One byte less than the 28-byte header. No record can be recovered from it, so the repair
    // yields an empty but valid file.
    m_Folders.Write("data/UserConnection.REC", std::string(27, '\1'));
    m_nAnswer = IDYES;
    ASSERT_TRUE(g_FirendManage.LoadConnectionFile());
    EXPECT_EQ(m_Boxes, std::vector<std::string>{kRepairQuestion});
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{"version=1 count=0 length=28 size=28"}));
}

TEST_F(FirendManageTest, AnUnwritableFolderShowsTheErrorAndKeepsTheChanges) {
    // The store is loaded while the data folder is still good, since changes are refused on an
    // unloaded one. The folder is swapped afterwards so that just the save fails.
    ASSERT_TRUE(g_FirendManage.LoadConnectionFile());
    ASSERT_TRUE(g_FirendManage.SetConnection(7001, "阿明", 1, nullptr));
    // A data folder that is a file: nothing can be written into it, whoever runs the test.
    m_Folders.Write("blocked", "a file");
    platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_Folders.Windows("blocked") + "\\");
    EXPECT_FALSE(g_FirendManage.SaveConnectionFile());
    EXPECT_EQ(m_Boxes, std::vector<std::string>{
                           "文件系统：|标注玩家信息文件写入失败，请确认是否有对磁盘读写的权限！"});
    // The flag must survive the failure, because a save with nothing modified writes nothing and a
    // later attempt would then lose the change.
    EXPECT_TRUE(g_FirendManage.IsModified());
    EXPECT_EQ(g_FirendManage.GetPlayerCount(), 1u);
}

TEST_F(FirendManageTest, AProgramFolderCopyMovesToTheUserDataOnce) {
    Make("two", File("program"));
    ASSERT_TRUE(g_FirendManage.LoadConnectionFile());
    EXPECT_EQ(g_FirendManage.GetPlayerCount(), 2u);
    EXPECT_FALSE(std::filesystem::exists(File("program")));
    EXPECT_TRUE(std::filesystem::exists(File()));

    // A newer file in the user data wins over a stale program-folder copy, which stays untouched.
    g_FirendManage.Reset();
    // The two copies differ in their count, 0 here and 2 in the user data, so the count below
    // tells which one was read.
    Make("empty", File("program"));
    ASSERT_TRUE(g_FirendManage.LoadConnectionFile());
    EXPECT_EQ(g_FirendManage.GetPlayerCount(), 2u);
    EXPECT_TRUE(std::filesystem::exists(File("program")));
}

TEST_F(FirendManageTest, OperationsKeepNamesNotesAndTheirPointers) {
    ASSERT_TRUE(g_FirendManage.LoadConnectionFile());
    ASSERT_TRUE(g_FirendManage.SetConnection(7001, "阿明", 1, "牌技好"));
    ASSERT_TRUE(g_FirendManage.SetConnection(7001, "阿明", 2, nullptr));
    LPCSTR note = nullptr;
    EXPECT_EQ(g_FirendManage.GetConnection(7001, "阿明", &note), 2);
    ASSERT_NE(note, nullptr);
    EXPECT_STREQ(note, "牌技好") << "a null note keeps the old one";
    // The note handed out stays valid while the store grows.
    for (DWORD id = 1; id <= 500; ++id) {
        ASSERT_TRUE(g_FirendManage.SetConnection(id, "x", 1, nullptr));
    }
    EXPECT_STREQ(note, "牌技好");
    EXPECT_STREQ(g_FirendManage.FindPlayer(1)->szNote, "") << "a new entry's note is empty";

    // Saving clears the modified flag, so the flag checked below can come only from the lookup
    // with the new name, which also updates the stored one.
    ASSERT_TRUE(g_FirendManage.SaveConnectionFile());
    EXPECT_EQ(g_FirendManage.GetConnection(7001, "阿明新名", &note), 2);
    EXPECT_STREQ(g_FirendManage.FindPlayer(7001)->szUserName, "阿明新名");
    EXPECT_TRUE(g_FirendManage.IsModified()) << "a changed name is saved next time";

    const std::string longName(40, 'n');
    const std::string longNote(300, 'm');
    ASSERT_TRUE(g_FirendManage.SetConnection(7009, longName.c_str(), 1, longNote.c_str()));
    // Names are cut to 31 characters and notes to 259, which leaves room for the terminator in
    // each field, the same limits as on loading.
    EXPECT_EQ(std::string(g_FirendManage.FindPlayer(7009)->szUserName), longName.substr(0, 31));
    EXPECT_EQ(std::string(g_FirendManage.FindPlayer(7009)->szNote), longNote.substr(0, 259));

    const size_t count = g_FirendManage.GetPlayerCount();
    EXPECT_TRUE(g_FirendManage.RemoveConnection(424242)) << "removing nobody is no failure";
    EXPECT_EQ(g_FirendManage.GetPlayerCount(), count);
}

// The player deleted is the one the question named: a player marked (a row inserted above)
// while the question is open does not shift the delete onto another row.
TEST_F(FirendManageTest, TheDeleteTakesThePlayerTheQuestionNamed) {
    platform::display::InstallPresenter();
    ASSERT_TRUE(g_FirendManage.LoadConnectionFile());
    g_FirendManage.ShowManager(nullptr);
    ASSERT_NE(g_FirendManage.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(g_FirendManage.SetConnection(7001, "阿明", 1, ""));
    ASSERT_TRUE(g_FirendManage.SetConnection(7002, "小红", 1, "")); // the top row
    const HWND list = g_FirendManage.GetDlgItem(IDC_FIREND_LIST)->m_hWnd;
    // LVM_SETITEMSTATE changes the bits named in stateMask to their values in state. Row 1 is the
    // first player, pushed down by the second one.
    LVITEM state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state)); // 阿明
    // Marking a third player inside the answer happens between the question and the delete. The
    // rows then are 7003, 7002, 7001, so a delete that kept the row number 1 would hit 7002
    // instead of the player named.
    platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
        m_Boxes.push_back(box.text);
        g_FirendManage.SetConnection(7003, "新人", 2, "");
        return IDYES;
    });
    g_FirendManage.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIREND_DELETE, BN_CLICKED), 0);
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"确实要删除玩家 [ 阿明 ] 的资料吗？"});
    EXPECT_EQ(g_FirendManage.FindPlayer(7001), nullptr) << "the player named";
    EXPECT_NE(g_FirendManage.FindPlayer(7002), nullptr);
    EXPECT_NE(g_FirendManage.FindPlayer(7003), nullptr);
    // The manager belongs to the global store, so its window is closed here and does not live on
    // into the next test.
    g_FirendManage.DestroyWindow();
}

TEST_F(FirendManageTest, AFullStoreRefusesNewEntriesButChangesOldOnes) {
    Make("full", File());
    ASSERT_TRUE(g_FirendManage.LoadConnectionFile());
    ASSERT_EQ(g_FirendManage.GetPlayerCount(), 65535u);
    EXPECT_FALSE(g_FirendManage.SetConnection(7001, "one more", 1, nullptr));
    // Player 100000 is already in the file, so this changes an entry without adding one and the
    // limit does not apply.
    EXPECT_TRUE(g_FirendManage.SetConnection(100000, "p0", 2, "changed"));
    EXPECT_EQ(g_FirendManage.GetPlayerCount(), 65535u);
    ASSERT_TRUE(g_FirendManage.SaveConnectionFile());
    // The length is 28 + 65535 * 300 = 19660528, so the full store is written without a record
    // lost.
    EXPECT_EQ(ReadBack()[0], "version=1 count=65535 length=19660528 size=19660528");
}

} // namespace
