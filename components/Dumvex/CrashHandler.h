#pragma once
// The crash handler of the crash-dump component, one per process. Install puts the handler on
// the fatal signals, with an alternate stack for the installing thread (so that a stack overflow
// there is reported too). On a crash, on the crashing thread:
//  1. the registers and the return addresses of the crashing thread are taken; no memory of the
//     heap or the stack is copied, so no password or other secret can reach the dump;
//  2. the sink names the files (PrepareDumpFiles), the dump and the text report are written with
//     plain system calls, and the sink hears of it (OnDumpEvent);
//  3. SendReport runs in a child process made without fork handlers, which the crashed process
//     waits for at most kSendLimitSeconds, so a sink that blocks on a lock the crash left held
//     never keeps the crashed process alive;
//  4. the signal takes its default action.
// A second crash meanwhile, on another thread, waits for the first report; one inside the handler
// ends the process at once.

#include "components/Dumvex/DumpFileNames.h"
#include "components/Dumvex/DumvexSink.h"

#include <atomic>
#include <csignal>

class CCrashHandler {
public:
    static constexpr int kSendLimitSeconds = 60;
    static constexpr int kMaxFrames = 64;

    static CCrashHandler& Instance();
    ~CCrashHandler();

    void Install(IDumvexSink* sink);

private:
    CCrashHandler() = default;
    static void OnSignal(int signal, siginfo_t* info, void* context);
    void Report(int signal, const siginfo_t* info, const void* context);
    void WriteDump(const char* path, int signal, const siginfo_t* info, const void* context,
                   void* const* frames, int frameCount);
    void WriteReport(const char* path, int signal, const siginfo_t* info, int frameCount);
    void SendInChild(int signal, int frameCount);
    void Restore();

    std::atomic<IDumvexSink*> m_pSink{nullptr};
    std::atomic<int> m_reporter{0};
    CDumpFileNames m_files;
    void* m_pAltStack = nullptr;
    bool m_installed = false;
    struct sigaction m_previous[32] = {};
};
