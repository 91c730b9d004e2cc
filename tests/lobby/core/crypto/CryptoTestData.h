/*
 * Seeded random bytes give the tests repeatable inputs, and the two hexadecimal helpers turn
 * digests and vectors into text and back.
 */
#pragma once
// Random inputs and hexadecimal texts for the cipher and digest tests.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace test::crypto {

inline std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (auto& b : bytes) {
        // One draw per byte, of which the low 8 bits are kept, so the seed and the order of calls
        // fix the data.
        b = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

inline std::string Hex(const std::uint8_t* bytes, std::size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

inline std::vector<std::uint8_t> FromHex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    // Reads pairs of digits; an odd last digit is ignored.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

} // namespace test::crypto
