#pragma once
// The colour dialog of the chat input: the 48 basic colours in a grid, the one chosen framed and
// shown larger beside OK and Cancel.

#include "platform/base/Types.h"

namespace frame {

// Runs the dialog over the owner, starting at `colour`; TRUE with the colour chosen on OK.
BOOL ChooseColour(HWND owner, COLORREF* colour);

} // namespace frame
