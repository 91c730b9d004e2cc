// The room's channel payloads read back through the records the frame decodes them with, and the
// rewrites of the frame's user indexes into the server's user keys.

#include "lobby/room/FrameCommands.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/FrameProcess.h"
#include "lobby/room/UserItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// A user with a different value in nearly every field, so that a field copied to the wrong place
// in a record shows up as a wrong number or text.
CUserItem Player() {
    CUserItem user;
    user.m_wUserIndex = 17;
    user.m_wIndexHigh = 0x5A01;
    user.m_dwUserID = 30017;
    std::strcpy(user.m_szName, "玩家十七");
    user.m_wFace = 9;
    user.m_wNetDelay = 120;
    user.m_wTableID = 3;
    user.m_cbChairID = 1;
    user.m_cbStatus = 5;
    // Each score byte is its offset plus one, so a copy that starts at the wrong place is noticed
    // and no copied byte looks like zero filling.
    for (int i = 0; i < 64; ++i) {
        user.m_cbScore[i] = static_cast<BYTE>(i + 1);
    }
    user.m_cbGender = 2;
    std::strcpy(user.m_szArea[0], "华东");
    std::strcpy(user.m_szArea[2], "南京");
    std::strcpy(user.m_szClubName, "俱乐部");
    user.m_dwClubID = 7;
    user.m_cbRelation = USER_RELATION_FRIEND;
    user.m_cbAge = 31;
    user.m_cbMemberClass = 42;
    user.m_dwGloryID = 5;
    user.m_dwGlory = 0x00030001;
    user.m_lExtraValue1 = 11;
    user.m_lExtraValue2 = 12;
    return user;
}

TEST(FrameCommandsTest, TheUserRecordsReadBackAsTheFrameReadsThem) {
    CUserItem user = Player();
    tagFrameUserStatus status = CFrameCommands::EncodeUserStatus(user, "ignored for a player");
    EXPECT_TRUE(status.IsValid());
    // The unary plus hands EXPECT_EQ a copy instead of a reference into the record, and makes byte
    // fields print as numbers.
    EXPECT_EQ(+status.wUserIndex, 17);
    EXPECT_STREQ(status.szName, "玩家十七");
    EXPECT_EQ(+status.wNetDelay, 120);
    EXPECT_EQ(+status.cbChair, 1);
    EXPECT_EQ(+status.dwStatus, 2u) << "status 5, playing, travels as 2";
    // The comparison covers the first 20 of the user's 64 score bytes.
    EXPECT_EQ(std::memcmp(status.lScore, user.m_cbScore, 20), 0);
    EXPECT_EQ(+status.szLookonTarget[0], 0);
    // Status 7 travels as 4, and only here is the text passed in carried as the lookon target; for
    // status 5 above it stayed empty.
    user.m_cbStatus = 7;
    status = CFrameCommands::EncodeUserStatus(user, "东家");
    EXPECT_EQ(+status.dwStatus, 4u);
    EXPECT_STREQ(status.szLookonTarget, "东家");

    const tagFrameUserInfo info = CFrameCommands::EncodeUserInfo(user, "会员", "荣誉", 3);
    EXPECT_EQ(+info.wSize, 489);
    EXPECT_EQ(+info.dwUserID, 30017u);
    EXPECT_STREQ(info.szMemberName, "会员");
    EXPECT_STREQ(info.szClubName, "俱乐部");
    EXPECT_EQ(+info.nRelation, 1);
    EXPECT_EQ(+info.nExtValue1, 7) << "the club id at 84";
    EXPECT_EQ(+info.cbGender, 2) << "2 female, as the room's users hold it";
    // The area texts go out in reverse: m_szArea[2] lands in szAddress1 and m_szArea[0] in
    // szAddress3.
    EXPECT_STREQ(info.szAddress1, "南京") << "third area text first";
    EXPECT_STREQ(info.szAddress3, "华东");
    EXPECT_EQ(+info.cbExtValue3, 31);
    EXPECT_EQ(+info.cbMemberGrade, 42);
    EXPECT_EQ(+info.wGloryID, 5);
    EXPECT_EQ(static_cast<DWORD>(+info.nGloryValue3), 0x00030001u);
    EXPECT_STREQ(info.szGloryName, "荣誉");
    EXPECT_EQ(+info.wListIcon, 3);
    EXPECT_EQ(+info.dwExtValue4, 11u);
    EXPECT_EQ(+info.wTableID, 3);
}

