/*
 * Finds the program, application-data, temporary and current folders and serves the Win32
 * directory and environment calls. Folders are worked out as Linux paths, from the environment or
 * the system, and converted to Windows form on the way out; paths from callers go through
 * ResolvePath on the way in. CopyOut hands most strings to Win32 buffers, and Fail sets the last
 * error for the calls returning BOOL.
 */
#include "platform/sys/Folders.h"

#include "platform/base/Gbk.h"
#include "platform/base/LastError.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Guards g_programFolderOverride, which is copied out under the lock and used after it.
std::mutex g_programFolderLock;
std::string g_programFolderOverride; // a Linux path; empty: the executable's folder

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length. A failure
    // gives an empty path.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) {
        return {};
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string WithoutTrailingSeparators(std::string path) {
    // Stops at one character, so the root "/" survives.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
        path.pop_back();
    }
    return path;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // A relative or missing HOME is passed over for the user database's entry, and without that
    // the root is used.
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    const passwd* entry = ::getpwuid(::getuid());
    return (entry != nullptr && entry->pw_dir != nullptr) ? entry->pw_dir : "/";
}

// The Linux form of the application-data folder.
std::string AppDataLinux() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative value is ignored, as the XDG convention asks. With HOME "/home/u" and no usable
    // value the result is "/home/u/.config".
    if (config != nullptr && config[0] == '/') {
        return WithoutTrailingSeparators(config);
    }
    return WithoutTrailingSeparators(HomeFolder()) + "/.config";
}

// Copies `text` with its terminator into a Win32 caller's buffer by the usual rules.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD bufferLength) {
    // Too small a buffer is left untouched and the size needed, terminator included, is returned;
    // success returns the length without it. For "C:\\a" stored as 4 characters, a buffer of 4
    // returns 5 and a buffer of 5 returns 4.
    if (buffer == nullptr || bufferLength <= text.size()) {
        return static_cast<DWORD>(text.size() + 1);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace

std::string ProgramFolder() {
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(g_programFolderLock);
        folder = g_programFolderOverride;
    }
    if (folder.empty()) {
        folder = ExecutablePath();
        std::size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    }
    return ToWindowsPath(WithoutTrailingSeparators(folder));
}

// The name comes from the running executable even when the folder is overridden, so the two may
// not name a real file together in a test.
std::string ProgramFilePath() {
    std::string path = ExecutablePath();
    std::size_t slash = path.rfind('/');
    return ProgramFolder() + "\\" + ToWindowsPath(path.substr(slash == std::string::npos ? 0 : slash + 1));
}

void SetProgramFolderForTest(const std::string& linuxFolder) {
    std::lock_guard<std::mutex> lock(g_programFolderLock);
    g_programFolderOverride = linuxFolder;
}

std::string AppDataFolder() {
    return ToWindowsPath(AppDataLinux());
}

std::string UserDataFolder() {
    // The last part must match kUserDataName in CreationModes.cpp, or the folder and its files
    // would get the ordinary, wider modes.
    std::string folder = AppDataFolder() + "\\Vantorio";
    CreateFolderTree(folder);
    return folder;
}

BOOL CreateFolderTree(std::string_view windowsPath) {
    return CreateFolders(ResolvePath(windowsPath));
}

} // namespace platform

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof(cwd)) == nullptr) {
        SetLastError(platform::ErrorFromErrno(errno));
        return 0;
    }
    return platform::CopyOut(platform::ToWindowsPath(cwd), buffer, bufferLength);
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    if (path == nullptr || *path == '\0') {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    // Changes the folder of the whole process, so relative paths in every thread are affected.
    if (::chdir(platform::ResolvePath(path).c_str()) != 0) {
        return platform::Fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : platform::ErrorFromErrno(errno));
    }
    return TRUE;
}

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    // Stripping first and then adding one separator gives "/tmp" and "/tmp/" the same result,
    // ready for a file name to be appended.
    return platform::CopyOut(platform::ToWindowsPath(platform::WithoutTrailingSeparators(folder)) + "\\",
                             buffer, bufferLength);
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
    if (path == nullptr || *path == '\0') {
        return platform::Fail(ERROR_PATH_NOT_FOUND);
    }
    std::string target = platform::ResolvePath(path);
    // Makes one level only, unlike CreateFolderTree: a missing parent gives ERROR_PATH_NOT_FOUND.
    if (::mkdir(target.c_str(), 0777) != 0) {
        return platform::Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : platform::ErrorFromErrno(errno));
    }
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR path) {
    if (path == nullptr || *path == '\0') {
        return platform::Fail(ERROR_PATH_NOT_FOUND);
    }
    // rmdir takes only an empty folder, so contents are never deleted along with it.
    if (::rmdir(platform::ResolvePath(path).c_str()) != 0) {
        return platform::Fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : platform::ErrorFromErrno(errno));
    }
    return TRUE;
}

BOOL SHGetSpecialFolderPathA(HWND, LPSTR path, int csidl, BOOL create) {
    if (path == nullptr) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    // Emptied first, so the caller finds an empty string after any failure below.
    path[0] = '\0';
    // The create flag is masked off for the comparison; either it or the `create` argument asks
    // for the folder to be made.
    if ((csidl & ~CSIDL_FLAG_CREATE) != CSIDL_APPDATA) {
        return platform::Fail(ERROR_FILE_NOT_FOUND);
    }
    std::string folder = platform::AppDataFolder();
    if ((create || (csidl & CSIDL_FLAG_CREATE)) && !platform::CreateFolderTree(folder)) {
        return FALSE;
    }
    // The call has no length argument, so the caller's buffer must hold MAX_PATH characters,
    // terminator included; a path of exactly MAX_PATH is refused.
    if (folder.size() >= static_cast<std::size_t>(MAX_PATH)) {
        return platform::Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(path, folder.c_str(), folder.size() + 1);
    return TRUE;
}

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
    if (name == nullptr) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const char* value = std::getenv(name);
    std::string text;
    if (value != nullptr) {
        // The environment is UTF-8 on Linux; the system's code reads GBK.
        text = platform::Utf8ToGbk(value);
    } else if (platform::GbkEqualsNoCase(name, "APPDATA")) {
        // Reached only when the environment has no such variable, so a value really set wins over
        // the computed folder.
        text = platform::AppDataFolder();
    } else {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    return platform::CopyOut(text, buffer, size);
}
