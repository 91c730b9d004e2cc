// A game of the wide-board kind (68) whose record leaves the window's size to the frame, as such a
// game's record may: its view makes one plain child window as its game window. Built with
// TEST_MODULE_STARTS_FOLDED it is an ordinary game (kind 1) whose record starts with the panel
// folded.

#include "platform/base/Gbk.h"
#include "platform/user/Styles.h"
#include "platform/user/WindowApi.h"
#include "tests/support/RecordingGameView.h"

namespace {

constexpr int kWideBoardKind = 68;

test::RecordingGameView g_View;
IModuleGameViewVtbl g_Table{};

} // namespace

extern "C" __attribute__((visibility("default"))) BOOL
CreateGameView(DWORD, IQuillet*, IModuleGameView** outView, tagGameInfo* info) {
    if (g_Table.CreateGameWindow == nullptr) {
        g_Table = *g_View.vtbl;
        g_Table.CreateGameWindow = [](IModuleGameView*, HWND* outWindow, HWND parent, void*) -> BOOL {
            *outWindow = CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                                        nullptr, nullptr);
            return *outWindow != nullptr;
        };
#ifdef TEST_MODULE_STARTS_FOLDED
        // It runs alone too, so that the frame shows it without a room.
        g_Table.SupportsStandalone = [](IModuleGameView*) -> BOOL { return TRUE; };
#endif
        g_View.vtbl = &g_Table;
    }
#ifdef TEST_MODULE_STARTS_FOLDED
    info->gameKind = 1;
    info->window.startFolded = 1;
    platform::CopyGbk(info->windowTitle, sizeof(info->windowTitle), "FoldedBoard");
#else
    info->gameKind = kWideBoardKind;
    info->window.fixedSize = 0;
#endif
    *outView = &g_View;
    return TRUE;
}
