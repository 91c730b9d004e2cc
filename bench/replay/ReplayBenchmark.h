#pragma once
// A benchmark step timed against the replay of what it drew, round after round (interleaved, so
// that both see the same machine), with the counters every painting benchmark reports: its time,
// the floor's, the number of operations, their ratio and the target ratio.

#include "bench/replay/CairoReplay.h"

#include <benchmark/benchmark.h>

#include <thread> // the clocks (<chrono> itself does not build with the GBK execution set)

namespace bench {

template <class Step> void AgainstReplay(benchmark::State& state, double targetRatio, Step&& step) {
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point start) {
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    };
    CairoReplay replay;
    replay.Record(step);
    double stepNs = 0;
    double floorNs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        step();
        stepNs += since(start);
        start = Clock::now();
        replay.Replay();
        floorNs += since(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms"] = stepNs / n / 1e6;
    state.counters["floor_ms"] = floorNs / n / 1e6;
    state.counters["operations"] = static_cast<double>(replay.Operations());
    state.counters["ratio_to_floor"] = floorNs > 0 ? stepNs / floorNs : 0;
    state.counters["target_ratio"] = targetRatio;
}

} // namespace bench
