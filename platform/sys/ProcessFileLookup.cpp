/*
 * Turns a Windows file name into the path of an existing regular file. FindWindowsFile cuts the
 * name after its last separator, takes either the folder in the name or the caller's list, and
 * tries the names from Candidates in each folder until Usable accepts one. Nothing is remembered
 * between calls, so the answer holds only for the moment of the check.
 */
#include "platform/sys/ProcessFileLookup.h"

#include "platform/base/Gbk.h"
#include "platform/sys/Path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The text must be longer than the tail, so a file called just ".exe" is not reduced to an empty
// stem.
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    return text.size() > tail.size() && GbkEqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

// Where the folder part ends: after the last separator outside a double-byte character.
std::size_t FileNameStart(std::string_view name) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A trail byte can have the value of a backslash; stepping over it keeps such a character
        // from being cut in two.
        if (IsGbkLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
            ++i;
        } else if (name[i] == '\\' || name[i] == '/') {
            start = i + 1;
        }
    }
    return start;
}

// The file names to try for the Windows file name, in order.
std::vector<std::string> Candidates(std::string_view file, const FileNameRule& rule) {
    if (EndsWithNoCase(file, rule.windowsExtension)) {
        std::string stem(file.substr(0, file.size() - rule.windowsExtension.size()));
        // "Korrin.dll" gives "Korrin.so" and then "Korrin.dll" itself, so the Linux form wins when
        // both exist.
        return {stem + std::string(rule.linuxExtension), std::string(file)};
    }
    if (!file.empty() && file.back() == '.') {
        // A trailing dot means "no extension" on the original platform.
        return {std::string(file.substr(0, file.size() - 1))};
    }
    if (file.find('.') == std::string_view::npos) {
        // No extension: the original platform adds the default one.
        return {std::string(file) + std::string(rule.linuxExtension), std::string(file)};
    }
    return {std::string(file)};
}

bool Usable(const std::string& path, const FileNameRule& rule) {
    struct stat st {};
    // The regular-file test rejects a folder that has the program's name, which would pass the
    // execute check.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           (!rule.executable || ::access(path.c_str(), X_OK) == 0);
}

} // namespace

bool HasFolder(std::string_view windowsName) {
    return FileNameStart(windowsName) != 0;
}

bool IsAbsoluteWindowsPath(std::string_view windowsName) {
    // A name that begins with a drive letter does not count as absolute here.
    return !windowsName.empty() && (windowsName.front() == '\\' || windowsName.front() == '/');
}

std::optional<std::string> FindWindowsFile(std::string_view windowsName, const FileNameRule& rule,
                                           const std::vector<std::string>& bareFolders) {
    std::size_t start = FileNameStart(windowsName);
    std::string_view file = windowsName.substr(start);
    // A name that ends in a separator has a folder but no file to look for.
    if (file.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> folders;
    if (start > 0) {
        // The separator itself is dropped. For "\Frame.exe" start is 1 and the folder is empty,
        // which stands for the root.
        folders.emplace_back(windowsName.substr(0, start - 1));
    } else {
        folders = bareFolders;
    }
    // Folder order outranks candidate order: "Frame.exe" in the first folder is found before
    // "Frame" in the second.
    for (const std::string& folder : folders) {
        for (const std::string& candidate : Candidates(file, rule)) {
            std::string path =
                ResolvePath(folder.empty() && start > 0 ? "\\" + candidate : folder + "\\" + candidate);
            if (Usable(path, rule)) {
                return path;
            }
        }
    }
    return std::nullopt;
}

} // namespace platform
