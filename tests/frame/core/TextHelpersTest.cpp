// The core's two text services: a path's folder and replacing inside a fixed buffer.

#include "frame/core/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TextHelpersTest, TheFolderOfAPath) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {{"C:\\a\\b\\c.dll", "C:\\a\\b"}, {"c.dll", "c.dll"}, {"\\x", ""}, {"", ""}};
    for (const auto& c : cases) {
        char out[32] = "untouched";
        frame::GetDirectoryPart(c.path, out, sizeof(out));
        EXPECT_STREQ(out, c.folder) << c.path;
    }
    char out[6] = "keep";
    frame::GetDirectoryPart(nullptr, out, sizeof(out));
    frame::GetDirectoryPart("a\\b", nullptr, 5);
    EXPECT_STREQ(out, "keep");
    frame::GetDirectoryPart("abcdefgh\\i", out, sizeof(out));
    EXPECT_STREQ(out, "abcde");
}

TEST(TextHelpersTest, ReplacingResumesAfterEachInsertedText) {
    const struct {
        const char* text;
        const char* from;
        const char* to;
        int size;
        int count;
        const char* result;
    } cases[] = {
        {"a-b-c", "-", "+", 32, 2, "a+b+c"},
        {"aaa", "a", "aa", 32, 3, "aaaaaa"}, // the inserted text is not searched again
        {"xyx", "x", "", 32, 2, "y"},
        {"abc", "b", "b", 32, 0, "abc"},     // from equals to
        {"abc", "", "z", 32, 0, "abc"},
        {"a-b", "-", "____", 5, 1, "a___"},  // cut to the buffer
    };
    for (const auto& c : cases) {
        char text[32] = {};
        std::strcpy(text, c.text);
        EXPECT_EQ(frame::ReplaceText(text, c.from, c.to, c.size), c.count) << c.text << " " << c.from;
        EXPECT_STREQ(text, c.result) << c.text << " " << c.from;
    }
    char text[8] = "abc";
    EXPECT_EQ(frame::ReplaceText(text, nullptr, "x", 8), 0);
    EXPECT_EQ(frame::ReplaceText(text, "a", nullptr, 8), 0);
    EXPECT_EQ(frame::ReplaceText(nullptr, "a", "b", 8), 0);
}

} // namespace
