/*
 * Answers the Windows version calls from the version block stored in an ELF file. The size call
 * and the copy call each look the file up and read its block afresh through ReadBlock, so neither
 * depends on the other having run. VerQueryValueA touches no file: it works on the caller's copy
 * of the block and hands back pointers into it.
 */
#include "platform/sys/VersionInfo.h"

#include "platform/base/Gbk.h"
#include "platform/base/LastError.h"
#include "platform/sys/ProcessFileLookup.h"
#include "platform/sys/VersionInfoReader.h"
#include "platform/sys/VersionInfoRecord.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The version block of the named file; the last error is set when there is none.
std::optional<std::vector<std::uint8_t>> ReadBlock(LPCSTR fileName) {
    std::string_view name = fileName ? fileName : "";
    static constexpr platform::FileNameRule kReadableProgram{".exe", "", false};
    // The name must be longer than the extension, so ".dll" alone does not count as a library.
    bool library = name.size() > 4 && platform::GbkEqualsNoCase(name.substr(name.size() - 4), ".dll");
    auto path = platform::FindWindowsFile(name, library ? platform::kLibraryFile : kReadableProgram, {"."});
    int fd = path ? ::open(path->c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    struct stat st {};
    ::fstat(fd, &st);
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    auto block = platform::version::FindVersionBlock(
        [&](std::uint64_t offset, std::size_t length) -> std::optional<std::vector<std::uint8_t>> {
            // Subtracting avoids an overflow of offset + length, and the check comes before the
            // allocation. With 100 bytes in the file, offset 90 and length 20 fail because 20 >
            // 10.
            if (offset > fileSize || length > fileSize - offset) {
                return std::nullopt;
            }
            std::vector<std::uint8_t> bytes(length);
            if (::pread(fd, bytes.data(), length, static_cast<off_t>(offset)) !=
                static_cast<ssize_t>(length)) {
                return std::nullopt;
            }
            return bytes;
        });
    ::close(fd);
    if (!block) {
        // The file was opened but holds no valid block, which callers can tell apart from a
        // missing file.
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    }
    return block;
}

// The block's own length: VerQueryValue is given only its start, as on the original platform.
std::span<const std::uint8_t> BlockAt(LPCVOID data) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint32_t magic = 0;
    std::uint32_t length = 0;
    std::memcpy(&magic, bytes, 4);
    if (magic != platform::version::kBlockMagic) {
        // The empty span fails the minimum size check in Query, so a foreign block ends as FALSE.
        return {};
    }
    std::memcpy(&length, bytes + 4, 4);
    return {bytes, length};
}

} // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
    if (handle) {
        *handle = 0;
    }
    auto block = ReadBlock(fileName);
    return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD length, LPVOID data) {
    auto block = ReadBlock(fileName);
    if (!block) {
        return FALSE;
    }
    if (data == nullptr || length < block->size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block->data(), block->size());
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length) {
    // Cleared first, so every failure below leaves a length of 0.
    if (length) {
        *length = 0;
    }
    if (block == nullptr || subBlock == nullptr || buffer == nullptr) {
        return FALSE;
    }
    auto result = platform::version::Query(BlockAt(block), subBlock);
    if (!result) {
        return FALSE;
    }
    *buffer = const_cast<std::uint8_t*>(result->data);
    if (length) {
        *length = result->length;
    }
    return TRUE;
}
