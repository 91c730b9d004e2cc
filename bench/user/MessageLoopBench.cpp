// The message loop against a direct call of the window procedure, measured in the same run: one
// message posted to a window of one's own thread, got and dispatched, as a program's own posts
// (WM_IPC_NOTIFY, deferred commands) travel. The aim is a small multiple of the call and no system
// call while the queue holds messages.

#include "platform/user/User.h"

#include <benchmark/benchmark.h>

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

// Calls through a pointer the compiler cannot see through, as DispatchMessage does.
double DirectCallNs(HWND hwnd, int calls) {
    WNDPROC volatile proc = CountingProc;
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) {
        proc(hwnd, WM_APP, 1, 0);
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls;
}

void BM_PostGetDispatch(benchmark::State& state) {
    const HWND hwnd = CreateCountingWindow();
    if (hwnd == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    const double callNs = DirectCallNs(hwnd, 200000);
    const auto start = Clock::now();
    for (auto _ : state) {
        PostMessage(hwnd, WM_APP, 1, 0);
        MSG msg;
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
            state.SkipWithError("the message did not come");
            break;
        }
        DispatchMessage(&msg);
    }
    const double loopNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                          static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(g_handled);
    DestroyWindow(hwnd);
    state.counters["loop_ns"] = loopNs;
    state.counters["call_ns"] = callNs;
    state.counters["ratio_to_call"] = callNs > 0 ? loopNs / callNs : 0;
}
BENCHMARK(BM_PostGetDispatch)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
