#pragma once
// The end of each gallery window's run: headless, the waiting messages are handled, the window is
// written to the snapshot file and destroyed; otherwise the window is the application's main window
// and the application's message loop runs until it is closed.

#include "platform/mfc/Wnd.h"

// 0 on success; 1 when the snapshot could not be written.
int FinishGalleryWindow(CWnd& window, const char* snapshot);