TEST(FrameCommandsTest, FixedRecordsHaveTheirLayout) {
    // Three little-endian DWORDs: 1, then 0x07DC, which is 2012, then 2.
    const auto version = CFrameCommands::EncodeLobbyVersion();
    EXPECT_EQ(std::vector<BYTE>(version.begin(), version.end()),
              (std::vector<BYTE>{1, 0, 0, 0, 0xDC, 0x07, 0, 0, 2, 0, 0, 0}));
    // The name is cut to 31 bytes at a whole character and ends in a zero.
    const std::string longName = std::string(30, 'a') + "游戏";
    // Byte 31 of the name would be the first half of 游, so the cut falls back to the 30 letters.
    // The record is a two-byte index, low byte first, and 32 bytes of name, whose last byte is at
    // offset 33.
    const auto self = CFrameCommands::EncodeSelfInfo(0x0102, longName.c_str());
    EXPECT_EQ(self[0], 0x02);
    EXPECT_EQ(self[1], 0x01);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(self.data() + 2)), std::string(30, 'a'));
    EXPECT_EQ(self[33], 0);

    // A score relayed from the older family names its user, as the frame reads 22 bytes.
    const BYTE relayed[] = {9, 8, 7};
    // Two bytes of index and 20 of score. The three relayed bytes fill offsets 2 to 4, and the
    // rest stays zero up to offset 21.
    const auto oldScore = CFrameCommands::EncodeOldUserScore(0x0203, relayed, sizeof(relayed));
    EXPECT_EQ(std::vector<BYTE>(oldScore.begin(), oldScore.begin() + 6),
              (std::vector<BYTE>{3, 2, 9, 8, 7, 0}));
    EXPECT_EQ(oldScore[21], 0);

    const CUserItem user = Player();
    // The second argument counts four-byte scores after the two-byte index: 5 gives 2 + 20 = 22
    // bytes. For 40 it would be 162, but the user holds only 64 score bytes, so the record ends at
    // 2 + 64 = 66.
    const std::vector<BYTE> score = CFrameCommands::EncodeUserScoreData(user, 5);
    ASSERT_EQ(score.size(), 22u);
    EXPECT_EQ(score[2], 1);
    EXPECT_EQ(CFrameCommands::EncodeUserScoreData(user, 40).size(), 66u) << "never past the score buffer";
}

