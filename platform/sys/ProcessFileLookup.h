#pragma once
// Finds the Linux file that a Windows program or library name stands for. The system's code names
// "Frame.exe" and "Korrin.dll"; here a program is the executable without the extension and a
// library the shared object with ".so" in place of ".dll", found case-insensitively. A name without
// a folder is looked for only in the folders the caller gives (never through a search path); a name
// with a folder is looked for there (relative to the current folder unless absolute).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileNameRule {
    std::string_view windowsExtension; // ".exe" or ".dll"
    std::string_view linuxExtension;   // "" or ".so"
    bool executable;                   // the file must be executable
};

constexpr FileNameRule kProgramFile{".exe", "", true};
constexpr FileNameRule kLibraryFile{".dll", ".so", false};

// True when the name holds a folder part ('\\' or '/').
bool HasFolder(std::string_view windowsName);
// True when the name is absolute ("\\a\\b" or "/a/b").
bool IsAbsoluteWindowsPath(std::string_view windowsName);

// The Linux path of the file, or nothing when there is none. `bareFolders` (Windows paths) are
// the folders for a name without a folder part.
std::optional<std::string> FindWindowsFile(std::string_view windowsName, const FileNameRule& rule,
                                           const std::vector<std::string>& bareFolders);

} // namespace platform
