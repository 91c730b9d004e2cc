#pragma once
// The program's pointing-hand cursor (cursor resource 209) over a part of a window: what a
// window's WM_SETCURSOR does for its clickable area.

#include "platform/base/Types.h"

class CRect;
class CWnd;

// The program's hand (cursor resource 209); the system's hand where the program has none.
HCURSOR ProgramHandCursor();

// TRUE when the cursor was set: the message is for `window` itself (`pWnd`) and the cursor lies in
// `area` (client coordinates); otherwise the caller goes on with its default handling.
BOOL SetHandCursorOver(CWnd& window, CWnd* pWnd, const CRect& area);
