/*
 * Checks the step that turns one 16-bit key into the next and the XOR run built on it. The run
 * steps the key before it uses a word and returns the last word used, here the third for five
 * bytes.
 */
#include "platform/ipc/KeyStream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::ipc;

TEST(KeyStream, StepKeepsTheUpperHalfOfThe32BitResult) {
    EXPECT_EQ(NextKey(0), static_cast<WORD>(kKeyStreamAddend >> 16));
    const DWORD wide = 0xFFFFu * kKeyStreamMultiplier + kKeyStreamAddend; // wraps
    EXPECT_EQ(NextKey(0xFFFF), static_cast<WORD>(wide >> 16));
}

TEST(KeyStream, EmptyDataLeavesTheKey) {
    EXPECT_EQ(XorKeyStream(nullptr, 0, 0x1234), 0x1234);
}

TEST(KeyStream, WordsTakeSuccessiveStreamWordsAndAnOddByteTheLowByte) {
    std::vector<BYTE> data = {0x10, 0x20, 0x30, 0x40, 0x50};
    const WORD k1 = NextKey(0x4321), k2 = NextKey(k1), k3 = NextKey(k2);
    EXPECT_EQ(XorKeyStream(data.data(), data.size(), 0x4321), k3);
    EXPECT_EQ(data,
              (std::vector<BYTE>{BYTE(0x10 ^ LOBYTE(k1)), BYTE(0x20 ^ HIBYTE(k1)), BYTE(0x30 ^ LOBYTE(k2)),
                                 BYTE(0x40 ^ HIBYTE(k2)), BYTE(0x50 ^ LOBYTE(k3))}));
    // XOR undoes itself, so a second run from the same start key restores the bytes.
    XorKeyStream(data.data(), data.size(), 0x4321);
    EXPECT_EQ(data, (std::vector<BYTE>{0x10, 0x20, 0x30, 0x40, 0x50}));
}

TEST(KeyStream, NoStartWordStaysPut) {
    // The counter is a DWORD because a WORD would wrap from 0xFFFF to 0 and never end the loop.
    for (DWORD key = 0; key <= 0xFFFF; ++key) {
        ASSERT_NE(NextKey(static_cast<WORD>(key)), key);
    }
}
