/*
 * Holds the installed presenter in an atomic pointer and hands it snapshots of top-level windows.
 * Installing one replays the windows that already exist, then the tray icons. After that,
 * PresentTopLevel has DescribeTopLevel build a fresh state under the window table's lock and
 * passes it on once that lock is released. With no presenter, updates are dropped and Screen
 * returns the defaults of ScreenInfo. The pointer is not owned here, so an installed presenter
 * must stay alive until another, or null, replaces it.
 */
#include "platform/user/Presenter.h"

#include "platform/user/Styles.h"
#include "platform/user/TrayIcons.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowShape.h"
#include "platform/user/WindowSurfaceStore.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform::user {
namespace {

std::atomic<IPresenter*> presenter{nullptr};

} // namespace

void SetPresenter(IPresenter* next) {
    presenter.store(next);
    if (next == nullptr) {
        return;
    }
    // The handles are copied so that the presenter is called without this lock. A window destroyed
    // in between makes DescribeTopLevel return nothing and is skipped.
    std::vector<HWND> tops;
    {
        std::lock_guard lock(WindowTable::Instance().Mutex());
        tops = WindowTable::Instance().TopLevels();
    }
    for (HWND h : tops) {
        PresentTopLevel(h);
    }
    PresentTrayIcons(*next);
}

IPresenter* CurrentPresenter() {
    return presenter.load();
}

bool IsScreenUnseen() {
    const char* forced = std::getenv("PLATFORM_DISPLAY");
    if (forced != nullptr && std::strcmp(forced, "headless") == 0) {
        return true;
    }
    const char* display = std::getenv("DISPLAY");
    return display == nullptr || display[0] == '\0';
}

ScreenInfo Screen() {
    IPresenter* p = presenter.load();
    return p ? p->Screen() : ScreenInfo{};
}

int ScreenDpi() {
    return Screen().dpi;
}

std::optional<TopLevelState> DescribeTopLevel(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    std::lock_guard lock(table.Mutex());
    const auto window = table.Find(hwnd);
    if (!window || window->parent != nullptr) {
        return std::nullopt;
    }
    TopLevelState state;
    state.hwnd = hwnd;
    state.owner = window->owner;
    state.rect = window->rect;
    state.visible = (window->style & WS_VISIBLE) != 0;
    state.iconic = (window->style & WS_MINIMIZE) != 0;
    state.zoomed = (window->style & WS_MAXIMIZE) != 0;
    state.topmost = (window->exStyle & WS_EX_TOPMOST) != 0;
    state.toolWindow = (window->exStyle & WS_EX_TOOLWINDOW) != 0;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a window
    // with only a border still counts as a popup.
    state.popup = (window->style & WS_CAPTION) != WS_CAPTION;
    state.title = window->text;
    state.minTrack = window->minTrack;
    state.layered = (window->exStyle & WS_EX_LAYERED) != 0;
    if (state.layered && (window->layeredFlags & LWA_ALPHA) != 0) {
        state.alpha = window->alpha;
    }
    if (state.layered && (window->layeredFlags & LWA_COLORKEY) != 0) {
        state.colorKey = window->colorKey;
    }
    state.windowRegion = window->windowRegion;
    const auto& tops = table.TopLevels();
    // The index in the front-to-back list. A handle not in the list gets the list's size, which
    // places it behind all the listed windows.
    state.zOrder = static_cast<int>(std::find(tops.begin(), tops.end(), hwnd) - tops.begin());
    state.surface = WindowSurfaceStore::Instance().Existing(hwnd);
    return state;
}

void PresentTopLevel(HWND hwnd) {
    IPresenter* p = presenter.load();
    if (p == nullptr) {
        return;
    }
    if (const auto state = DescribeTopLevel(hwnd)) {
        p->WindowChanged(*state);
    }
}

} // namespace platform::user
