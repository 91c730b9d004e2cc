// The crashing program of the frame's crash-report tests: takes the frame's settings, installs the
// frame's crash report as the frame's start-up does, gives it the table's names as the first user
// list does, and crashes in its game folder (the one argument, a Windows path). Without the names
// argument "unnamed" it crashes before the user list.

#include "frame/base/FrameStart.h"
#include "frame/crash/CrashReport.h"
#include "lobby/core/loaders/DumvexLoader.h"
#include "platform/sys/Folders.h"

#include <cstdio>
#include <cstring>
#include <sys/mman.h>

[[gnu::noinline]] void CrashInTheGame() {
    // A page that may not be touched: a fault the sanitizers do not stand in front of.
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: frame_crash_child GAME_FOLDER named|unnamed\n", stderr);
        return 2;
    }
    if (g_pDumvex == nullptr) {
        std::fputs("Dumvex.dll was not loaded\n", stderr);
        return 3;
    }
    frame::LoadServiceSettings();
    frame::StartValues().programFolder = platform::ProgramFolder();
    // As the frame's main window does before it installs the sink.
    frame::g_CrashReport.SetFolder(platform::UserDataFolder());
    g_pDumvex->Install(&frame::g_CrashReport);
    SetCurrentDirectory(argv[1]);
    if (std::strcmp(argv[2], "named") == 0) {
        frame::g_CrashReport.SetUserId(42);
        frame::g_CrashReport.SetGameId(7);
        frame::g_CrashReport.SetUserName("玩家");
        frame::g_CrashReport.SetGameName("Tictac");
    }
    CrashInTheGame();
    return 0;
}
