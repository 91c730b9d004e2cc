#pragma once
// Starting programs. A Windows command line is split into arguments by the original platform's
// rules (ProcessCommandLine.h) and the program is started with posix_spawn, never through a shell.
// "X.exe" is the executable X (found case-insensitively); a program named without a folder is
// looked for in the program folder and then the current folder, never on a search path. The
// arguments reach the program in UTF-8 (GBK inside), and the child gets a clean signal state.

#include "platform/sys/ProcessCommandLine.h"
#include "platform/sys/Thread.h"

#include <string_view>
#include <vector>

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using STARTUPINFO = STARTUPINFOA;
using LPSTARTUPINFOA = STARTUPINFOA*;
using LPSTARTUPINFO = STARTUPINFOA*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Creation flags: accepted; there is no console or error mode to set.
constexpr DWORD DEBUG_PROCESS = 0x00000001;
constexpr DWORD DETACHED_PROCESS = 0x00000008;
constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
constexpr DWORD CREATE_DEFAULT_ERROR_MODE = 0x04000000;
constexpr DWORD CREATE_NO_WINDOW = 0x08000000;
constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

// The program is `applicationName` when given, otherwise the first argument of the command line
// (unquoted and holding blanks: the shortest leading part that names a program, as the original
// platform tries them). `environment` is a block of "name=value" texts ended by an empty one, or
// null for this process's environment; `currentDirectory` a Windows folder or null. hThread is a
// second handle of the process (its main thread has the process's id). Standard handles are
// inherited; no other handle or descriptor is.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation);
#define CreateProcess CreateProcessA

// Starts the command line; above 31 on success, otherwise ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND or 0 (out of resources).
UINT WinExec(LPCSTR commandLine, UINT showCommand);

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetProcessId(HANDLE process);

// Opens a document. Only "open" (or no verb) of an http: or https: address is done: it starts the
// desktop's browser launcher (xdg-open; PLATFORM_BROWSER_LAUNCHER names another, for tests) with
// the address as its one argument. Any other scheme, a bare path or another verb is refused with
// SE_ERR_NOASSOC. Above 32 on success.
constexpr int SE_ERR_NOASSOC = 31;
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCommand);
#define ShellExecute ShellExecuteA

namespace platform {
// The ids of the running processes whose executable's file name is `fileName` (GBK), compared byte
// for byte; "X.exe" also matches the executable X. Ascending.
std::vector<DWORD> FindProcessesByName(std::string_view fileName);
} // namespace platform
