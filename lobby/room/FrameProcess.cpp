/*
 * Starts, watches and ends one child process, whose handle the object owns. Start first stops an
 * earlier process, then checks its arguments and keeps the new handle and id; IsRunning polls that
 * handle. Stop ends the process and then calls Release, which only closes the handle. The
 * destructor uses Release, so a frame still running outlives the object unless Stop was called.
 */
#include "lobby/room/FrameProcess.h"

#include "platform/base/Format.h"
#include "platform/sys/Handle.h"
#include "platform/sys/Process.h"
#include "platform/sys/Synch.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr std::size_t kModuleNameMax = 15;

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

} // namespace

CFrameProcess::~CFrameProcess() {
    Release();
}

bool CFrameProcess::IsPlainModuleName(std::string_view name) {
    // The ".." search is needed besides the character test: "a..b" consists of permitted
    // characters and would pass without it.
    return !name.empty() && name.size() <= kModuleNameMax && std::ranges::all_of(name, IsNameCharacter) &&
           name.find("..") == std::string_view::npos;
}

bool CFrameProcess::Start(LPCSTR programFolder, LPCSTR moduleName, LPCSTR channelName, HWND roomWindow) {
    // Runs before the arguments are checked, so the earlier frame is gone even when this call
    // returns false.
    Stop();
    if (moduleName == nullptr || !IsPlainModuleName(moduleName) || programFolder == nullptr ||
        channelName == nullptr) {
        return false;
    }
    // The program is named on its own, so that a folder with blanks cannot turn into arguments; the
    // command line repeats it quoted as the program's first word.
    const std::string program = std::string(programFolder) + "Frame.exe";
    // Not const, because CreateProcess takes a writable buffer for the command line.
    std::string commandLine =
        platform::FormatString("\"%s\" %s %s /GameRoom:%ld", program.c_str(), moduleName, channelName,
                               static_cast<long>(reinterpret_cast<std::intptr_t>(roomWindow)));
    STARTUPINFO startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcess(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                       CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    // The thread handle is not used here and would leak; closing it does not affect the running
    // thread.
    CloseHandle(process.hThread);
    m_hProcess = process.hProcess;
    m_dwProcessId = process.dwProcessId;
    return true;
}

bool CFrameProcess::IsRunning() const {
    // A wait of zero milliseconds returns at once: a timeout means the process handle is not yet
    // signalled, so the process still runs.
    return m_hProcess != nullptr && WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT;
}

void CFrameProcess::Stop() {
    if (IsRunning()) {
        TerminateProcess(m_hProcess, 1);
        // TerminateProcess returns before the process is gone, so this waits for its end, but for
        // two seconds at most.
        WaitForSingleObject(m_hProcess, 2000);
    }
    Release();
}

void CFrameProcess::Release() {
    if (m_hProcess != nullptr) {
        CloseHandle(m_hProcess);
        // Cleared so that a second Release, as from Stop and then the destructor, does not close
        // the handle twice.
        m_hProcess = nullptr;
    }
    m_dwProcessId = 0;
}
