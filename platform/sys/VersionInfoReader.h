#pragma once
// Finds the version record in an ELF file and answers the original platform's queries on its block
// (see VersionInfoRecord.h). Everything read from the file is checked before it is used: a file
// that is not ELF, a note that runs past its section, a block whose lengths do not add up all give
// "no version information", never a read outside the bytes.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform::version {

// Reads `length` bytes at `offset`; nothing when the file is shorter.
using ReadAt =
    std::function<std::optional<std::vector<std::uint8_t>>(std::uint64_t offset, std::size_t length)>;

// The version block of the file, or nothing when it has none.
std::optional<std::vector<std::uint8_t>> FindVersionBlock(const ReadAt& read);

// True when the bytes are a complete, consistent version block.
bool IsValidBlock(std::span<const std::uint8_t> block);

// The value of a query path ("\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\<8 hex>\\<key>")
// in a valid block: its bytes within the block and the length the original platform reports (bytes
// for the binary values, characters with the terminator for a string). Nothing when absent.
struct QueryResult {
    const std::uint8_t* data;
    unsigned length;
};
std::optional<QueryResult> Query(std::span<const std::uint8_t> block, std::string_view path);

} // namespace platform::version
