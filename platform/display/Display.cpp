/*
 * Picks the screen backend at start and keeps it alive until it is replaced or removed. Installing
 * opens the X11 display if it may, hooks its two descriptors into the thread's wait loop, passes
 * the screen size on to the drawing layer and registers the presenter; failing that, it uses a
 * headless one.
 */
#include "platform/display/Display.h"

#include "platform/display/HeadlessPresenter.h"
#include "platform/display/X11Presenter.h"
#include "platform/gdi/ScreenInfo.h"
#include "platform/user/WatchFd.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::display {

namespace {

struct Installed {
    std::unique_ptr<platform::user::IPresenter> presenter;
    // Zero stands for no watch, as after a headless start.
    int watch = 0;
    int wakeWatch = 0;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

void TellDrawing(const platform::user::ScreenInfo& screen) {
    platform::gdi::ScreenInfo info;
    info.width = screen.width;
    info.height = screen.height;
    info.dpi = screen.dpi;
    platform::gdi::ScreenInfo::Set(info);
}

} // namespace

bool InstallPresenter() {
    // Makes a repeated installation a replacement.
    RemovePresenter();
    Installed& installed = Current();
    const char* display = std::getenv("DISPLAY");
    const char* forced = std::getenv("PLATFORM_DISPLAY");
    bool headless = forced != nullptr && std::strcmp(forced, "headless") == 0;
    if (display != nullptr && *display != '\0' && !headless) {
        if (auto x11 = X11Presenter::Open(display)) {
            // The callbacks keep this plain pointer. Moving the unique_ptr below leaves the object
            // in place, so it stays valid until the presenter is reset.
            X11Presenter* raw = x11.get();
            installed.watch = platform::user::WatchFd(raw->Fd(), POLLIN, [raw](short) { raw->Pump(); });
            installed.wakeWatch =
                platform::user::WatchFd(raw->WakeFd(), POLLIN, [raw](short) { raw->Pump(); });
            TellDrawing(raw->Screen());
            installed.presenter = std::move(x11);
            platform::user::SetPresenter(installed.presenter.get());
            // Handles what is already queued, since events read earlier would not make the
            // descriptor readable again.
            raw->Pump();
            return true;
        }
    }
    installed.presenter = std::make_unique<HeadlessPresenter>();
    TellDrawing(installed.presenter->Screen());
    platform::user::SetPresenter(installed.presenter.get());
    return false;
}

void RemovePresenter() {
    Installed& installed = Current();
    if (!installed.presenter) {
        return;
    }
    // Unregister and unwatch first, so that nothing can reach the presenter once it is destroyed.
    platform::user::SetPresenter(nullptr);
    for (int* watch : {&installed.watch, &installed.wakeWatch}) {
        if (*watch != 0) {
            platform::user::UnwatchFd(*watch);
            *watch = 0;
        }
    }
    installed.presenter.reset();
}

} // namespace platform::display
