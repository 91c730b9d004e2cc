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
    // "\x95\x5C" is one character whose trail byte is '\\' in value: no separator.
    char folder[32] = {};
    frame::GetDirectoryPart("C:\\\x95\x5C\\a\x95\x5C.dll", folder, sizeof(folder));
    EXPECT_STREQ(folder, "C:\\\x95\x5C");
    frame::GetDirectoryPart("\x95\x5C", folder, sizeof(folder));
    EXPECT_STREQ(folder, "\x95\x5C");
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
        {"abc", "b", "b", 32, 0, "abc"}, // from equals to
        {"abc", "", "z", 32, 0, "abc"},
        {"a-b", "-", "____", 5, 0, "a___"},            // cut to the buffer: not kept whole
        {"a-b-c", "-", "+", 4, 1, "a+b"},              // only the first is kept
        {"\x95\x5C\\", "\\", "/", 32, 1, "\x95\x5C/"}, // a trail byte is no match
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

TEST(TextHelpersTest, TagsGoFromTheWholeText) {
    const struct {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"<b>hi</b> there", "hi there"},
        {"a<b>c<b>d", "acd"}, // every copy of a tag
        {"x < y", "x < y"},   // no closing bracket
        {"1>2<3", "1>2<3"},   // a '>' before the '<' closes nothing
        {"<<b>>", ">"},       // "<<b>" goes, then nothing closes
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        frame::StripTags(text);
        EXPECT_EQ(text, c.stripped) << c.text;
    }
    std::string huge = "<" + std::string(5000, 'a') + ">b";
    frame::StripTags(huge);
    EXPECT_EQ(huge.find('<'), std::string::npos);
}

} // namespace
