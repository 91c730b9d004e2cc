/*
 * Puts a game record into its starting state, leaving moduleOwn as it was.
 */
#include "frame/base/GameInfo.h"

#include <cstring>

void tagGameInfo::Reset() {
    gameKind = 0;
    moduleShortName[0] = '\0';
    windowTitle[0] = '\0';
    scoreMode = 1;
    panelMode = 0;
    leastPanelWidth = 0;
    greatestPanelWidth = 0;
    collapsible = 1;
    reserved = 0;
    // Clears 23 + 105 = 128 bytes at once, since tail directly follows window in the packed
    // record.
    std::memset(&window, 0, sizeof(window) + sizeof(tail));
}
