/*
 * Loads the game's library, then asks its exported factory for the view, and in room mode falls
 * back to starting the game's own program. LoadGameModule has to run first, because it stores the
 * start mode and program folder in the shared start values that later steps read. Depending on the
 * failure, the main window is sent WM_CLOSE, a quit message is posted, or the caller is just told.
 */
#include "frame/core/GameModuleLoader.h"

#include "frame/core/FrameMessageBox.h"
#include "frame/core/FrameStart.h"
#include "platform/base/Format.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Handle.h"
#include "platform/sys/Library.h"
#include "platform/sys/Process.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"

#include <cstring>

namespace frame {

// Reads the shared program folder, so the result is right only after LoadGameModule has set it.
std::string GameModuleFile(const std::string& shortName) {
    return StartValues().programFolder + "\\" + shortName + "\\" + shortName + ".so";
}

HMODULE CGameModuleLoader::LoadGameModule(const FrameCommandLine& line) {
    if (line.moduleName.empty()) {
        ShowMessageBox(m_MainWindow, kStartFromLobby, kErrorCaption, BoxKind::Error);
        SendMessage(m_MainWindow, WM_CLOSE, 0, 0);
        return nullptr;
    }
    FrameStartValues& start = StartValues();
    // Stored before anything is loaded, since the failure paths here and in CreateGameView choose
    // by it.
    start.startMode = line.OldMode() ? StartMode::Old : StartMode::Room;
    start.programFolder = platform::ProgramFolder();
    std::string shortName = ModuleShortName(line.moduleName);
    HMODULE module = nullptr;
    // Only a plain file name is looked for, and only in the game's folder: the command line cannot
    // make the frame load a library from anywhere else.
    if (IsPlainModuleName(line.moduleName)) {
        // A name refused above leaves the module null and so takes the same path as a file that
        // failed to load.
        module = LoadLibrary(GameModuleFile(shortName).c_str());
    }
    if (module == nullptr) {
        // The old mode has no program to fall back on: it reports the missing file and closes the
        // window.
        if (start.startMode == StartMode::Old) {
            ShowMessageBox(m_MainWindow, kMissingGameFile, kErrorCaption, BoxKind::Error);
            SendMessage(m_MainWindow, WM_CLOSE, 0, 0);
            return nullptr;
        }
        // The order of the two tests matters: the question is asked only when the game's program
        // could not be started, and the setup page opens only on Yes. Whatever the outcome, this
        // program then quits, leaving the game to the one just started.
        if (!StartGameProgram(line) && ShowMessageBox(m_MainWindow, kDamagedDownload1, kErrorCaption,
                                                      BoxKind::ErrorYesNo) == BoxAnswer::Yes) {
            OfferSetupPage(line);
        }
        PostQuitMessage(0);
        return nullptr;
    }
    start.roomWindow = line.RoomWindow(); // 0 in the old mode, whose third word is not searched
    return module;
}

// Needs the module LoadGameModule returned. On success the view is in outView, and outInfo has
// been offered to the factory to fill.
bool CGameModuleLoader::CreateGameView(HMODULE module, IQuillet* core, IModuleGameView** outView,
                                       tagGameInfo* outInfo, const FrameCommandLine& line) {
    auto create = ProcAddressAs<CreateGameViewFn>(module, kCreateGameViewName);
    if (create != nullptr) {
        *outView = nullptr;
        // The view pointer is cleared before the call, so a factory that reports success without
        // storing a view also counts as failed. This path posts no quit message; the false result
        // leaves the next step to the caller.
        if (create(kCreateGameViewVersion, core, outView, outInfo) == 0 || *outView == nullptr) {
            ShowMessageBox(m_MainWindow, kStartFailed, kApplicationTitle, BoxKind::Error);
            return false;
        }
        return true;
    }
    // The library loaded but has no such export. Room mode tries the game's program and complains
    // only if that fails too; the old mode complains at once. Both then quit.
    if (StartValues().startMode == StartMode::Room) {
        if (!StartGameProgram(line)) {
            ShowMessageBox(m_MainWindow, kDamaged3, kErrorCaption, BoxKind::Error);
        }
    } else {
        ShowMessageBox(m_MainWindow, kDamaged2, kErrorCaption, BoxKind::Error);
    }
    PostQuitMessage(0);
    return false;
}

bool CGameModuleLoader::StartGameProgram(const FrameCommandLine& line) {
    if (!IsPlainModuleName(line.moduleName)) {
        return false;
    }
    // An argument vector, not a command text: the channel name stays one argument whatever it holds.
    std::string program = ModuleShortName(line.moduleName) + ".exe";
    // The program's name comes first because a started program expects itself as argument 0. An
    // empty channel name adds nothing, not even an empty argument.
    std::string commandLine = program;
    if (!line.channelName.empty()) {
        commandLine += " " + platform::QuoteCommandLineArgument(line.channelName);
    }
    STARTUPINFO startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // The command line is passed as a writable buffer, as CreateProcess asks for one.
    if (!CreateProcess(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        return false;
    }
    // Closing the handles does not end the new process; it only gives up this side's hold on it,
    // as nobody waits for it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void CGameModuleLoader::OfferSetupPage(const FrameCommandLine& line) {
    // The web-page opener of the core's services takes this address once it exists; until then
    // the address goes to the desktop's browser directly.
    if (!IsPlainModuleName(line.moduleName)) {
        return;
    }
    std::string address =
        StartValues().downloadSite +
        platform::FormatString("/mygames/download/setup-%s.exe", ModuleShortName(line.moduleName).c_str());
    ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

} // namespace frame
