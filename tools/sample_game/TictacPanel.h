#pragma once
// The right-hand panel the sample game brings itself in its variant "TictacOwn" (panel mode 2): a
// strip at the right of the game's window that lists the table's users by name, one row each; a
// right click on a row asks the frame for its user menu of that user.

#include "frame/base/RightViewInterface.h"
#include "platform/base/Types.h"

#include <vector>

struct TictacPanel : IRightView {
    TictacPanel();
    IQuillet* frame = nullptr;
    IRightViewSink* sink = nullptr;
    HWND window = nullptr; // the game's window, where the strip is drawn
    std::vector<WORD> users;
};

// The strip's width and the height of one row.
constexpr int kTictacPanelWidth = 160;
constexpr int kTictacPanelRow = 24;

// The strip inside the game window's client area; empty when the area is too narrow.
RECT TictacPanelRect(const RECT& client);
// The user of the row under a point of the strip, 0xFFFF for none.
WORD TictacPanelUserAt(const TictacPanel& panel, const RECT& strip, int x, int y);
void PaintTictacPanel(HDC dc, const TictacPanel& panel, const RECT& strip);
