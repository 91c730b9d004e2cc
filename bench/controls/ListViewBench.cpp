// A report list of 100 000 rows: filling it, sorting it, and laying out the rows in view, whose
// cost must not grow with the number of rows.
#include "platform/controls/ListViewModel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

int CompareData(LPARAM a, LPARAM b, LPARAM) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

platform::ListViewModel Fill(int rows) {
    platform::ListViewModel list;
    list.InsertColumn(0, "昵称", 120);
    list.InsertColumn(1, "积分", 60);
    list.InsertColumn(2, "级别", 60);
    for (int i = 0; i < rows; ++i) {
        const int at = list.InsertItem(list.ItemCount(), "玩家" + std::to_string(i));
        list.SetItemText(at, 1, std::to_string(i * 13 % 9973));
        list.SetItemText(at, 2, "初级");
        list.SetItemData(at, (static_cast<LPARAM>(i) * 7919) % rows);
    }
    return list;
}

void BM_Insert(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Fill(static_cast<int>(state.range(0))));
    }
}
BENCHMARK(BM_Insert)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
    platform::ListViewModel list = Fill(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        list.SortItems(&CompareData, 0);
    }
}
BENCHMARK(BM_Sort)->Arg(100000)->Unit(benchmark::kMillisecond);

// The visible rows of a 600-pixel list scrolled to the middle, at 1 000 and 100 000 rows.
void BM_LayOutVisible(benchmark::State& state) {
    platform::ListViewModel list = Fill(static_cast<int>(state.range(0)));
    list.EnsureVisible(list.ItemCount() / 2, 600);
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.LayOutVisibleRows(600));
    }
}
BENCHMARK(BM_LayOutVisible)->Arg(1000)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
