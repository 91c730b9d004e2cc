// Score columns: the room's column descriptions, the block layouts of the score modes, and the
// reads a game makes through a user record.

#include "frame/base/FrameStart.h"
#include "frame/core/ClientUserInfo.h"
#include "frame/core/ScoreParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<BYTE> Columns(std::initializer_list<std::pair<int, int>> lengthAndType) {
    std::vector<BYTE> bytes;
    for (auto [length, type] : lengthAndType) {
        CMD_GR_ScoreColumn column{};
        column.cbSize = static_cast<BYTE>(length);
        column.cbType = static_cast<BYTE>(type);
        const BYTE* raw = reinterpret_cast<const BYTE*>(&column);
        bytes.insert(bytes.end(), raw, raw + sizeof(column));
    }
    return bytes;
}

class ScoreColumnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame::StartValues() = {};
        frame::GameScoreParser() = CScoreParser{};
    }
    void TearDown() override { SetUp(); }

    static int Score(const CClientUserInfo& user, int type) {
        int value = 12345;
        EXPECT_TRUE(user.GetScore(type, &value, sizeof(value))) << "type " << type;
        return value;
    }
};

TEST_F(ScoreColumnsTest, ParseLaysColumnsOutInOrderAndRefusesBadDescriptions) {
    CScoreParser parser;
    auto twoColumns = Columns({{4, 0}, {8, 1}});
    ASSERT_TRUE(parser.Parse(twoColumns.data(), static_cast<int>(twoColumns.size())));
    BYTE buffer[12];
    for (int i = 0; i < 12; ++i) {
        buffer[i] = static_cast<BYTE>(i + 1);
    }
    BYTE out[8];
    ASSERT_TRUE(parser.GetColumnValue(buffer, 12, 0, out, 4));
    EXPECT_EQ(0, std::memcmp(out, buffer, 4));
    ASSERT_TRUE(parser.GetColumnValue(buffer, 12, 1, out, 8));
    EXPECT_EQ(0, std::memcmp(out, buffer + 4, 8));
    // A buffer whose length is not the described total reads nothing; nor does a short out buffer
    // or an undescribed type.
    EXPECT_FALSE(parser.GetColumnValue(buffer, 11, 0, out, 4));
    EXPECT_FALSE(parser.GetColumnValue(buffer, 12, 1, out, 7));
    EXPECT_FALSE(parser.GetColumnValue(buffer, 12, 2, out, 8));

    // A repeated type reads the later column; every column still takes its bytes.
    auto repeated = Columns({{2, 1}, {4, 2}, {1, 1}});
    ASSERT_TRUE(parser.Parse(repeated.data(), static_cast<int>(repeated.size())));
    int value = -1;
    ASSERT_TRUE(parser.GetColumnValue(buffer, 7, 1, &value, 4));
    EXPECT_EQ(buffer[6], value);
    EXPECT_FALSE(parser.GetColumnValue(buffer, 6, 1, &value, 4));

    // Empty, partial and over-long descriptions are refused and leave nothing loaded.
    std::vector<BYTE> tooLong(19 * 27, 1);
    for (auto [data, length] : {std::pair<const BYTE*, int>{repeated.data(), 0},
                                {repeated.data(), 20},
                                {repeated.data(), -19},
                                {tooLong.data(), static_cast<int>(tooLong.size())},
                                {nullptr, 19}}) {
        EXPECT_FALSE(parser.Parse(data, length)) << length;
        EXPECT_FALSE(parser.IsLoaded());
        EXPECT_FALSE(parser.GetColumnValue(buffer, 7, 1, &value, 4));
    }
}

TEST_F(ScoreColumnsTest, BlockScoresFollowTheScoreModeAndRoomFlag) {
    tagFrameUserStatus status{};
    const int block[5] = {100, 3, 4, 5, 6};
    std::memcpy(status.lScore, block, sizeof(block));
    CClientUserInfo user(status);

    frame::StartValues().scoreMode = 1;
    EXPECT_EQ(12, Score(user, 5));
    EXPECT_EQ(6, Score(user, 4));
    EXPECT_EQ(-1, Score(user, 17)); // flag clear, second score 0
    user.SetSecondScore(42);
    EXPECT_EQ(42, user.GetSecondScore());
    EXPECT_EQ(0, Score(user, 9)); // not mapped

    frame::StartValues().scoreMode = 0;
    EXPECT_EQ(7, Score(user, 5));
    EXPECT_EQ(0, Score(user, 3));

    frame::StartValues().scoreMode = 2;
    EXPECT_EQ(4, Score(user, 4));
    EXPECT_EQ(3, Score(user, 5));
    EXPECT_EQ(0, Score(user, 1));

    frame::StartValues().roomScoreFlag = true;
    const int negative[5] = {-8, 0, 0, 0, 0};
    user.SetScoreBlock(negative);
    EXPECT_EQ(-8, Score(user, 17)); // no -1 in place of it with the flag set

    char small[3];
    EXPECT_FALSE(user.GetScore(0, small, sizeof(small)));
    EXPECT_FALSE(user.GetScore(0, nullptr, 4));
}

TEST_F(ScoreColumnsTest, RawBuffersReadThroughTheRoomsColumns) {
    frame::StartValues().scoreMode = 1;
    auto columns = Columns({{4, 0}, {2, 1}, {2, 2}, {2, 3}, {1, 19}});
    ASSERT_TRUE(frame::GameScoreParser().Parse(columns.data(), static_cast<int>(columns.size())));
    CClientUserInfo user;
    const BYTE raw[11] = {0x10, 0x27, 0, 0, 5, 0, 6, 0, 7, 0, 9};
    ASSERT_TRUE(user.SetScoreBuffer(raw, sizeof(raw)));
    EXPECT_EQ(10000, Score(user, 0));
    EXPECT_EQ(18, Score(user, 5)); // wins + losses + draws
    EXPECT_EQ(9, user.GetLevelIndex());
    int value = 0;
    EXPECT_FALSE(user.GetScore(4, &value, sizeof(value))); // not described

    // A buffer that does not match the description reads nothing.
    ASSERT_TRUE(user.SetScoreBuffer(raw, 10));
    EXPECT_FALSE(user.GetScore(0, &value, sizeof(value)));
    EXPECT_EQ(0, user.GetLevelIndex());

    // A buffer longer than the record's field is refused and the old one kept.
    std::vector<BYTE> huge(CClientUserInfo::kScoreBufferBytes + 1, 0xAB);
    EXPECT_FALSE(user.SetScoreBuffer(huge.data(), static_cast<int>(huge.size())));
    EXPECT_FALSE(user.SetScoreBuffer(nullptr, 4));
    EXPECT_EQ(10, user.ScoreBufferLength());
    EXPECT_TRUE(user.SetScoreBuffer(huge.data(), CClientUserInfo::kScoreBufferBytes));
}

} // namespace
