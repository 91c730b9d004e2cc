// The sample game module: noughts and crosses in its own window. It hands the frame its view
// through CreateGameView; offline both players sit at this window and take turns by clicking.

#include "frame/core/GameModuleInterface.h"
#include "platform/base/Gbk.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/Styles.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowProc.h"
#include "tools/sample_game/TictacBoard.h"

namespace {

constexpr char kWindowClass[] = "TictacBoard";

struct TictacView : IModuleGameView {
    IQuillet* frame = nullptr;
    HWND window = nullptr;
    bool hosted = false;
    CTictacBoard board;
};

TictacView& View(IModuleGameView* self) {
    return *static_cast<TictacView*>(self);
}

TictacView* ViewOfWindow(HWND hwnd) {
    return reinterpret_cast<TictacView*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

void OnClick(TictacView& view, int x, int y) {
    RECT client{};
    GetClientRect(view.window, &client);
    int cellWidth = client.right / 3;
    int cellHeight = client.bottom / 3;
    if (cellWidth <= 0 || cellHeight <= 0) {
        return;
    }
    int column = x / cellWidth;
    int row = y / cellHeight;
    if (column < 3 && row < 3 && view.board.Place(view.board.Turn(), row * 3 + column)) {
        InvalidateRect(view.window, nullptr, TRUE);
    }
}

LRESULT CALLBACK BoardProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtr(hwnd, GWLP_USERDATA,
                         reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams));
    }
    TictacView* view = ViewOfWindow(hwnd);
    if (view != nullptr) {
        switch (message) {
        case WM_GAME_WINDOW_HOSTED:
            view->hosted = true;
            return 0;
        case WM_LBUTTONDOWN:
            OnClick(*view, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        default:
            break;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL CreateGameWindow(IModuleGameView* self, HWND* outWindow, HWND parent, void*) {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = BoardProc;
        wc.lpszClassName = kWindowClass;
        return RegisterClass(&wc) != 0;
    }();
    if (!registered || outWindow == nullptr) {
        return FALSE;
    }
    TictacView& view = View(self);
    RECT area{};
    GetClientRect(parent, &area);
    view.window = CreateWindowEx(0, kWindowClass, "", WS_CHILD | WS_VISIBLE, 0, 0, area.right, area.bottom,
                                 parent, nullptr, nullptr, &view);
    *outWindow = view.window;
    return view.window != nullptr;
}

const IModuleGameViewVtbl kTable = {
    .CreateGameWindow = CreateGameWindow,
    .OnGameScene = [](IModuleGameView*, const void*, int) {},
    .OnUserStatusChange = [](IModuleGameView*, int, int, int) {},
    .GetClientInfo = [](IModuleGameView*, void*) {},
    .OnGameStart = [](IModuleGameView* self) { View(self).board.Reset(); },
    .OnGameMessage = [](IModuleGameView*, int, int, const void*, int) {},
    .CanClose = [](IModuleGameView*, int, int) -> BOOL { return TRUE; },
    .OnTimer = [](IModuleGameView*, UINT, int) {},
    .SupportsStandalone = [](IModuleGameView*) -> BOOL { return TRUE; },
    .OnGameEnd = [](IModuleGameView*, const void*, int) {},
    .Slot10 = [](IModuleGameView*) {},
    .OnPanelCollapsed = [](IModuleGameView*, BOOL) {},
    .ShowSettings = [](IModuleGameView*, int*, int*, int*, int*) -> BOOL { return FALSE; },
    .OnFrameData = [](IModuleGameView*, int, const void*, int) {},
    .OnUserSit = [](IModuleGameView*, int, WORD, BOOL) {},
    .OnUserLeave = [](IModuleGameView*, int, WORD, BOOL) {},
    .Slot16 = [](IModuleGameView*) {},
    .GetChairCount = [](IModuleGameView*) { return 2; },
    .Slot18 = [](IModuleGameView*) {},
    .Slot19 = [](IModuleGameView*) {},
    .AttachSeatAvatar = [](IModuleGameView*, int, void*, void*) -> HWND { return nullptr; },
    .OnCountdown = [](IModuleGameView*, int, int, int) {},
    .OnFrameEvent = [](IModuleGameView*, int, INT_PTR, INT_PTR) -> INT_PTR { return 0; },
};

} // namespace

extern "C" __attribute__((visibility("default"))) BOOL
CreateGameView(DWORD version, IQuillet* frame, IModuleGameView** outView, tagGameInfo* outInfo) {
    if (version != kCreateGameViewVersion || outView == nullptr || outInfo == nullptr) {
        return FALSE;
    }
    static TictacView view;
    view.vtbl = &kTable;
    view.frame = frame;
    outInfo->gameKind = 1;
    platform::CopyGbk(outInfo->moduleShortName, sizeof(outInfo->moduleShortName), "Tictac");
    platform::CopyGbk(outInfo->windowTitle, sizeof(outInfo->windowTitle), "井字棋");
    outInfo->panelWidth = 220;
    *outView = &view;
    return TRUE;
}
