/*
 * Checks the translation between Windows paths in GBK and Linux paths in UTF-8. ResolvePath looks
 * at the folders on disk to find the spelling that exists, so most tests first write a file below
 * a temporary root and then ask for it in another form. ToWindowsPath is checked as the way back.
 */
#include "platform/sys/Path.h"

#include "platform/base/Gbk.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class PathTest : public ::testing::Test {
protected:
    test::TempFolders m_folders;
};

TEST_F(PathTest, BackslashesAndDoubledSeparatorsBecomeOneSlash) {
    m_folders.Write("skin/Default/skin.ini", "x");
    std::string root = m_folders.Windows("");
    EXPECT_EQ(ResolvePath(root + "skin\\Default\\skin.ini"), m_folders.Linux("skin/Default/skin.ini"));
    EXPECT_EQ(ResolvePath(root + "skin\\\\Default//skin.ini"), m_folders.Linux("skin/Default/skin.ini"));
    // A trailing separator is kept, as one slash.
    EXPECT_EQ(ResolvePath(root + "skin/Default\\"), m_folders.Linux("skin/Default/"));
}

TEST_F(PathTest, ExistingComponentsAreFoundWithoutRegardToCase) {
    m_folders.Write("Skin/Default/CorvaneRes.ini", "x");
    EXPECT_EQ(ResolvePath(m_folders.Windows("") + "SKIN\\default\\CorvaneRes.INI"),
              m_folders.Linux("Skin/Default/CorvaneRes.ini"));
}

TEST_F(PathTest, AnExactMatchWinsOverOneThatDiffersInCase) {
    m_folders.Write("face.bmp", "lower");
    // Both names can exist only where the file system tells case apart. 'B' (0x42) sorts before
    // 'b' (0x62), so face.BMP is the smallest name.
    m_folders.Write("face.BMP", "upper");
    EXPECT_EQ(ResolvePath(m_folders.Windows("face.BMP")), m_folders.Linux("face.BMP"));
    EXPECT_EQ(ResolvePath(m_folders.Windows("face.bmp")), m_folders.Linux("face.bmp"));
    // Neither spelling given: the choice is stable (the smallest name).
    EXPECT_EQ(ResolvePath(m_folders.Windows("FACE.bmp")), m_folders.Linux("face.BMP"));
}

TEST_F(PathTest, MissingComponentsKeepTheCaseGiven) {
    m_folders.Write("Users/a.ini", "x");
    // USERS is found on disk as Users. From New on nothing exists, so those parts stay as typed.
    EXPECT_EQ(ResolvePath(m_folders.Windows("") + "USERS\\New\\Sub\\B.INI"),
              m_folders.Linux("Users/New/Sub/B.INI"));
}

TEST_F(PathTest, GbkNamesBecomeUtf8AndBack) {
    // "游戏" in GBK and in UTF-8; the second character's GBK trail byte is not a separator issue.
    const std::string gbkName = "\xD3\xCE\xCF\xB7";
    const std::string utf8Name = "\xE6\xB8\xB8\xE6\x88\x8F";
    ASSERT_EQ(GbkToUtf8(gbkName), utf8Name);
    m_folders.Write(utf8Name + "/Game.ini", "x");
    EXPECT_EQ(ResolvePath(m_folders.Windows("") + gbkName + "\\game.INI"),
              m_folders.Linux(utf8Name + "/Game.ini"));
    EXPECT_EQ(ToWindowsPath(m_folders.Linux(utf8Name)), m_folders.Windows("") + gbkName);
}

TEST_F(PathTest, AGbkTrailByteThatIsABackslashDoesNotSplitTheName) {
    // "纜" is 0xE7 0x5C in GBK.
    const std::string gbkName = "\xE7\x5C"
                                "a";
    std::string utf8Name = GbkToUtf8(gbkName);
    ASSERT_EQ(utf8Name.find('\\'), std::string::npos);
    // Splitting at the raw byte 0x5C would cut the name into two components. The bytes therefore
    // have to be read as GBK characters before separators are looked for.
    EXPECT_EQ(ResolvePath("\\tmp\\" + gbkName), "/tmp/" + utf8Name);
}

TEST(PathConversion, LinuxAbsolutePathsRoundTrip) {
    EXPECT_EQ(ToWindowsPath("/a/b"), "\\a\\b");
    // The path does not exist, so no name on disk can change its case.
    EXPECT_EQ(ResolvePath(ToWindowsPath("/nonexistent-zb/a/b")), "/nonexistent-zb/a/b");
    EXPECT_EQ(ResolvePath(""), "");
    EXPECT_EQ(ResolvePath("\\"), "/");
}

} // namespace
