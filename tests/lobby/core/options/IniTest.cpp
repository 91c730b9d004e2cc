/*
 * Checks how CIni finds and cuts values, using small files written byte for byte. Each test opens
 * its text through OpenWith and reads it back through Get, which turns a failed lookup into
 * "<missing>" so that it differs from an empty value. The folder is made before and removed after
 * each test.
 */
#include "lobby/core/options/Ini.h"

#include "platform/sys/Path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

class IniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run at the same time out of
        // each other's folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("zb-ini-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Opens a file with these bytes, named in Windows form.
    BOOL OpenWith(const std::string& bytes) {
        // The file is written as Level.INI but opened as level.ini, so on a case-sensitive file
        // system Open must match the name without regard to case. The temporary stream closes at
        // the end of this statement, before Open reads.
        std::ofstream(m_folder / "Level.INI", std::ios::binary) << bytes;
        return m_ini.Open(platform::ToWindowsPath((m_folder / "level.ini").string()).c_str());
    }
    std::string Get(const char* section, const char* key) {
        // GetString hands over an array that the caller must free with delete[].
        std::unique_ptr<char[]> value(m_ini.GetString(section, key));
        return value ? value.get() : "<missing>";
    }

    std::filesystem::path m_folder;
    CIni m_ini;
};

TEST_F(IniTest, AKeyIsSearchedFromItsSectionToTheEndOfTheFile) {
    ASSERT_TRUE(OpenWith("[A]\r\nx=1\r\n[B]\r\ny=2\r\n"));
    EXPECT_EQ(Get("A", "y"), "2");
    EXPECT_EQ(Get("B", "x"), "<missing>");
    EXPECT_EQ(Get("C", "x"), "<missing>");
}

TEST_F(IniTest, NothingIsTrimmed) {
    ASSERT_TRUE(OpenWith("[S]\r\nKey = 5\r\n"));
    // The 77 shows that a failed GetInt leaves the caller's variable alone.
    int value = 77;
    EXPECT_FALSE(m_ini.GetInt("S", "Key", value));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(Get("S", "Key "), " 5");
    EXPECT_TRUE(m_ini.GetInt("S", "Key ", value));
    EXPECT_EQ(value, 5);
}

TEST_F(IniTest, ValuesEndAtTabCrSemicolonOrBracket) {
    ASSERT_TRUE(
        OpenWith("[S;comment]\r\na=1;comment\r\nb=x]y\r\nc=left\tright\r\nd=\r\n;e=hidden\r\nf\r\nlast=end"));
    EXPECT_EQ(Get("S", "a"), "1");
    EXPECT_EQ(Get("S", "b"), "x");
    EXPECT_EQ(Get("S", "c"), "left");
    EXPECT_EQ(Get("S", "d"), "");
    EXPECT_EQ(Get("S", ";e"), "<missing>");
    EXPECT_EQ(Get("S", "e"), "<missing>");
    EXPECT_EQ(Get("S", "f"), "<missing>"); // a line without '=' holds no key
    EXPECT_EQ(Get("S", "last"), "end");    // no line end after the last value
}

TEST_F(IniTest, NamesAreCaseSensitiveAndTheFirstSectionCounts) {
    ASSERT_TRUE(OpenWith("[Game]\r\nKind=1\r\n[GAME]\r\nKind=2\r\n[Game]\r\nKind=3\r\n"));
    EXPECT_EQ(Get("Game", "Kind"), "1");
    EXPECT_EQ(Get("GAME", "Kind"), "2");
    EXPECT_EQ(Get("game", "Kind"), "<missing>");
    EXPECT_EQ(Get("Game", "kind"), "<missing>");
}

TEST_F(IniTest, BareLineFeedsAndAFalseStartOfASection) {
    // A bracket in the middle of a line opens no section.
    ASSERT_TRUE(OpenWith("x=[not a section]\n[S]\nk=v\n"));
    EXPECT_EQ(Get("S", "k"), "v");
    EXPECT_EQ(Get("not a section", "k"), "<missing>");
}

TEST_F(IniTest, AMissingOrEmptyFileFailsEveryLookup) {
    EXPECT_FALSE(m_ini.Open(platform::ToWindowsPath((m_folder / "none.ini").string()).c_str()));
    EXPECT_EQ(Get("S", "k"), "<missing>");
    ASSERT_TRUE(OpenWith("[S]\r\nk=v\r\n"));
    // A failed Open must also drop the text of the file opened before it.
    EXPECT_FALSE(OpenWith(""));
    EXPECT_EQ(Get("S", "k"), "<missing>");
    EXPECT_FALSE(m_ini.Open(std::string(300, 'a').c_str()));
}

} // namespace
