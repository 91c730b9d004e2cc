/*
 * Checks the three option records that live in INI files: lobby options, room options and the
 * rules of each game kind. The tests follow one pattern: load from a prepared or absent file,
 * change fields, save, then look at the file text or load again. A save before the first load must
 * write nothing, or the values from construction would replace what the user had stored. Room
 * options are process-wide globals, while lobby options and game rules belong to their objects.
 */
#include "lobby/core/options/GameRuleOption.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/RoomOptions.h"

#include "tests/lobby/core/LobbyFixture.h"

#include <string>

namespace {

class OptionRecordsTest : public test::lobby::LobbyFixture {
protected:
    // The loaded flag outlives a test, so without this reset a later test would find
    // LoadRoomOptions already done and see the earlier test's values.
    OptionRecordsTest() {
        g_RoomOptions = tagRoomOptions();
        g_bRoomOptionsLoaded = FALSE;
    }
    std::string UserIni() const { return m_folders.Read("data/UserData.ini"); }
    std::string GameSetup() const { return m_folders.Read("data/GameSetup.INI"); }
};

TEST_F(OptionRecordsTest, LobbyOptionsOfAFreshFileAreTheKeysDefaults) {
    CLobbyOptions options;
    EXPECT_TRUE(options.m_bExpandedList); // at construction
    options.Save();                       // not loaded: nothing is written
    EXPECT_EQ(UserIni(), "");

    options.Load();
    EXPECT_TRUE(options.m_bLoaded);
    EXPECT_FALSE(options.m_bExpandedList); // the missing key's default is 0
    EXPECT_EQ(options.m_crChatBack, 0xA27023u);
    EXPECT_EQ(options.m_crUserListBack, 0xB48755u);
    EXPECT_EQ(options.m_crServerListBack, 0x9E6928u);
    EXPECT_EQ(options.m_nAutoGameKind, 0xFFFF);
    EXPECT_EQ(options.m_crChatLink, 0x00C8FFu);
}

TEST_F(OptionRecordsTest, LobbyOptionsSurviveARestart) {
    CLobbyOptions before;
    before.Load();
    // Colors are stored as decimal numbers: 0x123456 appears in the file as 1193046.
    before.m_crUserListText = 0x123456;
    before.m_bRememberPassword = 5; // any non-zero flag is stored as 1
    before.m_nAutoGameKind = 7;
    before.m_crChatLink = 0x010101; // not stored
    before.Save();
    std::string ini = UserIni();
    EXPECT_NE(ini.find("RemPassWord=1"), std::string::npos);
    EXPECT_NE(ini.find("ExpandedList=0"), std::string::npos);
    EXPECT_NE(ini.find("UserListTX=1193046"), std::string::npos);
    EXPECT_NE(ini.find("AutoGameKind=7"), std::string::npos);

    CLobbyOptions after;
    after.Load();
    EXPECT_EQ(after.m_crUserListText, 0x123456u);
    // The comparison with TRUE matters, since a 5 read back would also pass a plain EXPECT_TRUE.
    EXPECT_TRUE(after.m_bRememberPassword == TRUE);
    EXPECT_EQ(after.m_nAutoGameKind, 7);
    EXPECT_EQ(after.m_crChatLink, 0x00C8FFu);
}

TEST_F(OptionRecordsTest, RoomOptionsLoadOncePerProcess) {
    SaveRoomOptions(); // before a load: nothing
    EXPECT_EQ(UserIni(), "");
    // The file sets three keys only; the hide flag and the two click actions checked below come
    // from their defaults.
    m_folders.Write("data/UserData.ini",
                    "[OptionsRoom]\r\nInviteMode=2\r\nLimitMessageSpeed=0\r\nActionHitAutoJoin=9\r\n");
    EXPECT_TRUE(LoadRoomOptions());
    EXPECT_EQ(g_RoomOptions.cbInviteMode, 2);
    EXPECT_FALSE(g_RoomOptions.bLimitMessageSpeed);
    EXPECT_TRUE(g_RoomOptions.bHideDetestMessage);
    EXPECT_EQ(g_RoomOptions.nActionHitAutoJoin, 9);
    EXPECT_EQ(g_RoomOptions.nActionLeftClickList, 3);
    EXPECT_EQ(g_RoomOptions.nActionRightClickList, 2);

    g_RoomOptions.bShowUserTip = TRUE;
    g_RoomOptions.nActionRightClickList = 1;
    SaveRoomOptions();
    m_folders.Write("data/UserData.ini", UserIni() + "[OptionsRoom]\r\n"); // later changes are not re-read
    // FALSE here means that nothing was read because the options are already loaded. The values in
    // memory, such as the tip flag set above, stay as they are.
    EXPECT_FALSE(LoadRoomOptions());
    EXPECT_TRUE(g_RoomOptions.bShowUserTip);

    std::string ini = UserIni();
    EXPECT_NE(ini.find("ShowUserTip=1"), std::string::npos);
    EXPECT_NE(ini.find("LimitMessageSpeed=0"), std::string::npos);
    EXPECT_NE(ini.find("InviteMode=2"), std::string::npos);
    EXPECT_NE(ini.find("ActionRightClickList=1"), std::string::npos);
}

// Each room's rules are its own, read from and written to its own kind's section: a second room
// of another kind neither replaces the first one's rules nor writes into its section.
TEST_F(OptionRecordsTest, EachRoomKeepsTheRulesOfItsOwnKind) {
    // The section name pads the kind to at least three digits: 7 becomes GameKind_007 and 1234
    // stays GameKind_1234. The key LimitScroe is the spelling that fills bLimitScore, so changing
    // it on one side only would lose the stored value.
    m_folders.Write("data/GameSetup.INI",
                    "[GameKind_007]\r\nEscapeRate=20\r\nLimitScroe=1\r\nScoreLow=-50\r\n"
                    "[GameKind_1234]\r\nMaxNetDelay=300\r\n");
    CGameRuleOption seven;
    CGameRuleOption big;
    EXPECT_EQ(seven.m_wKindId, 255);
    seven.Save(); // not loaded
    // 1000 is the default delay, so finding it here would mean that the unloaded record had been
    // written.
    EXPECT_EQ(GameSetup().find("MaxNetDelay=1000"), std::string::npos);

    seven.Load(7);
    big.Load(1234);
    EXPECT_EQ(seven.m_Rules.wEscapeRate, 20);
    EXPECT_TRUE(seven.m_Rules.bLimitScore);
    EXPECT_EQ(seven.m_Rules.nScoreLow, -50);
    EXPECT_EQ(seven.m_Rules.nScoreHigh, 2147483647);
    EXPECT_EQ(seven.m_Rules.nMaxNetDelay, 1000) << "kind 1234's delay is not kind 7's";
    EXPECT_EQ(big.m_Rules.wEscapeRate, 100);
    EXPECT_FALSE(big.m_Rules.bLimitScore);
    EXPECT_EQ(big.m_Rules.nMaxNetDelay, 300);
    EXPECT_TRUE(big.m_Rules.bLimitSameIP);

    seven.m_Rules.nMaxNetDelay = 450;
    big.m_Rules.bLimitDetest = FALSE;
    // The unsaved change in big must not reach the file through this save; the load of 1234 that
    // follows still sees TRUE.
    seven.Save(); // only its own section
    CGameRuleOption again;
    again.Load(1234);
    EXPECT_EQ(again.m_Rules.nMaxNetDelay, 300);
    EXPECT_TRUE(again.m_Rules.bLimitDetest) << "kind 1234 was not saved yet";
    big.Save();
    // The same object now loads another kind, so Load must replace the rules left from 1234 and
    // not merge with them.
    again.Load(7);
    EXPECT_EQ(again.m_Rules.nMaxNetDelay, 450);
    EXPECT_TRUE(again.m_Rules.bLimitDetest);
    again.Load(1234);
    EXPECT_FALSE(again.m_Rules.bLimitDetest);
    EXPECT_EQ(again.m_Rules.nMaxNetDelay, 300);
    // Nobody set this 100: it is the default that big loaded, so Save writes untouched rules too.
    // Kind 7 has 20 in its section.
    EXPECT_NE(GameSetup().find("EscapeRate=100"), std::string::npos);
}

} // namespace
