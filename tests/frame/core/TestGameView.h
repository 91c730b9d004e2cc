/*
 * Supplies a game view whose function table mostly does nothing, so a test can run the core
 * without a real game module. Timers, countdowns and frame events are appended to the shared
 * g_View, and the chair count is read back from it.
 */
#pragma once
// A game view for the core's tests: it records what the core tells the game in g_View.

#include "frame/core/GameModuleInterface.h"

#include <utility>
#include <vector>

// The lists are what the core reported, in call order; chairCount is the one input, which a test
// may change before the core asks.
struct ViewLog {
    int chairCount = 4;
    std::vector<UINT> timers;
    std::vector<std::pair<int, int>> countdowns; // view chair, value
    std::vector<std::pair<int, INT_PTR>> events; // frame event, first argument
};
// Nothing here empties this log, so entries last from one test to the next unless the test resets
// it.
inline ViewLog g_View;

// Lambdas without captures can become plain function pointers, which is why they reach the log
// through a global.
inline const IModuleGameViewVtbl kTestViewTable = {
    .CreateGameWindow = [](IModuleGameView*, HWND*, HWND, void*) -> BOOL { return FALSE; },
    .OnGameScene = [](IModuleGameView*, const void*, int) {},
    .OnUserStatusChange = [](IModuleGameView*, int, int, int) {},
    .GetClientInfo = [](IModuleGameView*, void*) {},
    .OnGameStart = [](IModuleGameView*) {},
    .OnGameMessage = [](IModuleGameView*, int, int, const void*, int) {},
    .CanClose = [](IModuleGameView*, int, int) -> BOOL { return TRUE; },
    .OnTimer = [](IModuleGameView*, UINT id, int) { g_View.timers.push_back(id); },
    .SupportsStandalone = [](IModuleGameView*) -> BOOL { return FALSE; },
    .OnGameEnd = [](IModuleGameView*, const void*, int) {},
    .Slot10 = [](IModuleGameView*) {},
    .OnPanelCollapsed = [](IModuleGameView*, BOOL) {},
    .ShowSettings = [](IModuleGameView*, int*, int*, int*, int*) -> BOOL { return FALSE; },
    .OnFrameData = [](IModuleGameView*, int, const void*, int) {},
    .OnUserSit = [](IModuleGameView*, int, WORD, BOOL) {},
    .OnUserLeave = [](IModuleGameView*, int, WORD, BOOL) {},
    .Slot16 = [](IModuleGameView*) {},
    .GetChairCount = [](IModuleGameView*) { return g_View.chairCount; },
    .Slot18 = [](IModuleGameView*) {},
    .Slot19 = [](IModuleGameView*) {},
    .AttachSeatAvatar = [](IModuleGameView*, int, void*, void*) -> HWND { return nullptr; },
    .OnCountdown = [](IModuleGameView*, int chair, int value,
                      int) { g_View.countdowns.emplace_back(chair, value); },
    .OnFrameEvent = [](IModuleGameView*, int code, INT_PTR a, INT_PTR) -> INT_PTR {
        g_View.events.emplace_back(code, a);
        return 0;
    },
};
inline IModuleGameView g_TestGameView{&kTestViewTable};
