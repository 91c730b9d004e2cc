#include "platform/base/TerminalText.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalText, ControlCharactersFromOutsideNeverReachTheTerminal) {
    struct Case {
        std::string gbk;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"two\nlines\tand a tab", "two\nlines\tand a tab"},
        // A title change, a screen clear, a bell, a carriage return that hides what came before.
        {"\x1B]0;owned\x07", "?]0;owned?"},
        {"\x1B[2J\x1B[H", "?[2J?[H"},
        {"hidden\rshown", "hidden?shown"},
        {std::string("nul\0byte", 8), "nul?byte"},
        {"del\x7F", "del?"},
        {"\xC4\xE3\xBA\xC3", "\xE4\xBD\xA0\xE5\xA5\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::GbkToTerminal(c.gbk), c.shown) << c.gbk;
    }
}

} // namespace
