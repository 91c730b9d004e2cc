// The frame's window at 1920 x 1080 with the default skin: a repaint of the frame dialog with its
// panel, and one step of a splitter drag, each as a ratio to one copy of the client area (the
// least a buffered paint costs). A repaint must stay well under a frame of 16 ms.
#include "frame/base/FrameStart.h"
#include "frame/core/Quillet.h"
#include "frame/core/QuilletDlg.h"
#include "frame/base/SkinDefs.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Path.h"
#include "platform/user/User.h"
#include "tests/support/TestGameView.h"

#include <benchmark/benchmark.h>

#include <thread> // the clocks (<chrono> itself does not build with the GBK execution set)

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

struct FrameWindow {
    FrameWindow() {
        platform::display::InstallPresenter();
        frame::SetSkinFolder(platform::ToWindowsPath(std::string(ZB_BIN_DIR) + "/Skin/FrameDefault"));
        g_SkinDefs.Load();
        owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE | WS_MAXIMIZEBOX, 0, 0, kWidth, kHeight, nullptr,
                       nullptr);
        tagGameInfo info;
        info.Reset();
        platform::CopyGbk(info.moduleShortName, "BenchGame");
        core.Init(&view, &info, owner.GetSafeHwnd(), "BenchGame");
        dialog.SetGameInfo(&info);
        dialog.SetCore(&core);
        dialog.SetGameView(&view);
        dialog.Create(&owner);
        dialog.MoveWindow(0, 0, kWidth, kHeight, TRUE);
        dialog.ShowWindow(SW_SHOW);
    }
    ~FrameWindow() {
        dialog.DestroyWindow();
        owner.DestroyWindow();
    }
    // The dialog and every child drawn again now.
    void Repaint() {
        RedrawWindow(dialog.GetSafeHwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    }
    // One copy of the client area from a memory bitmap to the window.
    void CopyClientArea(HDC memory) {
        const HDC screen = GetDC(dialog.GetSafeHwnd());
        BitBlt(screen, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
        ReleaseDC(dialog.GetSafeHwnd(), screen);
    }

    CWnd owner;
    test::TestGameView view;
    CQuillet core;
    CQuilletDlg dialog;
};

struct MemoryBitmap {
    explicit MemoryBitmap(HWND window) {
        const HDC screen = GetDC(window);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        old = SelectObject(dc, bitmap);
        ReleaseDC(window, screen);
    }
    ~MemoryBitmap() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

void BM_FrameRepaint(benchmark::State& state) {
    FrameWindow window;
    MemoryBitmap copy(window.dialog.GetSafeHwnd());
    double repaintNs = 0;
    double copyNs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        window.Repaint();
        repaintNs += Since(start);
        start = Clock::now();
        window.CopyClientArea(copy.dc);
        copyNs += Since(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["repaint_ms"] = repaintNs / n / 1e6;
    state.counters["ratio_to_copy"] = copyNs > 0 ? repaintNs / copyNs : 0;
}
BENCHMARK(BM_FrameRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bar dragged one step: the ghost taken away at its old place and drawn at the new one.
void BM_SplitterDragStep(benchmark::State& state) {
    FrameWindow window;
    MemoryBitmap copy(window.dialog.GetSafeHwnd());
    const HWND bar = window.dialog.Splitter().GetSafeHwnd();
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 300));
    double stepNs = 0;
    double copyNs = 0;
    int x = 0;
    for (auto _ : state) {
        x = x == 0 ? -20 : 0;
        auto start = Clock::now();
        SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(5 + x), 300));
        stepNs += Since(start);
        start = Clock::now();
        window.CopyClientArea(copy.dc);
        copyNs += Since(start);
    }
    SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 300));
    state.counters["ratio_to_copy"] = copyNs > 0 ? stepNs / copyNs : 0;
}
BENCHMARK(BM_SplitterDragStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
