/*
 * Turns the raw payloads of the coin replies into structs, reading each field at a fixed byte
 * offset through two bounded helpers, so a payload that stops early gives zeros and empty texts
 * instead of a read past its end.
 */
#include "lobby/services/CoinRecords.h"

#include "platform/base/Gbk.h"

#include <algorithm>
#include <cstring>

namespace {

const BYTE* Bytes(const void* data) {
    return static_cast<const BYTE*>(data);
}

int ReadInt(const void* data, WORD size, std::size_t at) {
    std::int32_t value = 0;
    // A number that does not lie wholly inside the payload stays 0: with size 12, offset 8 is read
    // and offset 9 is not.
    if (at + 4 <= size) {
        std::memcpy(&value, Bytes(data) + at, 4);
    }
    return value;
}

// A text from `at`, up to its zero, the payload's end or `limit` bytes, never cut inside a
// double-byte character.
std::string ReadText(const void* data, WORD size, std::size_t at, std::size_t limit) {
    if (at >= size) {
        return {};
    }
    const char* text = reinterpret_cast<const char*>(Bytes(data) + at);
    const std::size_t room = std::min<std::size_t>(size - at, limit);
    const std::string_view found(text, static_cast<std::size_t>(std::find(text, text + room, '\0') - text));
    // Advances by characters, not bytes: with 256 bytes found and a double-byte character starting
    // at offset 255, the step to 257 is refused and 255 bytes are kept.
    std::size_t whole = 0;
    while (whole < found.size()) {
        const std::size_t step = platform::IsGbkLeadByte(static_cast<unsigned char>(found[whole])) ? 2 : 1;
        if (whole + step > found.size()) {
            break;
        }
        whole += step;
    }
    return std::string(found.substr(0, whole));
}

} // namespace

tagSafeBoxResult ReadSafeBoxResult(const void* data, WORD size) {
    tagSafeBoxResult result;
    result.bSuccess = size > 0 && Bytes(data)[0] != 0;
    result.nCarried = ReadInt(data, size, 2);
    result.nStored = ReadInt(data, size, 6);
    // Bytes 10 to 13, between the stored amount and the text, are not read.
    result.strText = ReadText(data, size, 14, 256);
    return result;
}

tagSafeGuardInfo ReadSafeGuardInfo(const void* data, WORD size) {
    tagSafeGuardInfo info;
    info.nStored = ReadInt(data, size, 0);
    info.strQuestion = ReadText(data, size, 4, 128);
    return info;
}

tagTransferResult ReadTransferResult(const void* data, WORD size) {
    tagTransferResult result;
    result.bSuccess = size > 0 && Bytes(data)[0] != 0;
    result.nCarried = ReadInt(data, size, 9);
    result.strText = ReadText(data, size, 13, 256);
    return result;
}
