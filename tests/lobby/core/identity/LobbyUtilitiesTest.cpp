/*
 * Checks three small helpers: the scrambled text form of stored accounts, the machine identity
 * record, and rectangle scaling. Scramble and Unscramble must undo each other, and a damaged text
 * must give an empty result instead of a partial one. Compose builds the identity purely from the
 * sources it is handed, so the cases need no real adapter or disk.
 */
#include "lobby/core/dialogs/DpiScale.h"
#include "lobby/core/identity/MachineIdentityBuilder.h"
#include "lobby/core/settings/AccountsText.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(AccountsTextTest, RoundTripsAndFillsToTensOfBytes) {
    // The lengths are chosen for the groups of ten: one part filled, one exactly full, one with
    // bytes above 0x7F, and 255, the most that a single length byte can state.
    for (const std::string& text : {std::string("abc"), std::string("0123456789"),
                                    std::string("密码 with spaces!"), std::string(255, 'x')}) {
        std::string scrambled = CAccountsText::Scramble(text.c_str());
        // Each started group of ten bytes takes 40 digits: 3 bytes give 40, and 255 give 26 * 40 =
        // 1040.
        EXPECT_EQ(scrambled.size(), (text.size() + 9) / 10 * 40) << text;
        EXPECT_EQ(scrambled.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(CAccountsText::Unscramble(scrambled.c_str()), text);
    }
    std::string three = CAccountsText::Scramble("abc");
    // The first byte holds the length of the text, here 3.
    EXPECT_EQ(three.substr(0, 2), "03");
    EXPECT_EQ(CAccountsText::Scramble(""), "");
    EXPECT_EQ(CAccountsText::Scramble(nullptr), "");
}

TEST(AccountsTextTest, InvalidEncodingsGiveEmptyTexts) {
    std::string valid = CAccountsText::Scramble("secret");
    std::string badDigit = valid;
    badDigit[6] = 'g';
    std::string longer = CAccountsText::Scramble("0123456789A"); // 80 digits, length 11
    // The length byte still says 11, which needs two groups, but only one is left.
    std::string wrongLength = longer.substr(0, 40);
    // A text must be whole groups of 40 digits, so 39 and 42 digits both fail.
    for (const std::string& text : {std::string(), valid.substr(0, 39), valid + "00", badDigit, wrongLength,
                                    std::string(40, '0'), std::string(40, 'z')}) {
        EXPECT_EQ(CAccountsText::Unscramble(text.c_str()), "") << text;
    }
    EXPECT_EQ(CAccountsText::Unscramble(nullptr), "");
    // A fixed encoding: pad bytes 03 11 22 ..., "abc" XOR them.
    EXPECT_EQ(CAccountsText::Unscramble("036211732241"
                                        "0000000000000000000000000000"),
              "abc");
}

TEST(MachineIdentityTest, ClientVersion) {
    tagClientVersion version{};
    EXPECT_TRUE(CMachineIdentityBuilder::GetClientVersion(version));
    EXPECT_EQ(version.dwMainVersion, 2012u);
    EXPECT_EQ(version.dwSubVersion, 2u);
    EXPECT_EQ(version.dwBuildVersion, 1u);
}

struct IdentityCase {
    const char* name;
    // In order: the adapter address if there is one, three volume serial numbers, the major and
    // minor version, and the computer name.
    tagMachineSources sources;
    BYTE expected[12];
};

TEST(MachineIdentityTest, IdentityBytesFromTheSources) {
    // Serial numbers are stored low byte first, so 0x0A0B0C0D becomes 0D 0C 0B 0A. With an
    // adapter, its 6 bytes come first and the C: serial follows at byte 6; the other two volumes
    // are left out. With C: alone, its serial stands at byte 0 and again at byte 6.
    const IdentityCase cases[] = {
        {"adapter and C:",
         {std::array<BYTE, 6>{1, 2, 3, 4, 5, 6}, 0x0A0B0C0D, 0x11111111, 0x22222222, 6, 1, "HOST"},
         {1, 2, 3, 4, 5, 6, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0}},
        {"three volumes",
         {std::nullopt, 0x0A0B0C0D, 0x11223344, 0x55667788, 6, 1, "HOST"},
         {0x0D, 0x0C, 0x0B, 0x0A, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55}},
        {"C: only is spread over the record",
         {std::nullopt, 0x0A0B0C0D, 0, 0, 6, 1, "HOST"},
         {0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0}},
        {"nothing at all", {std::nullopt, 0, 0, 0, 6, 1, "HOST"}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const IdentityCase& c : cases) {
        tagMachineIdentity identity;
        // The fill shows that Compose also writes the bytes that are to be zero.
        std::memset(&identity, 0xEE, sizeof(identity));
        EXPECT_TRUE(CMachineIdentityBuilder::Compose(c.sources, identity));
        EXPECT_EQ(std::memcmp(identity.cbIdentity, c.expected, 12), 0) << c.name;
        EXPECT_EQ(identity.dwMajorVersion, 6u);
        EXPECT_EQ(identity.dwMinorVersion, 1u);
        EXPECT_STREQ(identity.szComputerName, "HOST");
    }
}

TEST(MachineIdentityTest, ComputerNameIsCutToElevenCharacters) {
    tagMachineSources sources;
    sources.computerName = "ABCDEFGHIJKLMNO";
    tagMachineIdentity identity;
    CMachineIdentityBuilder::Compose(sources, identity);
    EXPECT_STREQ(identity.szComputerName, "ABCDEFGHIJK");
    // The record still holds the earlier name, so a null name has to clear it.
    sources.computerName = nullptr;
    CMachineIdentityBuilder::Compose(sources, identity);
    EXPECT_STREQ(identity.szComputerName, "");
}

TEST(DpiScaleTest, LargeFontsScaleNinetyAndNinetySixParts) {
    const RECT rect{100, 100, 200, 150};
    for (int dpi : {72, 96, 100}) {
        RECT same = CDpiScale::Scale(rect, dpi, true);
        EXPECT_EQ(std::memcmp(&same, &rect, sizeof(rect)), 0) << dpi;
    }
    RECT scaled = CDpiScale::Scale(rect, 120, true);
    // Horizontal values are multiplied by 90 / 120 and vertical ones by 96 / 120: 100 becomes 75
    // across and 80 down.
    EXPECT_EQ(scaled.left, 75);
    EXPECT_EQ(scaled.top, 80);
    EXPECT_EQ(scaled.right, 150);
    EXPECT_EQ(scaled.bottom, 120);
    RECT moved = CDpiScale::Scale(rect, 120, false); // the size stays
    EXPECT_EQ(moved.left, 75);
    EXPECT_EQ(moved.top, 80);
    EXPECT_EQ(moved.right, 175);
    EXPECT_EQ(moved.bottom, 130);
}

} // namespace
