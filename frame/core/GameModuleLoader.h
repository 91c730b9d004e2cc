#pragma once
// Loading the game module named on the command line and asking it for its view. Every failure
// shows what the player is told, starts the game's own program where the room mode asks for it,
// and asks the main window to close (WM_CLOSE) or the program to end (WM_QUIT) as the frame does.

#include "frame/base/GameModuleInterface.h"
#include "frame/core/FrameCommandLine.h"

#include <string>

namespace frame {

inline constexpr char kStartFromLobby[] = "请从大厅启动游戏!";
inline constexpr char kMissingGameFile[] = "缺少游戏文件,请重新下载安装!";
inline constexpr char kDamagedDownload1[] = "游戏可能已经被破坏,点确定下载安装1!";
inline constexpr char kDamaged2[] = "游戏可能已经被破坏,请重新下载安装2!";
inline constexpr char kDamaged3[] = "游戏可能已经被破坏,请重新下载安装3!";
inline constexpr char kStartFailed[] = "游戏启动失败,请重新下载安装!";

// The game module's library in the game's folder: "<program>\\<short>\\<short>.dll" as the
// module is named, in the form the platform's loader opens first (the shared object beside it), so
// that an update downloaded there is what the next start loads.
std::string GameModuleFile(const std::string& shortName);

class CGameModuleLoader {
public:
    explicit CGameModuleLoader(HWND mainWindow) : m_MainWindow(mainWindow) {}

    // Sets the start mode and the room window, then loads "<module>.dll" from the game's folder
    // under the program folder (a name that is not a plain file name counts as a missing file).
    // Null on failure.
    HMODULE LoadGameModule(const FrameCommandLine& line);
    // Calls the module's CreateGameView with the frame's interface; false on failure.
    bool CreateGameView(HMODULE module, IQuillet* core, IModuleGameView** outView, tagGameInfo* outInfo,
                        const FrameCommandLine& line);

private:
    // Starts the game's own program "<short name>.exe" with the channel name as its one argument.
    bool StartGameProgram(const FrameCommandLine& line);
    void OfferSetupPage(const FrameCommandLine& line);

    HWND m_MainWindow;
};

} // namespace frame
