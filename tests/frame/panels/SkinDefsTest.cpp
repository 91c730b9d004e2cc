// The skin values of "skin.ini" and the choice of the skin folder.

#include "frame/base/SkinDefs.h"
#include "frame/core/RightViewInfo.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests here share the global g_SkinDefs and the current skin folder, so both are reset before and
// after each one. No skin.ini exists until a test calls WriteSkin, which is why a test that skips
// it sees the missing-file case.
class SkinDefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_SkinDefs = CSkinDefs();
        frame::SetSkinFolder(m_Folders.Windows("program\\skin\\mine"));
    }
    void TearDown() override {
        g_SkinDefs = CSkinDefs();
        frame::SetSkinFolder("");
    }
    void WriteSkin(const std::string& folder, const std::string& keys) {
        m_Folders.Write("program/skin/" + folder + "/skin.ini", "[skin]\n" + keys);
    }

    test::TempFolders m_Folders;
};

TEST_F(SkinDefsTest, EveryKeyFillsItsFieldAndTheSmallOnesKeepTheirLowByte) {
    struct Case {
        const char* key;
        int value;
        // A captureless lambda converts to this plain pointer, and long long holds colours, bytes
        // and negative positions alike, so one comparison serves every row.
        long long (*field)(const CSkinDefs&);
        long long expected;
    };
    // 300 is 256 + 44, so a field that keeps the low byte reads 44; likewise 290 leaves 34. The
    // colours and the -7 must come back whole.
    const Case cases[] = {
        {"BorderColor", 11169320, [](const CSkinDefs& s) -> long long { return s.BorderColor; }, 11169320},
        {"LeftBorder", 300, [](const CSkinDefs& s) -> long long { return s.LeftBorder; }, 44},
        {"RightBorder", 4, [](const CSkinDefs& s) -> long long { return s.RightBorder; }, 4},
        {"SplitterWidth", 300, [](const CSkinDefs& s) -> long long { return s.SplitterWidth; }, 44},
        {"TitleCloseButtonCY", 18, [](const CSkinDefs& s) -> long long { return s.TitleCloseButtonCY; }, 18},
        {"AvatarMaximY", -7, [](const CSkinDefs& s) -> long long { return s.AvatarMaximY; }, -7},
        {"FuncAreaHeight", 290, [](const CSkinDefs& s) -> long long { return s.FuncAreaHeight; }, 34},
        {"PropertyFrameWidth", 4, [](const CSkinDefs& s) -> long long { return s.PropertyFrameWidth; }, 4},
        {"ChatViewBackColor", 16777215, [](const CSkinDefs& s) -> long long { return s.ChatViewBackColor; },
         16777215},
    };
    for (const Case& c : cases) {
        // A loaded object does not read the file again, so without a fresh one each later row
        // would still see the first row's values.
        g_SkinDefs = CSkinDefs();
        WriteSkin("mine", std::string(c.key) + "=" + std::to_string(c.value) + "\n");
        ASSERT_TRUE(g_SkinDefs.Load()) << c.key;
        EXPECT_EQ(c.field(g_SkinDefs), c.expected) << c.key;
    }
}

TEST_F(SkinDefsTest, ASplitterWidthOfZeroOrNoneBecomesTen) {
    // The second text leaves the key out but still gives Load a file to read, so zero and absent
    // are both covered.
    for (const char* keys : {"SplitterWidth=0\n", "LeftBorder=3\n"}) {
        g_SkinDefs = CSkinDefs();
        WriteSkin("mine", keys);
        ASSERT_TRUE(g_SkinDefs.Load());
        EXPECT_EQ(g_SkinDefs.SplitterWidth, 10) << keys;
    }
}

TEST_F(SkinDefsTest, AMissingFileFailsAndASecondLoadReadsNothing) {
    // The failed load must leave the object unloaded, or the load after the file is written would
    // read nothing.
    EXPECT_FALSE(g_SkinDefs.Load());
    EXPECT_FALSE(g_SkinDefs.IsLoaded());
    WriteSkin("mine", "LeftBorder=3\n");
    ASSERT_TRUE(g_SkinDefs.Load());
    WriteSkin("mine", "LeftBorder=9\n");
    EXPECT_TRUE(g_SkinDefs.Load());
    EXPECT_EQ(g_SkinDefs.LeftBorder, 3);
}

TEST_F(SkinDefsTest, TheCoreTakesTheGamesSkinOrFallsBackToFrameDefault) {
    const std::string program = m_Folders.Windows("program");
    WriteSkin("framedefault", "LeftBorder=5\n");
    frame::ChooseSkin(program, "");
    EXPECT_EQ(frame::SkinFolder(), program + "\\skin\\framedefault");
    EXPECT_EQ(g_SkinDefs.LeftBorder, 5);

    // A game's own skin folder without a skin.ini: the default skin's folder, with its separator.
    g_SkinDefs = CSkinDefs();
    // Without the reset above, the 5 from the first half would still stand and the last check
    // would prove nothing. The folder was written in lower case, so finding it as FrameDefault
    // also needs a lookup that ignores case.
    frame::ChooseSkin(program, "Blue");
    EXPECT_EQ(frame::SkinFolder(), program + "\\skin\\FrameDefault\\");
    EXPECT_TRUE(g_SkinDefs.IsLoaded());
    EXPECT_EQ(g_SkinDefs.LeftBorder, 5);
}

TEST_F(SkinDefsTest, WithoutAnySkinEveryValueStaysZero) {
    frame::ChooseSkin(m_Folders.Windows("program"), "Blue");
    EXPECT_FALSE(g_SkinDefs.IsLoaded());
    // Zero rather than ten: the splitter's default comes only with a load that succeeds.
    EXPECT_EQ(g_SkinDefs.SplitterWidth, 0);
}

TEST(RightViewInfoTest, TheDefaultViewHoldsBeforeAndAfterLoading) {
    CRightViewInfo info;
    EXPECT_TRUE(info.IsDefaultView());
    // A true result does not mean values were loaded: IsLoaded stays false and the source folder
    // stays empty.
    EXPECT_TRUE(info.Load("C:\\nowhere\\RightView.ini", TRUE));
    EXPECT_TRUE(info.IsDefaultView());
    EXPECT_FALSE(info.IsLoaded());
    EXPECT_STREQ(info.GetSkinSourceDir(), "");
}

} // namespace
