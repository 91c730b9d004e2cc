#pragma once
// The version record that the build writes into every program, component and game module: an ELF
// note (owner "Zebulo", type 1) in the section ".note.zebulo.version" whose descriptor is the
// version block below. The block is this platform's own; GetFileVersionInfo hands it out and
// VerQueryValue answers the original platform's queries from it. Little-endian:
//
//   u32 magic "BZVB"   u32 block length (the whole block)
//   52 bytes           the fixed record (VS_FIXEDFILEINFO)
//   u32 n, then n u32  translations: language in the low word, code page in the high word
//   u32 m, then m      strings: u32 translation (language << 16 | code page), u16 key length,
//                      u16 value length, key, 0, value, 0, zero bytes up to a multiple of 4
//
// The build writes it with ZB_VERSION_RECORD from a generated source (cmake/Zebulo.cmake,
// zb_version_record), so that the texts are GBK like every narrow string.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform::version {

constexpr std::uint32_t kBlockMagic = 0x42565A42; // the bytes "BZVB"
constexpr std::string_view kNoteOwner = "Zebulo";
constexpr std::uint32_t kNoteType = 1;
constexpr std::size_t kFixedSize = 52;
constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;

struct StringValue {
    std::string_view key;
    std::string_view value;
};

struct RecordSpec {
    std::uint32_t fileVersionMS;
    std::uint32_t fileVersionLS;
    std::uint32_t productVersionMS;
    std::uint32_t productVersionLS;
    std::uint16_t language;
    std::uint16_t codePage;
    std::span<const StringValue> strings;
};

constexpr std::size_t Align4(std::size_t n) {
    return (n + 3) / 4 * 4;
}

constexpr std::size_t BlockSize(const RecordSpec& record) {
    std::size_t size = 8 + kFixedSize + 4 + 4 + 4;
    for (const StringValue& s : record.strings) {
        size += Align4(8 + s.key.size() + 1 + s.value.size() + 1);
    }
    return size;
}

constexpr std::size_t NoteSize(const RecordSpec& record) {
    return 12 + Align4(kNoteOwner.size() + 1) + BlockSize(record);
}

template <std::size_t N> class Writer {
public:
    constexpr void U8(std::uint8_t v) { bytes[at++] = v; }
    constexpr void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    constexpr void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    constexpr void Text(std::string_view text) {
        for (char c : text) {
            U8(static_cast<std::uint8_t>(c));
        }
        U8(0);
    }
    constexpr void Pad() {
        while (at % 4 != 0) {
            U8(0);
        }
    }
    std::array<std::uint8_t, N> bytes{};
    std::size_t at = 0;
};

// The whole note, N being NoteSize(record).
template <std::size_t N> constexpr std::array<std::uint8_t, N> BuildNote(const RecordSpec& record) {
    Writer<N> w;
    w.U32(static_cast<std::uint32_t>(kNoteOwner.size() + 1));
    w.U32(static_cast<std::uint32_t>(BlockSize(record)));
    w.U32(kNoteType);
    w.Text(kNoteOwner);
    w.Pad();
    w.U32(kBlockMagic);
    w.U32(static_cast<std::uint32_t>(BlockSize(record)));
    // The fixed record: signature, structure version 1.0, the versions, flags mask 0x3F, flags 0,
    // a 32-bit Windows file (0x40004), the type (1 program or 2 library is not known here: 0), no date.
    const std::uint32_t fixed[13] = {kFixedSignature,
                                     0x00010000,
                                     record.fileVersionMS,
                                     record.fileVersionLS,
                                     record.productVersionMS,
                                     record.productVersionLS,
                                     0x3F,
                                     0,
                                     0x00040004,
                                     0,
                                     0,
                                     0,
                                     0};
    for (std::uint32_t v : fixed) {
        w.U32(v);
    }
    w.U32(1);
    w.U32(static_cast<std::uint32_t>(record.language) | (static_cast<std::uint32_t>(record.codePage) << 16));
    w.U32(static_cast<std::uint32_t>(record.strings.size()));
    for (const StringValue& s : record.strings) {
        w.U32((static_cast<std::uint32_t>(record.language) << 16) | record.codePage);
        w.U16(static_cast<std::uint16_t>(s.key.size()));
        w.U16(static_cast<std::uint16_t>(s.value.size()));
        w.Text(s.key);
        w.Text(s.value);
        w.Pad();
    }
    return w.bytes;
}

} // namespace platform::version

// Places the version record of `record` (a constexpr RecordSpec) into the binary.
#define ZB_VERSION_RECORD(record)                                                                            \
    __attribute__((section(".note.zebulo.version"), used,                                                    \
                   aligned(4))) static constexpr auto zbVersionRecord =                                      \
        ::platform::version::BuildNote<::platform::version::NoteSize(record)>(record)
