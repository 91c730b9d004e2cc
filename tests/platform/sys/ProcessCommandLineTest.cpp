#include "platform/sys/ProcessCommandLine.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

struct SplitCase {
    const char* line;
    Args expected;
};

TEST(ProcessCommandLineTest, SplitsByWindowsRules) {
    const SplitCase cases[] = {
        {"", {""}},
        {"prog a b", {"prog", "a", "b"}},
        {"  prog \t a   b  ", {"", "prog", "a", "b"}},
        {"\"\\Program Files\\x.exe\" a", {"\\Program Files\\x.exe", "a"}},
        // The program: quotes drop out anywhere, backslashes are literal.
        {"\"p q\"r s", {"p qr", "s"}},
        {"C:\\dir\\\"x\" y", {"C:\\dir\\x", "y"}},
        {"p \"a b\" c", {"p", "a b", "c"}},
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"p a\\\\b \\c\\", {"p", "a\\\\b", "\\c\\"}},
        {"p a\\\"b", {"p", "a\"b"}},
        {"p a\\\\\"b c\"", {"p", "a\\b c"}},
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},
        {"p \"a\"\"b\"", {"p", "a\"b"}},
        {"p \"\" x", {"p", "", "x"}},
        {"p \"unterminated arg", {"p", "unterminated arg"}},
        {"p \"a\\\\\"", {"p", "a\\"}},
        // A GBK character whose trail byte is 0x5C does not escape the quote behind it.
        {"p \"\xB1\x5C\" x", {"p", "\xB1\x5C", "x"}},
        {"\xB1\x5C\"prog\" x", {"\xB1\x5Cprog", "x"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(platform::SplitCommandLine(c.line), c.expected) << c.line;
    }
}

TEST(ProcessCommandLineTest, QuotedArgumentsSplitBackUnchanged) {
    const Args arguments = {"plain",    "two words",   "",           "tab\there",        "quote\"inside",
                            "\"",       "\\\"",        "trailing\\", "trailing space\\", "a\\\\\"b",
                            "\xB1\x5C", "\"\xB1\x5C\""};
    std::string line = "prog";
    for (const std::string& argument : arguments) {
        line += " " + platform::QuoteCommandLineArgument(argument);
    }
    Args split = platform::SplitCommandLine(line);
    ASSERT_EQ(split.size(), arguments.size() + 1);
    EXPECT_EQ(Args(split.begin() + 1, split.end()), arguments);
    EXPECT_EQ(platform::QuoteCommandLineArgument("plain"), "plain");
}

TEST(ProcessCommandLineTest, OwnCommandLineHoldsTheProgram) {
    const Args& arguments = platform::CommandLineArguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments[0].find("test_platform_sys"), std::string::npos);
    EXPECT_EQ(platform::SplitCommandLine(GetCommandLineA()), arguments);
}

} // namespace
