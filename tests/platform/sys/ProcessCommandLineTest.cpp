/*
 * Checks how a command line is split into arguments and how an argument is quoted so that
 * splitting returns it unchanged. A table fixes the splitting rules, and the later tests use them
 * to verify quoting, first on chosen arguments and then on random bytes. The last test applies the
 * splitter to the test program's own command line.
 */
#include "platform/sys/ProcessCommandLine.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Args = std::vector<std::string>;

struct SplitCase {
    const char* line;
    Args expected;
};

TEST(ProcessCommandLineTest, SplitsByWindowsRules) {
    // The first word is the program and follows simpler rules, so a leading blank yields an empty
    // program. In later words, backslashes before a quote count in pairs: two and a quote give one
    // backslash and a quote that groups, three give one backslash and a literal quote. Elsewhere
    // backslashes stay as they are.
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
    // Quoted arguments must come after a program word, since that word does not treat a backslash
    // as an escape.
    std::string line = "prog";
    for (const std::string& argument : arguments) {
        line += " " + platform::QuoteCommandLineArgument(argument);
    }
    Args split = platform::SplitCommandLine(line);
    ASSERT_EQ(split.size(), arguments.size() + 1);
    EXPECT_EQ(Args(split.begin() + 1, split.end()), arguments);
    EXPECT_EQ(platform::QuoteCommandLineArgument("plain"), "plain");
}

// Bytes that the rules treat specially come often: blanks, quotes, backslashes, lead bytes.
std::string RandomArgument(std::mt19937& random) {
    // The backslash appears twice, once as \x5C, which doubles its chance of being picked.
    static const std::string special = " \t\"\\\x81\xB1\xFE\x5C\x40";
    std::string argument(random() % 8, '\0');
    for (char& c : argument) {
        // Neither branch yields a zero byte, which would end a C string early.
        c = random() % 2 == 0 ? special[random() % special.size()] : static_cast<char>(1 + random() % 255);
    }
    return argument;
}

TEST(ProcessCommandLineTest, QuotingIsTheInverseOfSplittingForAnyBytes) {
    // A lone lead byte at an argument's end, and before a quote or a blank.
    const Args fixed = {"ab\x81", "c d", "\x81\"", "\x81 \x81", "\x81\\", "\x81\\\""};
    // The fixed seed gives the same sequence on each run, so a failing line can be reproduced.
    std::mt19937 random(36);
    for (int round = 0; round < 20000; ++round) {
        Args arguments = fixed;
        // Round 0 tests the fixed list; later rounds use one to four random arguments of 0 to 7
        // bytes.
        if (round > 0) {
            arguments.resize(1 + random() % 4);
            for (std::string& argument : arguments) {
                argument = RandomArgument(random);
            }
        }
        std::string line = "prog";
        for (const std::string& argument : arguments) {
            line += " " + platform::QuoteCommandLineArgument(argument);
        }
        const Args split = platform::SplitCommandLine(line);
        ASSERT_EQ(Args(split.begin() + 1, split.end()), arguments) << "line: " << line;
    }
}

TEST(ProcessCommandLineTest, OwnCommandLineHoldsTheProgram) {
    const Args& arguments = platform::CommandLineArguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments[0].find("test_platform_sys"), std::string::npos);
    EXPECT_EQ(platform::SplitCommandLine(GetCommandLineA()), arguments);
}

} // namespace
