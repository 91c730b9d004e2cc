#pragma once
// The headless presenter: a fixed screen (1366 by 768 at 96 DPI unless given), no output. Windows
// still paint into their surfaces, so snapshots show what a screen would.

#include "platform/user/Presenter.h"

namespace platform::display {

class HeadlessPresenter : public platform::user::IPresenter {
public:
    explicit HeadlessPresenter(platform::user::ScreenInfo screen = {}) : m_screen(screen) {}

    platform::user::ScreenInfo Screen() const override { return m_screen; }
    void WindowChanged(const platform::user::TopLevelState&) override {}
    void WindowGone(HWND) override {}
    void SurfaceChanged(HWND, const RECT&) override {}
    void Raise(HWND) override {}
    void SetCursor(const platform::user::CursorShape&) override {}
    void GrabHotKey(UINT, UINT) override {}
    void UngrabHotKey(UINT, UINT) override {}

private:
    platform::user::ScreenInfo m_screen;
};

} // namespace platform::display
