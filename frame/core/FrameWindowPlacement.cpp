/*
 * Works out the main window's rectangle, size limits and show state from the game's window record,
 * without touching a window. The record is first adjusted for one game kind; a fixed size that
 * fits is then centred and trimmed, and otherwise the work area stands.
 */
#include "frame/core/FrameWindowPlacement.h"

#include "platform/base/WinString.h"

namespace frame {
namespace {

// Game kinds whose windows were drawn for particular frame sizes.
constexpr int kKindWideBoard = 68;
constexpr int kKindShortBottom = 82;
constexpr int kKindWideRight = 66;

// Works on a copy, so the caller's record keeps its own size; a record that already asks for a
// fixed size is not overridden.
tagGameWindowInfo EffectiveWindow(const tagGameWindowInfo& window, int gameKind, int maximizedWidth) {
    tagGameWindowInfo effective = window;
    if (gameKind == kKindWideBoard && window.fixedSize == 0 && maximizedWidth >= 1100) {
        effective.reserved = 0;
        effective.fixedSize = 1;
        effective.width = 1030;
        effective.height = 744;
    }
    return effective;
}

} // namespace

FrameWindowPlacement PlaceFrameWindow(const tagGameWindowInfo& window, int gameKind,
                                      const char* moduleShortName, int maximizedWidth, const RECT& workArea) {
    const tagGameWindowInfo effective = EffectiveWindow(window, gameKind, maximizedWidth);
    FrameWindowPlacement placement;
    placement.rect = workArea;
    placement.noMaximise = effective.fixedSize != 0;
    // A fixed size too wide for the screen keeps the maximised defaults, though noMaximise is
    // already set.
    if (effective.fixedSize != 0 && maximizedWidth - 20 > effective.width) {
        RECT& rect = placement.rect;
        // For a 1280 by 1000 work area at 0,0 and a 1030 by 744 game, left is 125, top 128, right
        // 1148 and bottom 870.
        rect.left = workArea.left + (workArea.right - workArea.left - effective.width) / 2;
        rect.top = workArea.top + (workArea.bottom - workArea.top - effective.height) / 2;
        rect.right = rect.left + effective.width - 7;
        rect.bottom = rect.top + effective.height - 2;
        if (gameKind == kKindShortBottom) {
            rect.bottom -= 7;
        }
        if (lstrcmpi(moduleShortName, "Blastgrid") == 0) {
            rect.bottom -= 10;
            rect.right -= 4;
        }
        if (gameKind == kKindWideRight) {
            rect.bottom -= 4;
            rect.right += 10;
        }
        placement.fixedSize = true;
        placement.showMaximized = false;
    }
    // Taken after all the cuts: 1023 by 742 in that example.
    placement.trackSize = {placement.rect.right - placement.rect.left,
                           placement.rect.bottom - placement.rect.top};
    return placement;
}

} // namespace frame
