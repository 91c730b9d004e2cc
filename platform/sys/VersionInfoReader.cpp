/*
 * Finds the version note in an ELF file and looks up values in its block. FindVersionBlock goes
 * from the ELF header to the section table, then to each note section, where FindNote picks the
 * descriptor by owner and type. Walk is the one parser of the block layout: IsValidBlock uses it
 * as a plain check, and Query gathers its answer during the same pass. Offsets are compared with
 * the bytes that remain before they are used, so a new field needs its own check ahead of the
 * read.
 */
#include "platform/sys/VersionInfoReader.h"

#include "platform/base/Gbk.h"
#include "platform/sys/VersionInfoRecord.h"

#include <cstdlib>
#include <string>

namespace platform::version {
namespace {

// Limits that no real file comes near: a bad file cannot make us read much.
constexpr std::size_t kMaxSections = 4096;
constexpr std::size_t kMaxNoteSection = 1 << 20;
// SHT_NOTE in the ELF format.
constexpr std::uint32_t kSectionTypeNote = 7;

// Reads a little-endian number of up to 8 bytes, whatever the host's byte order: 34 12 gives
// 0x1234. There is no bounds check here, so the caller must know that at + width lies within the
// bytes.
std::uint64_t Le(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) {
        v |= std::uint64_t{bytes[at + i]} << (8 * i);
    }
    return v;
}

// The notes of one section: the descriptor of our note, when it is there.
std::optional<std::vector<std::uint8_t>> FindNote(std::span<const std::uint8_t> section) {
    std::size_t at = 0;
    while (section.size() - at >= 12) {
        std::uint64_t nameSize = Le(section, at, 4);
        std::uint64_t descSize = Le(section, at + 4, 4);
        std::uint64_t type = Le(section, at + 8, 4);
        at += 12;
        // Name and descriptor are each padded to 4 bytes while the sizes in the note header leave
        // the padding out: a 7-byte name takes 8 bytes.
        std::uint64_t nameSpace = Align4(nameSize);
        std::uint64_t descSpace = Align4(descSize);
        // The name is tested first so that the second subtraction cannot wrap. With a wrong length
        // the next note cannot be located, so the search of this section ends.
        if (nameSpace > section.size() - at || descSpace > section.size() - at - nameSpace) {
            return std::nullopt;
        }
        std::string_view name(reinterpret_cast<const char*>(section.data() + at), nameSize);
        // The stored name size counts the terminator, hence the + 1. Testing the size first also
        // keeps back() away from an empty name.
        if (type == kNoteType && nameSize == kNoteOwner.size() + 1 &&
            name.substr(0, kNoteOwner.size()) == kNoteOwner && name.back() == '\0') {
            auto desc = section.subspan(at + nameSpace, descSize);
            return std::vector<std::uint8_t>(desc.begin(), desc.end());
        }
        at += nameSpace + descSpace;
    }
    return std::nullopt;
}

bool ParseHex8(std::string_view text, std::uint32_t& value) {
    // Exactly eight digits are required, so the value always fits 32 bits and a shortened
    // translation is refused.
    if (text.size() != 8) {
        return false;
    }
    value = 0;
    for (char c : text) {
        int digit = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
        if (digit < 0) {
            return false;
        }
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return true;
}

// Walks the block; calls onString(translation, key, value offset, value length) for each string.
// False when the block does not hold together.
template <typename OnString>
bool Walk(std::span<const std::uint8_t> block, std::size_t& translations, OnString onString) {
    // The minimum of 64 bytes covers magic, length, fixed record and translation count, so these
    // reads need no further check. The stored length must equal the size of the span exactly.
    if (block.size() < 8 + kFixedSize + 4 || Le(block, 0, 4) != kBlockMagic ||
        Le(block, 4, 4) != block.size() || Le(block, 8, 4) != kFixedSignature) {
        return false;
    }
    std::size_t at = 8 + kFixedSize;
    std::uint64_t count = Le(block, at, 4);
    at += 4;
    // Dividing the remaining bytes keeps a huge count from overflowing count * 4 below.
    if (count > (block.size() - at) / 4) {
        return false;
    }
    translations = at;
    at += count * 4;
    if (block.size() - at < 4) {
        return false;
    }
    std::uint64_t strings = Le(block, at, 4);
    at += 4;
    // The string count needs no limit of its own: each entry takes at least 12 bytes, so a count
    // that is too large soon fails the size check.
    for (std::uint64_t i = 0; i < strings; ++i) {
        if (block.size() - at < 8) {
            return false;
        }
        auto translation = static_cast<std::uint32_t>(Le(block, at, 4));
        std::size_t keyLength = Le(block, at + 4, 2);
        std::size_t valueLength = Le(block, at + 6, 2);
        // Eight header bytes, then key and value with a terminator each, rounded up. A 2-byte key
        // and a 3-byte value give 15, so the entry takes 16.
        std::size_t entry = Align4(8 + keyLength + 1 + valueLength + 1);
        if (entry > block.size() - at || block[at + 8 + keyLength] != 0 ||
            block[at + 8 + keyLength + 1 + valueLength] != 0) {
            return false;
        }
        std::string_view key(reinterpret_cast<const char*>(block.data() + at + 8), keyLength);
        onString(translation, key, at + 8 + keyLength + 1, valueLength);
        at += entry;
    }
    // Left-over bytes make the block invalid too. onString may have been called before a false
    // result, so callers must drop what they gathered.
    return at == block.size();
}

} // namespace

std::optional<std::vector<std::uint8_t>> FindVersionBlock(const ReadAt& read) {
    auto header = read(0, 64);
    // 64 bytes hold the header of either ELF class. Byte 5 must be 1, little-endian, because Le
    // reads every later field that way.
    if (!header || (*header)[0] != 0x7F || (*header)[1] != 'E' || (*header)[2] != 'L' ||
        (*header)[3] != 'F' || (*header)[5] != 1) {
        return std::nullopt;
    }
    bool wide = (*header)[4] == 2;
    if (!wide && (*header)[4] != 1) {
        return std::nullopt;
    }
    std::uint64_t tableOffset = wide ? Le(*header, 0x28, 8) : Le(*header, 0x20, 4);
    std::size_t entrySize = Le(*header, wide ? 0x3A : 0x2E, 2);
    std::size_t count = Le(*header, wide ? 0x3C : 0x30, 2);
    // An entry must be at least as large as the section header of its class, which keeps the field
    // reads in the loop inside the entry. Larger entries are fine, as the loop steps by entrySize.
    if (count == 0 || count > kMaxSections || entrySize < (wide ? 64u : 40u)) {
        return std::nullopt;
    }
    auto table = read(tableOffset, count * entrySize);
    if (!table) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::span<const std::uint8_t> entry(table->data() + i * entrySize, entrySize);
        if (Le(entry, 4, 4) != kSectionTypeNote) {
            continue;
        }
        std::uint64_t offset = wide ? Le(entry, 0x18, 8) : Le(entry, 0x10, 4);
        std::uint64_t size = wide ? Le(entry, 0x20, 8) : Le(entry, 0x14, 4);
        if (size == 0 || size > kMaxNoteSection) {
            continue;
        }
        auto section = read(offset, size);
        if (!section) {
            continue;
        }
        // A note with a damaged block does not end the search; a later section may still hold a
        // valid one.
        if (auto block = FindNote(*section); block && IsValidBlock(*block)) {
            return block;
        }
    }
    return std::nullopt;
}

