#pragma once
// The control bar's row of seven buttons (five web buttons, switch user, quit) spread over the
// width right of the user area: with w the buttons' width and c = (cx - 270 - 7w) / 8, button i
// (0..6) starts at c (i + 1) + i w + 250.

int ControlBarButtonX(int clientWidth, int buttonWidth, int index);

// The room page's quit button stands at its own place right of the mission figure; on a bar too
// narrow for both it moves left to keep clear of the row (`rowLeft`), never into the user area.
int RoomQuitButtonX(int ownLeft, int buttonWidth, int rowLeft);

// The filled width of the growth bar: the picture's width times (base - upgrade) / base, in 64
// bits and kept within the picture; 0 when the base is 0 or not above the upgrade value.
int GrowthBarFill(int pictureWidth, int baseGrow, int upgradeGrow);
