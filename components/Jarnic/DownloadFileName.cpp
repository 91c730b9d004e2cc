/*
 * Turns a download address into the name its file is stored under. Both public functions cut the
 * address with SplitAddress and decode its last segment, then part ways: PackageFileName builds a
 * hashed name and takes at most an extension from the address, while DownloadFileName keeps the
 * decoded segment or refuses it. An empty string is the only sign of refusal.
 */
#include "components/Jarnic/DownloadFileName.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there, so a cut or malformed escape such as "%4" or "%zz" stays as
        // written. Decoding is a single pass: "%252F" gives "%2F", not a slash.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The address without its query and fragment, and the last segment of its path as it stands; false
// when it has no scheme or no path.
bool SplitAddress(const std::string& url, std::string* address, std::string* segment) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) {
        return false;
    }
    *address = url.substr(0, url.find_first_of("?#", scheme + 3));
    const size_t slash = address->find('/', scheme + 3);
    if (slash == std::string::npos) {
        return false;
    }
    *segment = address->substr(address->rfind('/') + 1);
    return true;
}

// The extensions an installer package keeps: what it is run or opened with depends on them.
constexpr std::array<const char*, 3> kPackageExtensions = {".exe", ".msi", ".zip"};

} // namespace

std::string PackageFileName(const std::string& url) {
    std::string address;
    std::string segment;
    if (!SplitAddress(url, &address, &segment) || segment.empty()) {
        return {};
    }
    std::uint64_t hash = 0xCBF29CE484222325ULL; // FNV-1a
    for (unsigned char c : address) {
        hash = (hash ^ c) * 0x100000001B3ULL;
    }
    char name[32];
    std::snprintf(name, sizeof name, "package-%016llx", static_cast<unsigned long long>(hash));
    std::string extension;
    const std::string decoded = PercentDecoded(segment);
    const size_t dot = decoded.rfind('.');
    if (dot != std::string::npos) {
        for (size_t i = dot; i < decoded.size(); ++i) {
            extension += static_cast<char>(std::tolower(static_cast<unsigned char>(decoded[i])));
        }
    }
    // Only a whole match is appended: "Setup%2EEXE" ends in ".exe" once decoded and lowered, while
    // "a.zip.sig" yields ".sig" and so no extension.
    for (const char* allowed : kPackageExtensions) {
        if (extension == allowed) {
            return name + extension;
        }
    }
    return name;
}

std::string DownloadFileName(const std::string& url) {
    std::string address;
    std::string segment;
    if (!SplitAddress(url, &address, &segment)) {
        return {};
    }
    const std::string name = PercentDecoded(segment);
    if (name.empty() || name == "." || name == "..") {
        return {};
    }
    // Checked after decoding, so "a%2Fb" is refused as "a/b". The bytes are unsigned, so UTF-8
    // bytes from 0x80 up pass instead of comparing below 0x20.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') {
            return {};
        }
    }
    return name;
}
