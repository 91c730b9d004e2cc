// The list and tree windows with 100 000 rows: filling them and painting them. A paint draws only
// the rows in view, so its cost must not grow with the number of rows.
#include "platform/controls/ListViewModel.h"
#include "platform/display/Display.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/TreeCtrl.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread> // the clocks

namespace {

struct Window {
    Window() {
        platform::display::InstallPresenter();
        owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 620, nullptr, nullptr);
    }
    ~Window() { owner.DestroyWindow(); }
    CWnd owner;
};

void FillList(CListCtrl& list, CWnd& owner, int rows) {
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 400, 600), &owner, 1);
    list.InsertColumn(0, "昵称", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "积分", LVCFMT_RIGHT, 60);
    list.InsertColumn(2, "级别", LVCFMT_LEFT, 60);
    list.SetRedraw(FALSE);
    for (int i = 0; i < rows; ++i) {
        const int at = list.InsertItem(i, ("玩家" + std::to_string(i)).c_str());
        list.SetItemText(at, 1, std::to_string(i * 13 % 9973).c_str());
        list.SetItemText(at, 2, "初级");
    }
    list.SetRedraw(TRUE);
}

void Paint(CWnd& control) {
    control.Invalidate();
    control.UpdateWindow();
}

void BM_ListInsertAndPaint(benchmark::State& state) {
    Window window;
    for (auto _ : state) {
        CListCtrl list;
        FillList(list, window.owner, static_cast<int>(state.range(0)));
        Paint(list);
        list.DestroyWindow();
    }
}
BENCHMARK(BM_ListInsertAndPaint)->Arg(100000)->Unit(benchmark::kMillisecond);

// Filling the list window under SetRedraw(FALSE) against filling its model alone with the same
// rows, in the same run: the window's share is its messages and notifications, not painting. The
// two take turns at going first, so that neither alone pays for growing the heap.
double FillModelNs(int rows) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    platform::ListViewModel model;
    model.InsertColumn(0, "昵称", 120);
    model.InsertColumn(1, "积分", 60);
    model.InsertColumn(2, "级别", 60);
    for (int i = 0; i < rows; ++i) {
        const int at = model.InsertItem(i, "玩家" + std::to_string(i));
        model.SetItemText(at, 1, std::to_string(i * 13 % 9973));
        model.SetItemText(at, 2, "初级");
    }
    benchmark::DoNotOptimize(model);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

double FillWindowNs(CWnd& owner, int rows) {
    using Clock = std::chrono::steady_clock;
    CListCtrl list;
    const auto start = Clock::now();
    FillList(list, owner, rows);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    list.DestroyWindow();
    return ns;
}

void BM_ListFillAgainstModel(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Window window;
    double windowNs = 0;
    double modelNs = 0;
    bool windowFirst = true;
    for (auto _ : state) {
        if (windowFirst) {
            windowNs += FillWindowNs(window.owner, rows);
            modelNs += FillModelNs(rows);
        } else {
            modelNs += FillModelNs(rows);
            windowNs += FillWindowNs(window.owner, rows);
        }
        windowFirst = !windowFirst;
    }
    const double perRows = static_cast<double>(state.iterations()) * rows;
    state.counters["window_us_per_row"] = windowNs / perRows / 1000;
    state.counters["model_us_per_row"] = modelNs / perRows / 1000;
    state.counters["ratio_to_model"] = modelNs > 0 ? windowNs / modelNs : 0;
}
BENCHMARK(BM_ListFillAgainstModel)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A paint of the list scrolled to the middle, at 1 000 and at 100 000 rows.
void BM_ListPaintVisibleRows(benchmark::State& state) {
    Window window;
    CListCtrl list;
    FillList(list, window.owner, static_cast<int>(state.range(0)));
    list.EnsureVisible(list.GetItemCount() / 2, FALSE);
    list.SetItemState(list.GetItemCount() / 2, LVIS_SELECTED, LVIS_SELECTED);
    for (auto _ : state) {
        Paint(list);
    }
}
BENCHMARK(BM_ListPaintVisibleRows)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void FillTree(CTreeCtrl& tree, CWnd& owner, int items) {
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                CRect(0, 0, 400, 600), &owner, 2);
    const HTREEITEM root = tree.InsertItem("全部游戏");
    HTREEITEM kind = nullptr;
    for (int i = 0; i < items; ++i) {
        if (i % 100 == 0) {
            kind = tree.InsertItem(("游戏" + std::to_string(i / 100)).c_str(), root);
        }
        tree.InsertItem(("房间" + std::to_string(i)).c_str(), kind);
    }
    tree.Expand(root, TVE_EXPAND);
}

void BM_TreeInsertAndPaint(benchmark::State& state) {
    Window window;
    for (auto _ : state) {
        CTreeCtrl tree;
        FillTree(tree, window.owner, static_cast<int>(state.range(0)));
        Paint(tree);
        tree.DestroyWindow();
    }
}
BENCHMARK(BM_TreeInsertAndPaint)->Arg(100000)->Unit(benchmark::kMillisecond);

// A paint of the tree with every branch open, scrolled to the last branch, at 1 000 and 100 000 items.
void BM_TreePaintVisibleRows(benchmark::State& state) {
    Window window;
    CTreeCtrl tree;
    FillTree(tree, window.owner, static_cast<int>(state.range(0)));
    HTREEITEM last = nullptr;
    for (HTREEITEM kind = tree.GetChildItem(tree.GetRootItem()); kind != nullptr;
         kind = tree.GetNextSiblingItem(kind)) {
        tree.Expand(kind, TVE_EXPAND);
        last = kind;
    }
    tree.SelectItem(tree.GetChildItem(last));
    Paint(tree);
    for (auto _ : state) {
        Paint(tree);
    }
}
BENCHMARK(BM_TreePaintVisibleRows)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
