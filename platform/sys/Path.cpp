#include "platform/sys/Path.h"

#include "platform/base/Gbk.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace platform {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// UTF-8 names fold like GBK ones: only ASCII letters, and no byte of a multi-byte UTF-8 character
// is an ASCII letter.
bool SameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char ca = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char cb = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (ca != cb) {
            return false;
        }
    }
    return true;
}

// The entry of `folder` whose name equals `name` without regard to case; the smallest such name
// when several do, so that the choice does not depend on the folder's order. Empty when none.
std::string FindNoCase(const std::string& folder, std::string_view name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return {};
    }
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view candidate(entry->d_name);
        if (SameNameNoCase(candidate, name) && (best.empty() || candidate < best)) {
            best = candidate;
        }
    }
    ::closedir(dir);
    return best;
}

std::vector<std::string_view> SplitComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

} // namespace

std::string ResolvePath(std::string_view windowsPath) {
    // Conversion first: a GBK trail byte may be 0x5C, a UTF-8 character never holds one.
    std::string utf8 = GbkToUtf8(windowsPath);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    if (utf8.empty()) {
        return utf8;
    }
    bool absolute = utf8.front() == '/';
    bool trailing = utf8.back() == '/' && utf8.size() > 1;

    std::string out = absolute ? "/" : "";
    bool resolving = true;
    for (std::string_view part : SplitComponents(utf8)) {
        std::string folder = out;
        if (!out.empty() && out.back() != '/') {
            out += '/';
        }
        std::string candidate = out + std::string(part);
        if (resolving && part != "." && part != ".." && !Exists(candidate)) {
            std::string match = FindNoCase(folder, part);
            if (match.empty()) {
                resolving = false;
            } else {
                candidate = out + match;
            }
        }
        out = std::move(candidate);
    }
    if (trailing && out.back() != '/') {
        out += '/';
    }
    return out;
}

std::string ToWindowsPath(std::string_view linuxUtf8Path) {
    std::string gbk = Utf8ToGbk(linuxUtf8Path);
    // '/' never occurs inside a GBK double-byte character (trail bytes start at 0x40).
    std::replace(gbk.begin(), gbk.end(), '/', '\\');
    return gbk;
}

} // namespace platform
