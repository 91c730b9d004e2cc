/*
 * Checks the click counters, the user cookies and the helpers that list INI sections. Clicks are
 * counted in ClickStat.ini; Build turns them into a report under the settings of CorvaneRes.ini,
 * and MarkSent takes that same report to reset what it carried and to note the time of sending.
 */
#include "lobby/core/options/ClickStats.h"
#include "lobby/core/options/UserCookie.h"
#include "tests/lobby/core/LobbyFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SettingsUtilitiesTest : public test::lobby::LobbyFixture {};

TEST_F(SettingsUtilitiesTest, ClickStatsResetOnlyWhatWasSent) {
    CountClick("A1");
    CountClick("A1");
    CountClick("A3");
    CountClick("A9"); // beyond ButtonCount: never sent, never reset
    // No settings file exists yet, so nothing is due whatever the counts are.
    EXPECT_FALSE(CClickStats::Due(1000));
    m_folders.Write("data/CorvaneRes.ini", "[ClickInfo]\r\nSendData=1\r\nTimeSpace=24\r\nButtonCount=5\r\n"
                                           "SendUrl=https://stats.example/c?d=\r\n");
    EXPECT_TRUE(CClickStats::Due(1000));
    const tagClickReport report = CClickStats::Build();
    // Buttons with a count of zero are left out, and each pair ends in a comma, the last one too.
    EXPECT_EQ("https://stats.example/c?d=A1:2,A3:1,", report.text);
    ASSERT_EQ(2u, report.keys.size());
    CountClick("A4"); // counted after the report was built: kept
    CClickStats::MarkSent(report, 1000);
    const std::string file = m_folders.Read("data/ClickStat.ini");
    EXPECT_NE(file.find("A1=0"), std::string::npos);
    EXPECT_NE(file.find("A3=0"), std::string::npos);
    EXPECT_NE(file.find("A4=1"), std::string::npos);
    EXPECT_NE(file.find("A9=1"), std::string::npos);
    // With TimeSpace=24 and a report sent at 1000, exactly 24 later is still too early; 1025 is
    // the first time that is due.
    EXPECT_FALSE(CClickStats::Due(1024));
    EXPECT_TRUE(CClickStats::Due(1025));
}

TEST_F(SettingsUtilitiesTest, ClickStatsLeaveOutPairsThatDoNotFit) {
    m_folders.Write("data/CorvaneRes.ini", "[ClickInfo]\r\nButtonCount=3\r\nSendUrl=https://s.example/" +
                                               std::string(2012, 'u') + "\r\n");         // 2030 bytes
    CountClick("A0");                                                                    // 5 more
    g_SettingsFiles.WriteDirIniInt("ClickStat.ini", "ClickInfo", "A1", 123456789, TRUE); // 13: too many
    CountClick("A2");                                                                    // 5: fits
    const tagClickReport report = CClickStats::Build();
    // 2030 + 5 is 2035; the pair for A1 would make 2048, one over the limit, so it is skipped, and
    // A2 still fits at 2040.
    EXPECT_LE(report.text.size(), 2047u);
    // The skipped A1 is missing from the keys, which are what MarkSent goes by.
    ASSERT_EQ(2u, report.keys.size());
    EXPECT_EQ("A0", report.keys[0]);
    EXPECT_EQ("A2", report.keys[1]);
}

TEST_F(SettingsUtilitiesTest, CookiesAndSectionLists) {
    WriteUserCookie("Last", -42);
    EXPECT_EQ(-42, ReadUserCookie("Last", 0));
    EXPECT_EQ(9, ReadUserCookie("Missing", 9));
    m_folders.Write("data/List.ini", "[A]\r\nx=1\r\n\r\ny=2\r\n[B]\r\n");
    std::vector<std::string> keys{"kept"};
    // Whole "key=value" lines are appended to what the list already holds; the blank line is
    // skipped and the next section ends the list.
    ReadIniSectionKeys("A", keys, (m_folders.Windows("data") + "\\List.ini").c_str());
    EXPECT_EQ((std::vector<std::string>{"kept", "x=1", "y=2"}), keys);
    std::vector<std::string> names;
    ReadIniSectionNames(names, (m_folders.Windows("data") + "\\List.ini").c_str());
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), names);
}

} // namespace
