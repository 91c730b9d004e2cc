// The message loop against a direct call of the window procedure, measured in the same run: one
// message posted to a window of one's own thread, got and dispatched, as a program's own posts
// (WM_IPC_NOTIFY, deferred commands) travel. The aim is a small multiple of the call and no system
// call while the queue holds messages.

#include "platform/user/User.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread> // the clocks

namespace {

using Clock = std::chrono::steady_clock;

long g_handled = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        g_handled += static_cast<long>(wParam);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND CreateCountingWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "MessageLoopBench";
    RegisterClass(&wc);
    return CreateWindowEx(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// Both sides are timed in rounds of this many, and each keeps its fastest round: on a machine that
// other work shares, a round that lost the processor says nothing about either.
constexpr int kRound = 4096;

double NsSince(Clock::time_point start, int count) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / count;
}

// Calls through a pointer the compiler cannot see through, as DispatchMessage does.
double DirectCallNs(HWND hwnd, int rounds) {
    WNDPROC volatile proc = CountingProc;
    double best = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < kRound; ++i) {
            proc(hwnd, WM_APP, 1, 0);
        }
        const double ns = NsSince(start, kRound);
        best = round == 0 ? ns : std::min(best, ns);
    }
    return best;
}

void BM_PostGetDispatch(benchmark::State& state) {
    const HWND hwnd = CreateCountingWindow();
    if (hwnd == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    const double callNs = DirectCallNs(hwnd, 200);
    double loopNs = 0;
    int inRound = 0;
    auto roundStart = Clock::now();
    for (auto _ : state) {
        PostMessage(hwnd, WM_APP, 1, 0);
        MSG msg;
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
            state.SkipWithError("the message did not come");
            break;
        }
        DispatchMessage(&msg);
        if (++inRound == kRound) {
            const double ns = NsSince(roundStart, kRound);
            loopNs = loopNs == 0 ? ns : std::min(loopNs, ns);
            inRound = 0;
            roundStart = Clock::now();
        }
    }
    benchmark::DoNotOptimize(g_handled);
    DestroyWindow(hwnd);
    state.counters["loop_ns"] = loopNs;
    state.counters["call_ns"] = callNs;
    state.counters["ratio_to_call"] = callNs > 0 ? loopNs / callNs : 0;
}
BENCHMARK(BM_PostGetDispatch)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
