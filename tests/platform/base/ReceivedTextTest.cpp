// Received text: fields a peer filled to the brim, without a zero, or ending on half a character.

#include "platform/base/ReceivedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Narrow literals are GBK: "中" is D6 D0, so "中"[0] alone is half a character.
TEST(ReceivedTextTest, KeepsTheWholeCharactersBeforeTheZeroAndTheCut) {
    struct Case {
        std::string bytes; // what arrived; the buffer is exactly this long
        std::size_t most;
        std::string text;
    };
    const std::string lead(1, "中"[0]);
    const Case cases[] = {
        {std::string("ab\0cd", 5), 5, "ab"}, // the first zero ends it
        {"abcd", 4, "abcd"},                 // no zero: the buffer ends it
        {"abcd", 3, "abc"},                  // the cut ends it
        {"a中b", 4, "a中b"},                 // whole characters stay
        {"a中", 2, "a"},                     // a character across the cut goes
        {"a中", 3, "a中"},
        {"a" + lead + std::string(1, '\0') + "b", 4, "a"}, // a lead byte before the zero goes
        {"ab" + lead, 3, "ab"},                            // and one at the buffer's end
        {"中中", 3, "中"},
        {"", 0, ""},
        {"abc", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ReceivedText(c.bytes.data(), c.bytes.size(), c.most), c.text)
            << "'" << c.bytes << "' at most " << c.most;
    }
    EXPECT_EQ(platform::ReceivedText(nullptr, 8, 8), "");
}

TEST(ReceivedTextTest, AFieldIsSealedWhereItLiesAtOneByteLessThanItsSize) {
    struct Case {
        std::string bytes; // the field's 6 bytes as they arrived
        std::string text;
    };
    const std::string lead(1, "中"[0]);
    const Case cases[] = {
        {"abcdef", "abcde"}, // full to the brim: the last byte is the zero
        {"abcd中", "abcd"},  // a character across the zero's place goes
        {"abc中f", "abc中"},
        {std::string("ab\0def", 6), "ab"}, // what follows the zero is cleared
        {"ab" + lead + std::string(1, '\0') + "ef", "ab"},
    };
    for (const Case& c : cases) {
        char field[6];
        c.bytes.copy(field, sizeof(field));
        EXPECT_EQ(platform::ReceivedText(field), c.text) << c.bytes;
        platform::SealReceivedText(field);
        EXPECT_EQ(std::string(field, sizeof(field)),
                  c.text + std::string(sizeof(field) - c.text.size(), '\0'))
            << c.bytes;
    }
}

} // namespace
