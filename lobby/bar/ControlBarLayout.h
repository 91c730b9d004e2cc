#pragma once
// The control bar's row of seven buttons (five web buttons, switch user, quit) spread over the
// width right of the user area: with w the buttons' width and c = (cx - 270 - 7w) / 8, button i
// (0..6) starts at c (i + 1) + i w + 250.

int ControlBarButtonX(int clientWidth, int buttonWidth, int index);

// On a room's page the quit button stands at its own place right of the mission figure, its right
// edge at `quitRight`: the row keeps the places above where they leave it clear; on a bar too
// narrow for both the row spreads alike over the width right of the quit button instead, so that no
// button lies over another.
int ControlBarRoomButtonX(int clientWidth, int buttonWidth, int index, int quitRight);

// The filled width of the growth bar: the picture's width times (base - upgrade) / base, in 64
// bits and kept within the picture; 0 when the base is 0 or not above the upgrade value.
int GrowthBarFill(int pictureWidth, int baseGrow, int upgradeGrow);
