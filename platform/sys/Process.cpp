#include "platform/sys/Process.h"

#include "platform/base/Gbk.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/sys/ProcessFileLookup.h"
#include "platform/sys/ProcessObject.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>

extern char** environ;

namespace {

using platform::HandleTable;
using platform::ProcessObject;

// What was found to start: the executable and the arguments (GBK, the program first).
struct Launch {
    std::string executable;
    std::vector<std::string> arguments;
};

// The absolute path: the child changes to its working folder before it runs the program, so a path
// relative to this process's folder would name another file there. A bare name is looked for in the
// program folder only, never in the current folder, where anyone may have left a program.
std::optional<std::string> FindProgram(std::string_view windowsName) {
    auto found = platform::FindWindowsFile(windowsName, platform::kProgramFile, {platform::ProgramFolder()});
    if (!found) {
        return std::nullopt;
    }
    char absolute[PATH_MAX];
    if (::realpath(found->c_str(), absolute) == nullptr) {
        return std::nullopt;
    }
    return std::string(absolute);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The program and arguments of a command line without an application name. DWORD error set when
// nothing can be started.
std::optional<Launch> LaunchFromCommandLine(std::string_view line, DWORD& error) {
    std::vector<std::string> arguments = platform::SplitCommandLine(line);
    std::size_t begin = 0;
    while (begin < line.size() && IsBlank(line[begin])) {
        ++begin;
    }
    if (begin < line.size() && line[begin] != '"') {
        // An unquoted program with blanks in its path: try "a", then "a b", then "a b c", ...
        for (std::size_t end = begin; end <= line.size(); ++end) {
            if (end < line.size() && !IsBlank(line[end])) {
                continue;
            }
            std::string_view program = line.substr(begin, end - begin);
            if (auto found = FindProgram(program)) {
                std::vector<std::string> rest =
                    platform::SplitCommandLine(" " + std::string(line.substr(end)));
                rest.front() = std::string(program);
                return Launch{*found, std::move(rest)};
            }
        }
    } else if (!arguments.front().empty()) {
        if (auto found = FindProgram(arguments.front())) {
            return Launch{*found, std::move(arguments)};
        }
    }
    error = arguments.front().empty() ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND;
    return std::nullopt;
}

// Starts the executable; the child's id, or nothing with the last error set.
std::optional<pid_t> Spawn(const std::string& executable, const std::vector<std::string>& arguments,
                           const char* environmentBlock, const std::string& linuxFolder) {
    std::vector<std::string> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(platform::GbkToUtf8(argument));
    }
    std::vector<char*> argvPointers;
    for (std::string& argument : argv) {
        argvPointers.push_back(argument.data());
    }
    argvPointers.push_back(nullptr);

    std::vector<std::string> environment;
    std::vector<char*> environmentPointers;
    char** envp = environ;
    if (environmentBlock) {
        for (const char* entry = environmentBlock; *entry; entry += std::strlen(entry) + 1) {
            environment.push_back(platform::GbkToUtf8(entry));
        }
        for (std::string& entry : environment) {
            environmentPointers.push_back(entry.data());
        }
        environmentPointers.push_back(nullptr);
        envp = environmentPointers.data();
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!linuxFolder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, linuxFolder.c_str());
    }
    // Nothing but the standard streams goes to the child, as a start without inherited handles: a
    // socket left open in it would keep a server's connection alive after this process closed it.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The child starts with no signal blocked or ignored, whatever this process does with them
    // (sockets ignore SIGPIPE here).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, executable.c_str(), &actions, &attributes, argvPointers.data(), envp);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        SetLastError(rc == ENOENT ? ERROR_PATH_NOT_FOUND : platform::ErrorFromErrno(rc));
        return std::nullopt;
    }
    return pid;
}

std::shared_ptr<ProcessObject> FindProcess(HANDLE process) {
    auto object = HandleTable::Instance().FindAs<ProcessObject>(process);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return object;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() > prefix.size() && platform::GbkEqualsNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD, LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA,
                    LPPROCESS_INFORMATION processInformation) {
    std::string_view line = commandLine ? commandLine : "";
    std::optional<Launch> launch;
    if (applicationName && *applicationName) {
        auto found = FindProgram(applicationName);
        if (!found) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        // The program receives the command line as it stands, even when it names another program
        // first (or is empty: then the program gets no argument at all).
        std::vector<std::string> arguments;
        if (!line.empty()) {
            arguments = platform::SplitCommandLine(line);
        }
        launch = Launch{*found, std::move(arguments)};
    } else {
        DWORD error = ERROR_SUCCESS;
        launch = LaunchFromCommandLine(line, error);
        if (!launch) {
            SetLastError(error);
            return FALSE;
        }
    }
    std::string folder;
    if (currentDirectory && *currentDirectory) {
        folder = platform::ResolvePath(currentDirectory);
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
    }
    auto pid = Spawn(launch->executable, launch->arguments, static_cast<const char*>(environment), folder);
    if (!pid) {
        return FALSE;
    }
    auto process = ProcessObject::Adopt(*pid);
    if (processInformation) {
        processInformation->hProcess = HandleTable::Instance().Insert(process);
        processInformation->hThread = HandleTable::Instance().Insert(process);
        processInformation->dwProcessId = process->Id();
        processInformation->dwThreadId = process->Id();
    }
    return TRUE;
}

UINT WinExec(LPCSTR commandLine, UINT) {
    std::string line = commandLine ? commandLine : "";
    PROCESS_INFORMATION info{};
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? error : 0;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return 33;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    auto object = FindProcess(process);
    if (!object || exitCode == nullptr) {
        return FALSE;
    }
    *exitCode = object->ExitCode();
    return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    auto object = FindProcess(process);
    if (!object) {
        return FALSE;
    }
    if (!object->Terminate(exitCode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

DWORD GetProcessId(HANDLE process) {
    auto object = FindProcess(process);
    return object ? object->Id() : 0;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, INT) {
    auto result = [](int value) { return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(value)); };
    std::string_view verb = operation ? operation : "open";
    std::string_view address = file ? file : "";
    bool web = StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
    // The address goes to the launcher as one argument, so a blank or a control character in it
    // cannot split it; the launcher itself is told nothing else.
    bool clean = std::none_of(address.begin(), address.end(),
                              [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
    if (!platform::GbkEqualsNoCase(verb, "open") || !web || !clean) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return result(SE_ERR_NOASSOC);
    }
    const char* launcher = std::getenv("PLATFORM_BROWSER_LAUNCHER");
    std::string executable = launcher && *launcher ? launcher : "/usr/bin/xdg-open";
    auto pid = Spawn(executable, {executable, std::string(address)}, nullptr, "");
    if (!pid) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return result(static_cast<int>(ERROR_FILE_NOT_FOUND));
    }
    // Nobody waits for the launcher; its object reaps it.
    ProcessObject::Adopt(*pid);
    return result(42);
}
