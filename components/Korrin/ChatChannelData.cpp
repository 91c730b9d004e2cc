/*
 * Packs a chat line into a flat byte record, reads such a record back, and escapes text for HTML.
 * EncodeLine and DecodeLine share one layout: four DWORDs, a format of variable size, then the
 * text, with the format's size in the fourth DWORD. Five characters with the 33-byte format take
 * 16 + 33 + 5 + 1 = 55 bytes.
 */
#include "components/Korrin/ChatChannelData.h"

#include <cstring>

namespace korrin {

namespace {

void PutDword(std::vector<BYTE>& out, std::size_t at, DWORD value) {
    std::memcpy(out.data() + at, &value, sizeof(value));
}

DWORD TakeDword(const BYTE* data, std::size_t at) {
    DWORD value = 0;
    std::memcpy(&value, data + at, sizeof(value));
    return value;
}

const char* Entity(char c) {
    switch (c) {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        return nullptr;
    }
}

} // namespace

std::vector<BYTE> EncodeLine(const ChatLineData& line) {
    // A raw format shorter than tagChatFormat is ignored, since DecodeLine refuses an offset below
    // 33.
    const bool raw = line.rawFormat.size() >= sizeof(tagChatFormat);
    const std::size_t formatSize = raw ? line.rawFormat.size() : sizeof(tagChatFormat);
    const std::size_t size = kHeaderSize + formatSize + line.text.size() + 1;
    if (size > kMaxRecord) {
        return {};
    }
    // The zero fill supplies the text's final zero, which is not written separately.
    std::vector<BYTE> out(size, 0);
    PutDword(out, 0, static_cast<DWORD>(size));
    PutDword(out, 4, line.sender);
    PutDword(out, 8, line.target);
    PutDword(out, 12, static_cast<DWORD>(formatSize));
    std::memcpy(out.data() + kHeaderSize,
                raw ? line.rawFormat.data() : reinterpret_cast<const BYTE*>(&line.format), formatSize);
    std::memcpy(out.data() + kHeaderSize + formatSize, line.text.data(), line.text.size());
    return out;
}

bool DecodeLine(const void* data, int length, ChatLineData* out) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    if (bytes == nullptr || out == nullptr || length < static_cast<int>(kHeaderSize)) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(length);
    const DWORD offset = TakeDword(bytes, 12);
    // The header check above keeps the subtraction from wrapping. At least one byte must follow
    // the format, so with offset 33 the record needs 50 bytes or more.
    if (offset < sizeof(tagChatFormat) || offset >= size - kHeaderSize) {
        return false;
    }
    out->sender = static_cast<WORD>(TakeDword(bytes, 4));
    out->target = static_cast<WORD>(TakeDword(bytes, 8));
    std::memcpy(&out->format, bytes + kHeaderSize, sizeof(tagChatFormat));
    const char* text = reinterpret_cast<const char*>(bytes + kHeaderSize + offset);
    // Bounded by the record, so a text without its zero ends at the last byte.
    out->text.assign(text, strnlen(text, size - kHeaderSize - offset));
    return true;
}

std::string EscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The input is walked once, so the '&' of an inserted entity is not escaped again.
    for (char c : text) {
        if (const char* entity = Entity(c)) {
            out += entity;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace korrin
