#pragma once
// Where the frame's main window goes once the game has said how large it wants to be: a game of
// fixed size gets its size centred in the work area (cut a little for the few games whose own
// windows were drawn to those cuts), every other game the whole work area, maximised.

#include "frame/base/GameInfo.h"
#include "platform/base/Types.h"

namespace frame {

struct FrameWindowPlacement {
    RECT rect{};             // the window's rectangle, moved to only when `fixedSize`
    bool fixedSize = false;  // the game asked for a fixed size that fits the screen
    bool noMaximise = false; // the game's record, or its kind's forced one, asks for a fixed size
    bool showMaximized = true;
    SIZE trackSize{}; // the smallest (and, when fixed, the largest) size the window takes
};

// `window` is the game's window record, `maximizedWidth` SM_CXMAXIMIZED.
FrameWindowPlacement PlaceFrameWindow(const tagGameWindowInfo& window, int gameKind,
                                      const char* moduleShortName, int maximizedWidth, const RECT& workArea);

} // namespace frame