TEST(FrameCommandsTest, PropListsReachTheFrameInTenByteEntries) {
    // The short list has six bytes an entry, 12 for two. Each entry keeps its six bytes and gets
    // four zero bytes behind them, so the second one starts at offset 10 of the widened list.
    tagPropList shortList{GR_SUB_PROP_LIST, {1, 0, 0, 0, 5, 0, 2, 0, 0, 0, 6, 0}, 2};
    const std::vector<BYTE> widened = CFrameCommands::EncodePropList(shortList);
    ASSERT_EQ(widened.size(), 20u);
    EXPECT_EQ(std::vector<BYTE>(widened.begin(), widened.begin() + 10),
              (std::vector<BYTE>{1, 0, 0, 0, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(widened[10], 2);
    // Entries of this list already have ten bytes and pass through unchanged.
    tagPropList longList{GR_SUB_PROP_LIST_EX, std::vector<BYTE>(20, 3), 2};
    EXPECT_EQ(CFrameCommands::EncodePropList(longList), longList.Bytes);
    EXPECT_TRUE(CFrameCommands::EncodePropList(tagPropList{GR_SUB_PROP_LIST, {}, 0}).empty());
}

// The time in the board is reduced by the seconds passed: 100 less 30 leaves 70. With 500 passed,
// an unsigned subtraction would wrap to 4294966896, so the result is held at 0.
TEST(FrameCommandsTest, TheBoardIsAgedAndNeverBelowZero) {
    BYTE board[FRAME_MSG_BOARD_SIZE]{};
    const DWORD seconds = 100;
    std::memcpy(board + FRAME_MSG_BOARD_TIME_AT, &seconds, 4);
    DWORD aged = 0;
    auto record = CFrameCommands::EncodeMsgBoard(board, 30);
    std::memcpy(&aged, record.data() + FRAME_MSG_BOARD_TIME_AT, 4);
    EXPECT_EQ(aged, 70u);
    record = CFrameCommands::EncodeMsgBoard(board, 500);
    std::memcpy(&aged, record.data() + FRAME_MSG_BOARD_TIME_AT, 4);
    EXPECT_EQ(aged, 0u);
}

TEST(FrameCommandsTest, UserIndexesBecomeKeysOrTheCommandIsDropped) {
    const std::map<WORD, DWORD> keys = {{1, 0x5A000001}, {2, 0x5A010002}};
    // An index missing from the map gives nullopt, which must make the whole rewrite fail and not
    // send a made-up key.
    const CFrameCommands::KeyOf key = [&](WORD index) -> std::optional<DWORD> {
        const auto found = keys.find(index);
        return found != keys.end() ? std::optional<DWORD>(found->second) : std::nullopt;
    };
    const BYTE toUsers[] = {2, 0, 1, 0, 2, 0, 0xAA, 0xBB};
    const auto rewritten = CFrameCommands::RewriteUserList(toUsers, sizeof(toUsers), key);
    ASSERT_TRUE(rewritten);
    // The count and the trailing bytes stay as they are, while each two-byte index grows to a
    // four-byte key, low byte first: index 1 becomes 01 00 00 5A. The payload grows from 8 to 12
    // bytes.
    EXPECT_EQ(*rewritten, (std::vector<BYTE>{2, 0, 1, 0, 0, 0x5A, 2, 0, 1, 0x5A, 0xAA, 0xBB}));

    struct Case {
        std::vector<BYTE> payload;
        const char* why;
    };
    // A count of 3 needs 2 + 3 * 2 = 8 bytes, but the first payload has 6. The last one is too
    // short even for the count word.
    for (const Case& c : {Case{{3, 0, 1, 0, 2, 0}, "a count the length does not hold"},
                          Case{{1, 0, 9, 0}, "an index nobody of the room has"}, Case{{1}, "no count"}}) {
        EXPECT_FALSE(
            CFrameCommands::RewriteUserList(c.payload.data(), static_cast<int>(c.payload.size()), key))
            << c.why;
    }
    // This command has no count: it starts with a single index, and what follows the index is
    // kept.
    const BYTE msg23[] = {2, 0, 7, 8};
    EXPECT_EQ(*CFrameCommands::RewriteMsg23(msg23, sizeof(msg23), key),
              (std::vector<BYTE>{2, 0, 1, 0x5A, 7, 8}));
    const BYTE stranger[] = {5, 0, 7};
    EXPECT_FALSE(CFrameCommands::RewriteMsg23(stranger, sizeof(stranger), key));
}

// Letters, digits, single dots, inner dashes and underscores pass. Path separators, a drive colon,
// blanks, double dots and non-ASCII text do not, and 16 characters are already too many.
TEST(FrameCommandsTest, OnlyPlainModuleNamesStartAFrame) {
    for (const char* name : {"Tictac", "Tic.tac-1_x", "A"}) {
        EXPECT_TRUE(CFrameProcess::IsPlainModuleName(name)) << name;
    }
    for (const char* name :
         {"", "..", "a..b", "..\\Tictac", "a\\b", "a/b", "C:x", "a b", "-x;rm", "游戏", "SixteenCharsLong"}) {
        EXPECT_FALSE(CFrameProcess::IsPlainModuleName(name)) << name;
    }
    CFrameProcess process;
    // Start refuses such a name itself, and after the refusal no process counts as running.
    EXPECT_FALSE(process.Start("C:\\", "../frame", "ZebuloChannel1", nullptr));
    EXPECT_FALSE(process.IsRunning());
}

} // namespace
