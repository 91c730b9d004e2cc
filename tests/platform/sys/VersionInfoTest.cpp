/*
 * Reads version records from built modules through the Windows calls and checks their translation,
 * fixed fields and strings, as well as the errors for files that have none. Block fetches a whole
 * record by asking for its size and then its data, and String looks up one text in it. Two further
 * tests go below those calls: one feeds a bare ELF file to the block finder through a read
 * callback, the other damages a good block and expects the validator to refuse it.
 */
#include "platform/sys/VersionInfo.h"

#include "platform/base/Format.h"
#include "platform/base/LastError.h"
#include "platform/sys/Path.h"
#include "platform/sys/VersionInfoReader.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the file's block as the version reader of the lobby does.
std::vector<unsigned char> Block(const std::string& windowsName) {
    // Starts at 1 so that the check below proves the call wrote the zero.
    DWORD handle = 1;
    DWORD size = GetFileVersionInfoSize(windowsName.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<unsigned char> block(size);
    // Either failure gives an empty block, which callers have to test before querying it.
    if (size == 0 || !GetFileVersionInfo(windowsName.c_str(), 0, size, block.data())) {
        return {};
    }
    return block;
}

std::string String(const std::vector<unsigned char>& block, DWORD translation, const char* key) {
    // The table name is the translation as eight lower-case hex digits, such as 080403a8.
    std::string path =
        platform::FormatString("\\StringFileInfo\\%08lx\\%s", static_cast<unsigned long>(translation), key);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block.data(), path.c_str(), &value, &length)) {
        // A marker instead of an error lets one EXPECT_EQ cover both found and absent strings.
        return "<missing>";
    }
    // The reported length counts the terminating null.
    EXPECT_EQ(length, std::strlen(static_cast<const char*>(value)) + 1);
    // The value points into the block, so it is returned as a copy.
    return static_cast<const char*>(value);
}

std::string Bin(const std::string& file) {
    return platform::ToWindowsPath(std::string(ZB_BIN_DIR) + "/" + file);
}

TEST(VersionInfoTest, RecordWrittenByTheBuildReadsBack) {
    // tools/sys-peer/CMakeLists.txt: VERSION 1.2.3.4, PRODUCT_VERSION 5.6.7.8 and three strings.
    std::vector<unsigned char> block = Block(Bin("SYSMODULE.DLL"));
    ASSERT_FALSE(block.empty());
    EXPECT_LE(block.size(), 3000u);

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    WORD language = 0;
    WORD codePage = 0;
    // Two 16-bit words stand side by side: the language first, then the code page.
    std::memcpy(&language, value, 2);
    std::memcpy(&codePage, static_cast<char*>(value) + 2, 2);
    EXPECT_EQ(language, 0x0804);
    EXPECT_EQ(codePage, 936);
    // The language goes into the high half: 0x0804 and 936 (0x03a8) give 0x080403a8, the number
    // String prints into its path.
    DWORD translation = static_cast<DWORD>(language) << 16 | codePage;

    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    // Copied out because nothing promises that this place in a byte buffer is aligned for the
    // struct.
    std::memcpy(&fixed, value, sizeof(fixed));
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    // Each 32-bit field packs two parts of the version, the earlier one in the high half: 1.2
    // gives 0x00010002 and 3.4 gives 0x00030004.
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00030004u);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00050006u);
    EXPECT_EQ(fixed.dwProductVersionLS, 0x00070008u);

    EXPECT_EQ(String(block, translation, "FileVersion"), "1, 2, 3, 4");
    // The key is in lower case here and ProductName for the program below: case does not matter in
    // the lookup.
    EXPECT_EQ(String(block, translation, "productname"), "游戏模块"); // GBK, as the build compiled it
    EXPECT_EQ(String(block, translation, "Comments"), "a \"quoted\" back\\slash");
    EXPECT_EQ(String(block, translation, "CompanyName"), "<missing>");
    // No table exists for this translation, so even a string that is present under another one is
    // missing.
    EXPECT_EQ(String(block, 0x04090000, "FileVersion"), "<missing>");
    EXPECT_FALSE(VerQueryValue(block.data(), "\\StringFileInfo\\zz\\FileVersion", &value, &length));

    // A program's record, by its ".exe" name.
    std::vector<unsigned char> program = Block(Bin("sys_peer.exe"));
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(String(program, translation, "ProductName"), "测试程序");
}

TEST(VersionInfoTest, FilesWithoutARecord) {
    DWORD handle = 0;
    EXPECT_EQ(GetFileVersionInfoSize(Bin("libplatform_base.so").c_str(), &handle), 0u);
    // The size is 0 in both cases; only the last error tells a file without a record from a file
    // that is not there.
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    EXPECT_EQ(GetFileVersionInfoSize(Bin("NoSuchGame.dll").c_str(), &handle), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    std::vector<unsigned char> small(16);
    EXPECT_FALSE(
        GetFileVersionInfo(Bin("SysModule.dll").c_str(), 0, static_cast<DWORD>(small.size()), small.data()));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(VersionInfoTest, MinimalElfOfTheFuzzSeedHoldsARecord) {
    // The seed of the reader's fuzz target must reach the block, or the fuzzer starts from nothing.
    std::ifstream in(std::string(ZB_SOURCE_DIR) + "/fuzz/corpus/version_info/module.elf", std::ios::binary);
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty());
    auto block = platform::version::FindVersionBlock(
        [&](std::uint64_t offset, std::size_t length) -> std::optional<std::vector<std::uint8_t>> {
            // Comparing with the remaining size avoids adding offset and length, which could wrap
            // around. With 100 bytes, offset 90 and length 20, 20 exceeds the 10 left and the read
            // is refused.
            if (offset > file.size() || length > file.size() - offset) {
                return std::nullopt;
            }
            return std::vector<std::uint8_t>(file.begin() + static_cast<long>(offset),
                                             file.begin() + static_cast<long>(offset + length));
        });
    ASSERT_TRUE(block.has_value());
    EXPECT_TRUE(platform::version::Query(*block, "\\StringFileInfo\\080403a8\\FileVersion").has_value());
}

TEST(VersionInfoTest, DamagedRecordsAreRefused) {
    std::vector<unsigned char> block = Block(Bin("SysModule.dll"));
    ASSERT_FALSE(block.empty());
    // The undamaged block must pass first, or the refusals below would prove nothing.
    EXPECT_TRUE(platform::version::IsValidBlock(block));
    // Every shortening, and a string length that runs past the end, breaks the block.
    for (std::size_t cut = 1; cut < block.size(); cut += 7) {
        // Cuts 1, 8, 15 and so on bytes off the end, always from the intact block.
        std::vector<unsigned char> shorter(block.begin(), block.end() - static_cast<long>(cut));
        EXPECT_FALSE(platform::version::IsValidBlock(shorter)) << cut;
    }
    std::vector<unsigned char> damaged = block;
    // The sum is offset 78. This is the only byte changed, so the refusal below can come from
    // nothing else.
    damaged[8 + 52 + 8 + 4 + 4 + 2] = 0xFF; // the first string's value length
    EXPECT_FALSE(platform::version::IsValidBlock(damaged));
}

} // namespace
