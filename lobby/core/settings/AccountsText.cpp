/*
 * Turns a text into hex digits mixed with random bytes, and back. Each byte is stored as a pair, a
 * pad byte and the text byte XORed with it, so Unscramble needs nothing but the digits. Null,
 * empty or malformed input gives an empty string.
 */
#include "lobby/core/settings/AccountsText.h"

#include "platform/base/Hex.h"

#include <cstring>
#include <random>

std::string CAccountsText::Scramble(const char* text) {
    size_t length = text ? std::strlen(text) : 0;
    if (length == 0) {
        return {};
    }
    std::random_device seed;
    std::mt19937 generator(seed());
    std::uniform_int_distribution<int> randomByte(0, 254);
    BYTE pad[10];
    // The first pad byte carries the length, so texts of up to 255 bytes can be read back.
    pad[0] = static_cast<BYTE>(length);
    for (size_t i = 1; i < sizeof(pad); ++i) {
        pad[i] = static_cast<BYTE>(randomByte(generator));
    }
    // Random bytes fill the last block of ten: 12 bytes become 20, giving 80 digits.
    size_t rounded = (length + 9) / 10 * 10;
    std::string bytes;
    bytes.reserve(rounded * 2);
    for (size_t i = 0; i < rounded; ++i) {
        BYTE k = pad[i % 10];
        BYTE c = i < length ? static_cast<BYTE>(text[i]) : static_cast<BYTE>(randomByte(generator));
        bytes += static_cast<char>(k);
        bytes += static_cast<char>(c ^ k);
    }
    return platform::HexEncode(bytes);
}

std::string CAccountsText::Unscramble(const char* text) {
    size_t size = text ? std::strlen(text) : 0;
    std::string bytes;
    if (size < 40 || !platform::HexDecode(text, bytes)) {
        return {};
    }
    // Without the cast, a length above 127 could turn negative where char is signed.
    size_t length = static_cast<BYTE>(bytes[0]);
    if (size != (length + 9) / 10 * 40) {
        return {};
    }
    std::string result(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        result[i] = static_cast<char>(bytes[2 * i] ^ bytes[2 * i + 1]);
    }
    return result;
}
