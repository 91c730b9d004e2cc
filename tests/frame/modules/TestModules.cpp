// Game modules that fail the frame's start-up at each step: built once per behaviour with
// TEST_MODULE_KIND set to 1 (CreateGameView answers 0), 2 (no view) or 3 (no game window, which
// the test game view never creates). A module without the export is built from NoEntry.cpp.

#include "tests/support/RecordingGameView.h"

namespace {

test::RecordingGameView g_View;

} // namespace

extern "C" __attribute__((visibility("default"))) BOOL
CreateGameView(DWORD, IQuillet*, IModuleGameView** outView, tagGameInfo*) {
    *outView = TEST_MODULE_KIND == 2 ? nullptr : &g_View;
    return TEST_MODULE_KIND != 1;
}
