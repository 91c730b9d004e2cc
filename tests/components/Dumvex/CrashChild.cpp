// The crashing program of the crash-report tests: sets up the lobby's crash report as the start-up
// does, keeps a secret on the heap and on the stack, and crashes as its second argument says
// ("segv", "abort", "trap"). Arguments: the data folder and the report folder (Windows paths), the
// kind of crash, the secret.

#include "lobby/core/crash/CrashReport.h"
#include "lobby/core/loaders/DumvexLoader.h"
#include "lobby/core/options/SettingsFiles.h"
#include "platform/sys/Folders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>

using lobby::g_CrashReport;

// Not inlined and not local, so that the dump's stack trace names it.
[[gnu::noinline]] void CrashOnPurpose(const std::string& kind, const char* secret) {
    volatile char onStack[64];
    std::strncpy(const_cast<char*>(onStack), secret, sizeof onStack - 1);
    if (kind == "segv") {
        // A page that may not be touched: a fault the sanitizers do not stand in front of.
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = onStack[0];
    } else if (kind == "abort") {
        std::abort();
    } else {
        __builtin_trap();
    }
}

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: crash_child DATA_FOLDER REPORT_FOLDER segv|abort|trap SECRET\n", stderr);
        return 2;
    }
    if (g_pDumvex == nullptr) {
        std::fputs("Dumvex.dll was not loaded\n", stderr);
        return 3;
    }
    g_SettingsFiles.SetFolders(platform::ProgramFolder().c_str(), argv[1]);
    g_CrashReport.SetFolder(argv[2]);
    g_CrashReport.SetUser("tester", 42);
    g_CrashReport.SetRoomNames("房间A", nullptr);
    g_pDumvex->Install(&g_CrashReport);
    auto* secret = new std::string(argv[4]);
    CrashOnPurpose(argv[3], secret->c_str());
    delete secret;
    return 0;
}
