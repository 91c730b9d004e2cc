#pragma once
// The game's own settings dialog: the three switches the frame hands it (sound, the flashing
// caption, users coming and going), each a check box; 确定 keeps what is ticked, 取消 the old values.

#include "platform/base/Types.h"

struct TictacSwitches {
    int sound = 0;
    int flash = 0;
    int showUserInOut = 0;
};

// The dialog's caption and the ids of its check boxes, for whoever drives it.
inline constexpr char kTictacSettingsCaption[] = "游戏设置";
inline constexpr int kTictacSoundBox = 1001;
inline constexpr int kTictacFlashBox = 1002;
inline constexpr int kTictacUserInOutBox = 1003;

// Runs the dialog over `owner`; true (and `switches` changed) when the player chose 确定.
bool RunTictacSettings(HWND owner, TictacSwitches& switches);
