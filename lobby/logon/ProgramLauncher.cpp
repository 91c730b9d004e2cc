/*
 * Checks a program name, finds its file under the program folder and starts it as a child process.
 * FindServerProgram lets a bare name through, tries two places and yields a full path or an empty
 * string; LaunchProgram answers an empty path with -1, so the search result can be handed on as it
 * is. BuildCommandLine puts the quoted path first and quotes the arguments one by one.
 */
#include "lobby/logon/ProgramLauncher.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Handle.h"
#include "platform/sys/Process.h"
#include "platform/sys/ProcessCommandLine.h"
#include "platform/sys/Synch.h"

#include <cctype>

bool IsBareProgramName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // Bytes are read as unsigned, so those from 0x80 up, as in multi-byte names, pass instead of
    // counting as negative values below 0x20.
    for (unsigned char c : name) {
        if (c < 0x20 || c == '\\' || c == '/' || c == ':' || c == '"') {
            return false;
        }
    }
    return true;
}

namespace {

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A program file: the name as it stands, or "X" for "X.exe" as the platform starts it.
bool ProgramExists(const std::string& path) {
    if (IsFile(path)) {
        return true;
    }
    constexpr std::string_view kExe = ".exe";
    // A path this short has no stem before the suffix, and a shorter one would wrap the
    // subtraction below.
    if (path.size() <= kExe.size()) {
        return false;
    }
    const std::string_view tail = std::string_view(path).substr(path.size() - kExe.size());
    for (size_t i = 0; i < kExe.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != kExe[i]) {
            return false;
        }
    }
    return IsFile(path.substr(0, path.size() - kExe.size()));
}

} // namespace

std::string FindServerProgram(std::string_view name) {
    if (!IsBareProgramName(name)) {
        return {};
    }
    const std::string folder = g_GlobalSettings.m_szProgramFolder; // ends in a backslash
    std::string stem(name);
    // "Chess.v2.exe" gives the folder "Chess.v2"; a dot in first place does not count, so ".exe"
    // stays whole and the stem is never empty.
    if (const size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) {
        stem.resize(dot);
    }
    for (const std::string& path : {folder + std::string(name), folder + stem + "\\" + std::string(name)}) {
        if (ProgramExists(path)) {
            return path;
        }
    }
    return {};
}

std::string BuildCommandLine(const std::string& path, const std::vector<std::string>& arguments) {
    std::string line = "\"" + path + "\"";
    for (const std::string& argument : arguments) {
        line += ' ';
        line += platform::QuoteCommandLineArgument(argument);
    }
    return line;
}

int LaunchProgram(const std::string& path, const std::vector<std::string>& arguments, bool wait,
                  const std::string& folder) {
    if (path.empty()) {
        return -1;
    }
    std::string line = BuildCommandLine(path, arguments);
    STARTUPINFO startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // The path is also given as the application name, so Windows neither searches for the program
    // nor splits the path at a space.
    if (!CreateProcess(path.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        return -1;
    }
    CloseHandle(process.hThread);
    int result = 0;
    if (wait) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        result = static_cast<int>(code);
    }
    CloseHandle(process.hProcess);
    return result;
}
