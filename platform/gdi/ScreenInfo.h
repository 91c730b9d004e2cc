#pragma once
// The screen as the presenter reports it: size in pixels and dots per inch. The headless presenter
// keeps the default, 1366 by 768 at 96 DPI.

namespace platform::gdi {

struct ScreenInfo {
    int width = 1366;
    int height = 768;
    int dpi = 96;

    static ScreenInfo Get();
    static void Set(const ScreenInfo& info);
};

} // namespace platform::gdi
