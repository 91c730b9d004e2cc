// Game modules that fail the frame's start-up at each step: built once per behaviour with
// TEST_MODULE_KIND set to 1 (CreateGameView answers 0), 2 (no view) or 3 (no game window).
// A module without the export is built from NoEntry.cpp.

#include "frame/core/GameModuleInterface.h"

namespace {

BOOL NoWindow(IModuleGameView*, HWND* outWindow, HWND, void*) {
    *outWindow = nullptr;
    return FALSE;
}

IModuleGameViewVtbl MakeTable() {
    IModuleGameViewVtbl table{};
    table.CreateGameWindow = NoWindow;
    table.GetChairCount = [](IModuleGameView*) { return 2; };
    table.OnFrameEvent = [](IModuleGameView*, int, INT_PTR, INT_PTR) -> INT_PTR { return 0; };
    return table;
}

const IModuleGameViewVtbl kTable = MakeTable();
IModuleGameView g_View{&kTable};

} // namespace

extern "C" __attribute__((visibility("default"))) BOOL
CreateGameView(DWORD, IQuillet*, IModuleGameView** outView, tagGameInfo*) {
    *outView = TEST_MODULE_KIND == 2 ? nullptr : &g_View;
    return TEST_MODULE_KIND != 1;
}
