#pragma once
// The tray icons the program's windows have added (NotifyIcon.h), for presenters and tests.

#include "platform/user/Presenter.h"

#include <vector>

namespace platform::user {

// The icons in the order they were added.
std::vector<TrayIcon> TrayIcons();
// A mouse event on an icon (WM_MOUSEMOVE, WM_LBUTTONDOWN ... WM_LBUTTONDBLCLK): posts the icon's
// callback message to its window. False when the icon is gone or has no callback message.
bool InjectTrayMouse(HWND hwnd, UINT id, UINT mouseMessage);
// A tray has appeared: the presenter is told every icon again, and the top-level windows get
// "TaskbarCreated", as after a restart of the shell.
void TrayRestarted();

// The icons of a window that goes (WindowLifecycle).
void DropTrayIcons(HWND hwnd);
// Tells a newly installed presenter about the icons that exist.
void PresentTrayIcons(IPresenter& presenter);

} // namespace platform::user
