#pragma once
// Chooses and installs the presenter for the calling (user-interface) thread: the X11 presenter when
// DISPLAY is set and PLATFORM_DISPLAY is not "headless" and the display opens, the headless one
// otherwise. The screen's size and DPI go to the drawing layer.

namespace platform::display {

// True when the X11 presenter was installed.
bool InstallPresenter();
// Removes the presenter (and closes the display connection).
void RemovePresenter();

} // namespace platform::display
