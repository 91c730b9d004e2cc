#pragma once
// The folders the system's code asks for, in Windows form (GBK, '\\' separators, no trailing
// backslash unless a Win32 call gives one): the program folder, the current folder, the
// application-data folder and the temporary folder.

#include "platform/base/Types.h"

#include <string>
#include <string_view>

namespace platform {

// The folder of the running executable, e.g. "\\opt\\zebulo\\bin".
std::string ProgramFolder();
// The executable's full path in the program folder, e.g. "\\opt\\zebulo\\bin\\zebulo" (what the
// module file name of the program is).
std::string ProgramFilePath();
// Makes ProgramFolder() answer `linuxFolder` (a Linux path) in this process; an empty one restores
// the folder of the executable. For tests, which point the program folder at a temporary folder.
void SetProgramFolderForTest(const std::string& linuxFolder);

// The application-data folder: $XDG_CONFIG_HOME when it is an absolute path, otherwise ~/.config.
std::string AppDataFolder();
// The user data folder "Vantorio" in the application-data folder; created when missing.
std::string UserDataFolder();

// Creates `windowsPath` and every missing folder above it. TRUE when the folder exists afterwards;
// otherwise FALSE with the last error set.
BOOL CreateFolderTree(std::string_view windowsPath);

} // namespace platform

// The Win32 calls for these folders. Buffer rules as on Windows: on success the length without the
// terminator; when the buffer is too small, the size it needs with the terminator; 0 on failure.
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA

// The temporary folder ($TMPDIR, default /tmp), with its trailing backslash.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
#define GetTempPath GetTempPathA

// Creates one folder; fails with ERROR_ALREADY_EXISTS when it exists and ERROR_PATH_NOT_FOUND when
// the folder above it is missing. The security attributes are ignored: folders are the user's.
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES attributes);
BOOL RemoveDirectoryA(LPCSTR path);
#define CreateDirectory CreateDirectoryA
#define RemoveDirectory RemoveDirectoryA

// The shell's special folders: CSIDL_APPDATA is the application-data folder.
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
// Writes the folder into `path` (MAX_PATH bytes), creating it when `create` is set.
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create);
#define SHGetSpecialFolderPath SHGetSpecialFolderPathA

// The environment. APPDATA, which Linux does not set, answers the application-data folder, so that
// "%s\\Vantorio\\" built from it names the user data folder.
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
#define GetEnvironmentVariable GetEnvironmentVariableA