bool IsValidBlock(std::span<const std::uint8_t> block) {
    std::size_t translations = 0;
    return Walk(block, translations, [](std::uint32_t, std::string_view, std::size_t, std::size_t) {});
}

std::optional<QueryResult> Query(std::span<const std::uint8_t> block, std::string_view path) {
    std::size_t translations = 0;
    std::optional<QueryResult> found;
    std::string_view wanted;
    std::uint32_t wantedTranslation = 0;
    bool stringQuery = false;
    constexpr std::string_view kStrings = "\\StringFileInfo\\";
    if (path.size() > kStrings.size() && GbkEqualsNoCase(path.substr(0, kStrings.size()), kStrings)) {
        std::string_view rest = path.substr(kStrings.size());
        std::size_t slash = rest.find('\\');
        // The eight digits have the same layout as the stored translation, language in the high
        // word, so "080404B0" is compared directly as 0x080404B0.
        if (slash == std::string_view::npos || !ParseHex8(rest.substr(0, slash), wantedTranslation)) {
            return std::nullopt;
        }
        wanted = rest.substr(slash + 1);
        stringQuery = true;
    }
    bool valid = Walk(
        block, translations,
        [&](std::uint32_t translation, std::string_view key, std::size_t at, std::size_t length) {
            if (stringQuery && !found && translation == wantedTranslation && GbkEqualsNoCase(key, wanted)) {
                // The first match wins. The + 1 counts the terminator that Walk has checked, so a
                // 5-byte text reports 6.
                found = QueryResult{block.data() + at, static_cast<unsigned>(length + 1)};
            }
        });
    // Even a query for the fixed record walks the whole block first, so a damaged block yields no
    // value at all.
    if (!valid) {
        return std::nullopt;
    }
    if (stringQuery) {
        return found;
    }
    if (path == "\\" || path.empty()) {
        return QueryResult{block.data() + 8, static_cast<unsigned>(kFixedSize)};
    }
    if (GbkEqualsNoCase(path, "\\VarFileInfo\\Translation")) {
        // Walk left translations just behind the count, which is why it is read 4 bytes earlier.
        // One translation reports 4 bytes.
        auto count = static_cast<unsigned>(Le(block, translations - 4, 4));
        return QueryResult{block.data() + translations, count * 4};
    }
    return std::nullopt;
}

} // namespace platform::version
