#pragma once
// What the lobby's small web windows share: their dialog template (a skinned pop-up with caption
// and system menu, 187 x 116 dialog units in the 10-point "System" font, the page placed by code)
// and the window they belong to.

#include "platform/base/Types.h"

class CWnd;

// Registers the template once per id; later calls for the same id do nothing.
void RegisterWebPopupTemplate(UINT id, LPCSTR caption);
// The main window of the current thread, or null.
CWnd* ThreadMainWindow();
