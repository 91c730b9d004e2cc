// The frame's window at 1920 x 1080 with the default skin: a repaint of the frame dialog with its
// panel, and one step of a splitter drag, each as a ratio to its floor: the same fills, copies,
// blends and lines of text replayed through plain cairo and pango (bench/replay). The target is
// twice the floor; a repaint must stay well under a frame of 16 ms.
#include "bench/replay/ReplayBenchmark.h"
#include "frame/base/FrameStart.h"
#include "frame/base/SkinDefs.h"
#include "frame/core/Quillet.h"
#include "frame/core/QuilletDlg.h"
#include "frame/panels/BuiltInPanel.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Path.h"
#include "platform/user/User.h"
#include "tests/support/RecordingGameView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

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
        dialog.SetPanel(&panel);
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

    CWnd owner;
    test::RecordingGameView view;
    CQuillet core;
    CBuiltInPanel panel;
    CQuilletDlg dialog;
};

constexpr double kTargetRatio = 2.0;

void BM_FrameRepaint(benchmark::State& state) {
    FrameWindow window;
    bench::AgainstReplay(state, kTargetRatio, [&] { window.Repaint(); });
}
BENCHMARK(BM_FrameRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bar dragged one step: the ghost taken away at its old place and drawn at the new one.
void BM_SplitterDragStep(benchmark::State& state) {
    FrameWindow window;
    const HWND bar = window.dialog.Splitter().GetSafeHwnd();
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 300));
    int x = 0;
    bench::AgainstReplay(state, kTargetRatio, [&] {
        x = x == 0 ? -20 : 0;
        SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(5 + x), 300));
    });
    SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 300));
}
BENCHMARK(BM_SplitterDragStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
