// The chat emotions: which lines name one, the sentence with the sender, the target and the
// player's own name, and what bad input gets.

#include "platform/skin/GetEmotion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* sender;
    const char* line;
    BOOL found;
    const char* sentence;
};

TEST(EmotionTest, LinesAsATable) {
    CGetEmotion emotion;
    emotion.SetMyName("小明");
    const Case cases[] = {
        {"阿花", "/微笑", TRUE, "阿花 微笑着看着大家。"},
        {"阿花", "/微笑 老王", TRUE, "阿花 对着 老王 微笑。"},
        {"阿花", "/SMILE  老王  ", TRUE, "阿花 对着 老王 微笑。"}, // any case, blanks around the target
        {"阿花", "/hug 小明", TRUE, "阿花 紧紧地拥抱了 你。"},     // aimed at the player
        {"小明", "/clap", TRUE, "你 热烈地鼓起掌来！"},            // the player's own line
        {"阿花", "/微笑 ", TRUE, "阿花 微笑着看着大家。"},         // a blank but nobody after it
        {"阿花", "/跳舞", FALSE, ""},                              // no such emotion
        {"阿花", "/", FALSE, ""},
        {"阿花", "微笑", FALSE, ""}, // no slash
        {"阿花", " /微笑", FALSE, ""},
        {"阿花", "/微笑了", FALSE, ""}, // a longer word is another word
        {"", "/微笑", FALSE, ""},
        {nullptr, "/微笑", FALSE, ""},
        {"阿花", nullptr, FALSE, ""},
        {"阿%s%n", "/微笑 %s%n", TRUE, "阿%s%n 对着 %s%n 微笑。"}, // names are never formats
    };
    for (const Case& c : cases) {
        char out[128] = "stale";
        EXPECT_EQ(emotion.GetEmotion(c.sender, c.line, out, sizeof(out)), c.found)
            << (c.line ? c.line : "null");
        EXPECT_STREQ(out, c.sentence) << (c.line ? c.line : "null");
    }
}

TEST(EmotionTest, TheSentenceIsCutBetweenWholeCharactersAndLongNamesAtTheirLimit) {
    CGetEmotion emotion;
    char small[8] = {};
    ASSERT_TRUE(emotion.GetEmotion("阿花", "/微笑", small, sizeof(small)));
    EXPECT_STREQ(small, "阿花 微"); // 7 bytes: 阿花, a blank and one whole character
    EXPECT_FALSE(emotion.GetEmotion("阿花", "/微笑", small, 0));
    EXPECT_FALSE(emotion.GetEmotion("阿花", "/微笑", nullptr, 8));

    const std::string longName(300, 'a');
    char out[512] = {};
    ASSERT_TRUE(emotion.GetEmotion(longName.c_str(), ("/bye " + longName).c_str(), out, sizeof(out)));
    EXPECT_EQ(std::string(out), std::string(63, 'a') + " 挥手向 " + std::string(63, 'a') + " 告别。");

    // Without a name of his own set, nobody is "你".
    ASSERT_TRUE(emotion.GetEmotion("小明", "/cry 小明", out, sizeof(out)));
    EXPECT_STREQ(out, "小明 对着 小明 哭了起来。");
}

} // namespace
