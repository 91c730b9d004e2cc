#pragma once
// Packets as hexadecimal text, as the channel's test peer reports and takes them ("-" for none).

#include <cstdio>
#include <string>
#include <vector>

namespace test::ipc {

inline std::string Hex(const unsigned char* data, std::size_t length) {
    if (length == 0) {
        return "-";
    }
    std::string out;
    char two[3];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(two, sizeof(two), "%02x", data[i]);
        out += two;
    }
    return out;
}

inline std::string Hex(const std::vector<unsigned char>& data) {
    return Hex(data.data(), data.size());
}

inline std::vector<unsigned char> Unhex(const std::string& text) {
    std::vector<unsigned char> out;
    for (std::size_t at = 0; text != "-" && at + 1 < text.size(); at += 2) {
        out.push_back(static_cast<unsigned char>(std::stoi(text.substr(at, 2), nullptr, 16)));
    }
    return out;
}

} // namespace test::ipc
