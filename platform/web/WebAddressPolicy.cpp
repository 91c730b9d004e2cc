/*
 * Decides whether an address may be loaded. The scheme picks the test: http and https need "//"
 * after the colon, about must be about:blank, and a file address becomes a path that is resolved
 * on disk and looked for under a list of folders. Those folders went through the same resolution,
 * so both sides are compared without links or "..". The helpers report failure as an empty string,
 * which ends in refusal.
 */
#include "platform/web/WebAddressPolicy.h"

#include "platform/base/Hex.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"

#include <climits>
#include <cstdlib>

namespace platform::web {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The scheme before the first ':' (lower case); empty when the address has none.
std::string SchemeOf(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return {};
    }
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = address[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Digits, '+', '-' and '.' count after the first character: "a1:x" has the scheme "a1",
        // "1a:x" has none.
        if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) {
            return {};
        }
    }
    return Lower(address.substr(0, colon));
}

// The path of a file address, its escapes undone; empty when it is not one this control reads.
std::string FilePathOf(std::string_view address) {
    std::string_view rest = address.substr(5); // after "file:"
    if (rest.substr(0, 2) != "//") {
        return {};
    }
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    const std::string host = Lower(rest.substr(0, slash));
    if (!host.empty() && host != "localhost") {
        return {};
    }
    rest.remove_prefix(slash);
    // Whichever of the two comes first decides: "/a.htm#x?y" gives "/a.htm", while "/a.htm?x#y" is
    // refused.
    const std::size_t end = rest.find_first_of("?#");
    if (end != std::string_view::npos && rest[end] == '?') {
        return {};
    }
    rest = rest.substr(0, end);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, 'A', while a trailing
        // "%4" is refused.
        const int high = i + 2 < rest.size() ? HexDigitValue(rest[i + 1]) : -1;
        const int low = i + 2 < rest.size() ? HexDigitValue(rest[i + 2]) : -1;
        if (high < 0 || low < 0) {
            return {};
        }
        const char byte = static_cast<char>(high * 16 + low);
        // A zero byte would end the path early once it is passed on as a C string.
        if (byte == '\0') {
            return {};
        }
        path += byte;
        i += 2;
    }
    return path;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

} // namespace

bool IsWebAddress(std::string_view address) {
    const std::string scheme = SchemeOf(address);
    return (scheme == "http" || scheme == "https") && address.substr(scheme.size() + 1, 2) == "//";
}

bool IsLoadableAddress(std::string_view address, const std::vector<std::string>& folders) {
    if (IsWebAddress(address)) {
        return true;
    }
    const std::string scheme = SchemeOf(address);
    if (scheme == "about") {
        return Lower(address) == "about:blank";
    }
    if (scheme != "file") {
        return false;
    }
    const std::string path = FilePathOf(address);
    if (path.empty()) {
        return false;
    }
    const std::string real = RealPath(path);
    if (real.empty()) {
        return false;
    }
    for (const std::string& folder : folders) {
        // The '/' after the folder matters: with "/opt/app", "/opt/app/a.htm" passes and
        // "/opt/apple/a.htm" does not.
        if (!folder.empty() && real.size() > folder.size() && real.compare(0, folder.size(), folder) == 0 &&
            real[folder.size()] == '/') {
            return true;
        }
    }
    return false;
}

std::vector<std::string> LoadableFolders() {
    std::vector<std::string> folders;
    for (const std::string& folder : {platform::ProgramFolder(), platform::UserDataFolder()}) {
        std::string real = RealPath(platform::ResolvePath(folder));
        // A folder that cannot be resolved is left out; with none left, file addresses are all
        // refused.
        if (!real.empty() && real != "/") {
            folders.push_back(std::move(real));
        }
    }
    return folders;
}

} // namespace platform::web
