#pragma once
// The record a game module fills inside CreateGameView: what kind of game it is, its folder name,
// its title, its panel wishes and the window part that sizes the frame.

#include "platform/base/Types.h"

#pragma pack(push, 1)
struct tagGameWindowInfo {
    BYTE reserved;
    BYTE fixedSize; // the frame window takes the size below, centred in the work area
    WORD width;
    WORD height;
    BYTE startFolded; // the right-hand panel starts folded
    char skinFolder[16];
};
static_assert(sizeof(tagGameWindowInfo) == 23);

struct tagGameInfo {
    int gameKind;
    char moduleShortName[48];
    char windowTitle[48];
    int scoreMode;
    int panelMode;
    int panelWidth;
    int leastPanelWidth;
    int greatestPanelWidth;
    int collapsible;
    int reserved;
    BYTE moduleOwn[256];
    tagGameWindowInfo window;
    BYTE tail[105];

    // The state the frame hands to CreateGameView; the panel width is left for the module.
    void Reset();
};
static_assert(sizeof(tagGameInfo) == 512);
#pragma pack(pop)
