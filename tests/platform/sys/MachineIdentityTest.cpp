/*
 * Checks the values that describe the machine: adapter addresses, volume serial, computer name and
 * system version. They differ between machines, so the tests look at properties and agreement
 * instead of fixed values.
 */
#include "platform/sys/MachineIdentity.h"

#include "platform/base/LastError.h"
#include "platform/sys/Path.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(MachineIdentityTest, AdapterAddressesAreRealOnes) {
    // A machine without adapters gives an empty list and passes; an address of zeros alone does
    // not.
    for (const auto& address : platform::AdapterAddresses()) {
        EXPECT_FALSE(std::all_of(address.begin(), address.end(), [](BYTE b) { return b == 0; }));
    }
}

TEST(MachineIdentityTest, VolumeSerialIsTheSameAcrossOneFileSystem) {
    DWORD a = 0;
    DWORD b = 0;
    ASSERT_TRUE(platform::VolumeSerialNumber(platform::ToWindowsPath(ZB_BIN_DIR), a));
    // The parent folder is expected on the same file system as the bin folder.
    ASSERT_TRUE(platform::VolumeSerialNumber(platform::ToWindowsPath(std::string(ZB_BIN_DIR) + "/.."), b));
    EXPECT_EQ(a, b);
    EXPECT_FALSE(platform::VolumeSerialNumber("\\no\\such\\folder\\at\\all", a));
}

TEST(MachineIdentityTest, ComputerNameAndSystemVersion) {
    char name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = sizeof(name);
    ASSERT_TRUE(GetComputerName(name, &size));
    EXPECT_EQ(size, std::strlen(name));
    EXPECT_GT(size, 0u);
    EXPECT_LE(size, MAX_COMPUTERNAME_LENGTH);
    char tiny[1];
    DWORD tinySize = sizeof(tiny);
    EXPECT_FALSE(GetComputerName(tiny, &tinySize));
    EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
    // On failure the size becomes the room needed: the name's length plus one for the terminator.
    EXPECT_EQ(tinySize, size + 1);

    platform::OsVersion version = platform::GetOsVersion();
    EXPECT_EQ(version.name, "Linux");
    EXPECT_GT(version.major, 0u);
    EXPECT_EQ(version.release.rfind(std::to_string(version.major) + "." + std::to_string(version.minor), 0),
              0u);
}

} // namespace
