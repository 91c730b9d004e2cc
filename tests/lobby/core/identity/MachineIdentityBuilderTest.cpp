/*
 * Feeds hand-written machine sources to Compose and compares the record it fills, byte for byte
 * and field by field. The client version is held to fixed numbers.
 */
#include "lobby/core/identity/MachineIdentityBuilder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(MachineIdentityTest, ClientVersion) {
    tagClientVersion version{};
    EXPECT_TRUE(CMachineIdentityBuilder::GetClientVersion(version));
    EXPECT_EQ(version.dwMainVersion, 2012u);
    EXPECT_EQ(version.dwSubVersion, 2u);
    EXPECT_EQ(version.dwBuildVersion, 1u);
}

struct IdentityCase {
    const char* name;
    tagMachineSources sources;
    BYTE expected[12];
};

TEST(MachineIdentityTest, IdentityBytesFromTheSources) {
    // Volume numbers are laid down low byte first, so 0x0A0B0C0D becomes 0D 0C 0B 0A. With an
    // adapter, its six bytes lead, the first number follows and two zeros fill up; the other two
    // numbers leave no trace. The first number alone appears at offsets 0 and 6.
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
        // The 0xEE fill proves that Compose writes the zeros itself.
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
    // The record is reused, so the empty string also shows that the former name is overwritten.
    sources.computerName = nullptr;
    CMachineIdentityBuilder::Compose(sources, identity);
    EXPECT_STREQ(identity.szComputerName, "");
}

} // namespace
