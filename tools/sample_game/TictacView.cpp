// The sample game module: noughts and crosses for two chairs in its own window. At a table it gets
// ready once seated, plays through game messages (by clicks, or by itself when the game's setting
// "ManualPlay" is 0) and tells the table the result; then its ready button and the frame's
// countdown wait for the next round, and a close during a game asks first and gives the game
// away. Started by the frame without a channel (an offline practice game of the lobby's tree) the
// player plays the crosses alone against the game's own opponent; loaded without a frame at all,
// both players sit at this window and take turns.

#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewSink.h"
#include "frame/panels/AvatarImageEvent.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/Styles.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowProc.h"
#include "platform/user/WindowState.h"
#include "tools/sample_game/TictacBoard.h"
#include "tools/sample_game/TictacPainter.h"
#include "tools/sample_game/TictacPanel.h"
#include "tools/sample_game/TictacSettings.h"
#include "tools/sample_game/TictacVariant.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kWindowClass[] = "TictacBoard";
// The game's own messages: a move [cell], and the end of a game as a player saw it [winner's chair,
// 255 for a draw].
constexpr BYTE kSubMove = 1;
constexpr BYTE kSubResult = 2;
constexpr BYTE kDraw = 255;
constexpr UINT kReadyTimer = 1;
constexpr UINT kMoveTimer = 2;
constexpr UINT kReadyDelayMs = 100;
constexpr UINT kMoveDelayMs = 50;
// The opponent of a game played alone answers a moment after the player's move, on a timer of the
// board's own window (there is no table to keep the frame's timers).
constexpr UINT_PTR kOpponentTimer = 3;
constexpr UINT kOpponentDelayMs = 300;
constexpr int kAloneChair = 0;
constexpr int kStartedEvent = 8;
constexpr int kChairs = 2;
// The seat windows at the board's left: position 0 (the local player) at the bottom, 1 at the top.
constexpr int kSeatWidth = 96;
constexpr int kSeatHeight = 120;
constexpr int kSeatMargin = 8;
constexpr int kOffline = 3;
// The winner's seat plays this prop's picture, on the winner's own board.
constexpr int kWinnerPicture = 293;
// The ready button and the line above it that counts down the seconds the frame leaves the
// player to get ready before it takes him from the table.
constexpr int kReadyButtonId = 101;
constexpr int kReadyWidth = 72;
constexpr int kReadyHeight = 24;
constexpr int kCountdownHeight = 18;
constexpr int kCountdownWidth = 300;
constexpr int kNameHeight = 18;

struct TictacView : IModuleGameView {
    explicit TictacView(IQuillet* host = nullptr);
    IQuillet* frame = nullptr;
    HWND window = nullptr;
    bool hosted = false;
    bool playing = false;
    // Asked by the frame whether it runs alone: it asks only when it has no channel.
    bool alone = false;
    int myChair = -1;
    CTictacBoard board;
    IAvatarImageEvent* seats[kChairs] = {};
    HWND seatWindows[kChairs] = {};
    // The variant's own panel, at the right of the window.
    TictacPanel panel;
    HWND readyButton = nullptr;
    HWND countdownLine = nullptr;
    HBRUSH countdownFace = nullptr; // the countdown line's ground: the strip's own colour
};

extern const IModuleGameViewVtbl kTable;

TictacView::TictacView(IQuillet* host) : IModuleGameView{&kTable}, frame(host) {}

TictacView& View(IModuleGameView* self) {
    return *static_cast<TictacView*>(self);
}

TictacView* ViewOfWindow(HWND hwnd) {
    return reinterpret_cast<TictacView*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

// The local player as the frame knows him; null offline or before the room has told.
IClientUserInfo* LocalUser(TictacView& view) {
    IClientUserInfo* user = nullptr;
    if (view.frame == nullptr || !view.frame->vtbl->GetMyUserInfo(view.frame, &user)) {
        return nullptr;
    }
    return user;
}

bool Finished(const CTictacBoard& board) {
    return board.Winner() != CTictacBoard::kEmpty || board.IsFull();
}

// After a move: the end is told to the table; otherwise the local player's turn starts his move.
void AfterMove(TictacView& view) {
    InvalidateRect(view.window, nullptr, TRUE);
    // Each turn is heard; the name is one of the game folder, the frame's current folder.
    view.frame->vtbl->PlaySound(view.frame, "place.wav", TRUE, FALSE);
    if (Finished(view.board)) {
        view.playing = false;
        const int winner = view.board.Winner();
        const BYTE result = static_cast<BYTE>(winner == CTictacBoard::kEmpty ? kDraw : winner);
        view.frame->vtbl->SendGameMessage(view.frame, kSubResult, &result, 1);
        return;
    }
    // The player moves by clicks; with the setting "ManualPlay" at 0 the game moves for him.
    if (view.board.Turn() == view.myChair && view.frame->vtbl->ReadConfigInt(view.frame, "ManualPlay") == 0) {
        view.frame->vtbl->SetGameTimer(view.frame, kMoveTimer, kMoveDelayMs);
    }
}

void PlayMine(TictacView& view, int cell) {
    if (!view.playing || view.board.Turn() != view.myChair || !view.board.Place(view.myChair, cell)) {
        return;
    }
    const BYTE move = static_cast<BYTE>(cell);
    view.frame->vtbl->SendGameMessage(view.frame, kSubMove, &move, 1);
    AfterMove(view);
}

// The board's part of the window: all of it, or what the variant's panel leaves.
RECT BoardArea(const TictacView& view) {
    RECT client{};
    GetClientRect(view.window, &client);
    if (kTictacBringsPanel) {
        client.right = TictacPanelRect(client).left;
    }
    return client;
}

// A right click on the variant's panel opens the frame's menu of the user in that row.
void OnRightClick(TictacView& view, int x, int y) {
    RECT client{};
    GetClientRect(view.window, &client);
    const WORD user = TictacPanelUserAt(view.panel, TictacPanelRect(client), x, y);
    if (kTictacBringsPanel && user != 0xFFFF && view.panel.sink != nullptr) {
        view.panel.sink->vtbl->ShowUserMenu(view.panel.sink, user);
    }
}

// A game played alone: the player's move, then the opponent's answer after its delay; a click on a
// finished board starts the next game.
void PlayAlone(TictacView& view, int cell) {
    if (Finished(view.board)) {
        view.board.Reset();
        InvalidateRect(view.window, nullptr, TRUE);
        return;
    }
    if (view.board.Turn() != kAloneChair || !view.board.Place(kAloneChair, cell)) {
        return;
    }
    InvalidateRect(view.window, nullptr, TRUE);
    view.frame->vtbl->PlaySound(view.frame, "place.wav", TRUE, FALSE);
    if (!Finished(view.board)) {
        SetTimer(view.window, kOpponentTimer, kOpponentDelayMs, nullptr);
    }
}

void OpponentMoves(TictacView& view) {
    KillTimer(view.window, kOpponentTimer);
    const int opponent = 1 - kAloneChair;
    if (Finished(view.board) || view.board.Turn() != opponent) {
        return;
    }
    view.board.Place(opponent, view.board.ChooseMove(opponent));
    InvalidateRect(view.window, nullptr, TRUE);
    view.frame->vtbl->PlaySound(view.frame, "place.wav", TRUE, FALSE);
}

void OnClick(TictacView& view, int x, int y) {
    const RECT client = BoardArea(view);
    const int cell = TictacCellAt(LayoutTictac(client), x, y);
    if (cell < 0) {
        return;
    }
    if (view.alone) {
        PlayAlone(view, cell);
        return;
    }
    if (LocalUser(view) == nullptr) {
        // Offline both players sit at this window and take turns.
        if (view.board.Place(view.board.Turn(), cell)) {
            InvalidateRect(view.window, nullptr, TRUE);
        }
        return;
    }
    PlayMine(view, cell);
}

// Seats count from the local player's chair, as the frame's do.
int SeatOfChair(const TictacView& view, int chair) {
    const int mine = view.myChair < 0 ? 0 : view.myChair;
    return ((chair - mine) % kChairs + kChairs) % kChairs;
}

void PlaceSeats(TictacView& view) {
    RECT client{};
    GetClientRect(view.window, &client);
    const TictacLayout layout = LayoutTictac(client);
    const int bottom = layout.status.top - kSeatMargin - kSeatHeight - kNameHeight;
    const int tops[kChairs] = {std::max(bottom, kSeatMargin), kSeatMargin};
    for (int seat = 0; seat < kChairs; ++seat) {
        if (view.seatWindows[seat] != nullptr) {
            MoveWindow(view.seatWindows[seat], kSeatMargin, tops[seat], kSeatWidth, kSeatHeight, TRUE);
        }
    }
    // The ready button at the right of the status strip, the countdown line beside it.
    const RECT area = BoardArea(view);
    const int buttonLeft = std::max(0, static_cast<int>(area.right) - kSeatMargin - kReadyWidth);
    const int buttonTop = layout.status.top + (layout.status.bottom - layout.status.top - kReadyHeight) / 2;
    if (view.readyButton != nullptr) {
        MoveWindow(view.readyButton, buttonLeft, buttonTop, kReadyWidth, kReadyHeight, TRUE);
    }
    if (view.countdownLine != nullptr) {
        MoveWindow(view.countdownLine, std::max(0, buttonLeft - kSeatMargin - kCountdownWidth),
                   layout.status.top + (layout.status.bottom - layout.status.top - kCountdownHeight) / 2,
                   kCountdownWidth, kCountdownHeight, TRUE);
    }
}

// The ready button and the countdown line go together: shown while the player may get ready.
void ShowReady(TictacView& view, bool shown) {
    if (view.readyButton != nullptr) {
        ShowWindow(view.readyButton, shown ? SW_SHOW : SW_HIDE);
    }
    if (!shown && view.countdownLine != nullptr) {
        ShowWindow(view.countdownLine, SW_HIDE);
    }
}

void GetReady(TictacView& view) {
    ShowReady(view, false);
    view.frame->vtbl->SendReady(view.frame);
}

// The frame's count for the local seat: the seconds left before it takes the player from the table.
void ShowCountdown(TictacView& view, int viewChair, int value) {
    if (viewChair != 0 || view.countdownLine == nullptr || view.playing) {
        return;
    }
    if (value <= 0) {
        ShowWindow(view.countdownLine, SW_HIDE);
        return;
    }
    char text[96];
    std::snprintf(text, sizeof(text), "请在 %d 秒内按“开始”，否则将离开座位", value);
    SetWindowText(view.countdownLine, text);
    ShowWindow(view.countdownLine, SW_SHOW);
    ShowReady(view, true);
}

HWND AttachSeat(IModuleGameView* self, int seat, void* avatar, void*) {
    TictacView& view = View(self);
    if (seat < 0 || seat >= kChairs || view.window == nullptr) {
        return nullptr;
    }
    view.seats[seat] = static_cast<IAvatarImageEvent*>(avatar);
    if (view.seatWindows[seat] == nullptr) {
        // Hidden until the frame shows the seat's user in it.
        view.seatWindows[seat] = CreateWindowEx(0, "Static", "", WS_CHILD | SS_NOTIFY, 0, 0, kSeatWidth,
                                                kSeatHeight, view.window, nullptr, nullptr, nullptr);
    }
    PlaceSeats(view);
    return view.seatWindows[seat];
}

// The name of the player at a seat, empty for a free seat or offline.
std::string SeatName(const TictacView& view, int seat) {
    IClientUserInfo* user = nullptr;
    const int chair = (seat + (view.myChair < 0 ? 0 : view.myChair)) % kChairs;
    if (view.frame == nullptr || LocalUser(const_cast<TictacView&>(view)) == nullptr ||
        !view.frame->vtbl->GetChairUser(view.frame, chair, &user) || user == nullptr) {
        return {};
    }
    char name[64] = {};
    user->vtbl->GetUserName(user, name, sizeof(name));
    return name;
}

void PaintSeatNames(const TictacView& view, HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(20, 40, 70));
    for (int seat = 0; seat < kChairs; ++seat) {
        if (view.seatWindows[seat] == nullptr) {
            continue;
        }
        const std::string name = SeatName(view, seat);
        RECT place{};
        GetWindowRect(view.seatWindows[seat], &place);
        POINT corner{place.left, place.bottom};
        ScreenToClient(view.window, &corner);
        RECT row{corner.x - 8, corner.y + 2, corner.x + kSeatWidth + 8, corner.y + 2 + kNameHeight};
        DrawText(dc, name.c_str(), -1, &row, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

void OnPaint(TictacView& view) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(view.window, &paint);
    if (dc == nullptr) {
        // Nowhere to draw (no surface yet): the update is done with all the same, or WM_PAINT
        // would come again at once and starve the timers.
        ValidateRect(view.window, nullptr);
        return;
    }
    const RECT client = BoardArea(view);
    // At a table the strip speaks to the local player; before the first game it waits.
    const bool atTable = LocalUser(view) != nullptr;
    const int myChair = atTable ? view.myChair : view.alone ? kAloneChair : -1;
    PaintTictac(dc, client, view.board, TictacStatusText(view.board, myChair, atTable && !view.playing));
    // The seat pictures show the board under their transparent pixels; each seat's player's name
    // stands under his picture.
    for (IAvatarImageEvent* seat : view.seats) {
        if (seat != nullptr) {
            seat->vtbl->Draw(seat, dc);
        }
    }
    PaintSeatNames(view, dc);
    if (kTictacBringsPanel) {
        RECT whole{};
        GetClientRect(view.window, &whole);
        PaintTictacPanel(dc, view.panel, TictacPanelRect(whole));
    }
    EndPaint(view.window, &paint);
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
        case WM_RBUTTONDOWN:
            OnRightClick(*view, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_ERASEBKGND:
            return 1; // the painting covers the whole window
        case WM_PAINT:
            OnPaint(*view);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kReadyButtonId && HIWORD(wParam) == BN_CLICKED) {
                GetReady(*view);
            }
            return 0;
        case WM_TIMER:
            if (wParam == kOpponentTimer) {
                OpponentMoves(*view);
            }
            return 0;
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lParam) == view->countdownLine && view->countdownFace != nullptr) {
                SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
                SetTextColor(reinterpret_cast<HDC>(wParam), RGB(20, 40, 70));
                return reinterpret_cast<LRESULT>(view->countdownFace);
            }
            break;
        case WM_DESTROY:
            // The seats are the frame's and go with the window; nothing keeps pointing at them.
            if (view->countdownFace != nullptr) {
                DeleteObject(view->countdownFace);
            }
            *view = TictacView{view->frame};
            return 0;
        case WM_SIZE:
            PlaceSeats(*view);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        default:
            break;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The board's window class, for as long as the module is loaded: it goes when the module is
// unloaded, so that a later load registers its own procedure, not the freed one.
struct BoardClass {
    BoardClass() {
        WNDCLASS wc{};
        wc.lpfnWndProc = BoardProc;
        wc.lpszClassName = kWindowClass;
        registered = RegisterClass(&wc) != 0;
    }
    ~BoardClass() {
        if (registered) {
            UnregisterClass(kWindowClass, nullptr);
        }
    }
    BoardClass(const BoardClass&) = delete;
    BoardClass& operator=(const BoardClass&) = delete;
    bool registered = false;
};

BOOL CreateGameWindow(IModuleGameView* self, HWND* outWindow, HWND parent, void*) {
    static const BoardClass board;
    if (!board.registered || outWindow == nullptr) {
        return FALSE;
    }
    // The seats, the ready button and the countdown line are the platform's controls.
    platform::EnsureControlClasses();
    TictacView& view = View(self);
    RECT area{};
    GetClientRect(parent, &area);
    view.window = CreateWindowEx(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                 area.right, area.bottom, parent, nullptr, nullptr, &view);
    *outWindow = view.window;
    if (view.window != nullptr) {
        view.readyButton = CreateWindowEx(
            0, "Button", "开始", WS_CHILD | BS_PUSHBUTTON, 0, 0, kReadyWidth, kReadyHeight, view.window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kReadyButtonId)), nullptr, nullptr);
        view.countdownFace = CreateSolidBrush(kTictacBackground);
        view.countdownLine = CreateWindowEx(0, "Static", "", WS_CHILD | SS_RIGHT, 0, 0, kCountdownWidth,
                                            kCountdownHeight, view.window, nullptr, nullptr, nullptr);
        PlaceSeats(view);
    }
    if (kTictacBringsPanel && view.window != nullptr) {
        view.panel.window = view.window;
        view.frame->vtbl->SetRightView(view.frame, &view.panel);
    }
    return view.window != nullptr;
}

void OnUserSit(IModuleGameView* self, int chair, WORD userIndex, BOOL isPlayer) {
    TictacView& view = View(self);
    IClientUserInfo* local = LocalUser(view);
    if (local == nullptr || !isPlayer || local->vtbl->GetUserIndex(local) != userIndex) {
        return;
    }
    // Seated: ready a moment later, once the room has told the rest of the table.
    view.myChair = chair;
    view.frame->vtbl->SetGameTimer(view.frame, kReadyTimer, kReadyDelayMs);
}

void OnGameStart(IModuleGameView* self) {
    TictacView& view = View(self);
    view.board.Reset();
    IClientUserInfo* local = LocalUser(view);
    view.myChair = local != nullptr ? local->vtbl->GetChairID(local) : -1;
    view.playing = local != nullptr && local->vtbl->IsPlayer(local);
    ShowReady(view, false);
    InvalidateRect(view.window, nullptr, FALSE);
    if (view.playing) {
        AfterMove(view);
    }
}

void OnGameMessage(IModuleGameView* self, int chair, int sub, const void* data, int length) {
    TictacView& view = View(self);
    // Only the other player's moves come in; the table's chairs are 0 and 1.
    if (sub != kSubMove || length != 1 || data == nullptr || !view.playing || chair == view.myChair) {
        return;
    }
    const int cell = *static_cast<const BYTE*>(data);
    if (view.board.Place(chair, cell)) {
        AfterMove(view);
    }
}

void OnTimer(IModuleGameView* self, UINT id, int) {
    TictacView& view = View(self);
    view.frame->vtbl->KillGameTimer(view.frame, id);
    if (id == kReadyTimer) {
        GetReady(view);
    } else if (id == kMoveTimer) {
        PlayMine(view, view.board.ChooseMove(view.myChair));
    }
}

void OnGameEnd(IModuleGameView* self, const void* data, int length) {
    TictacView& view = View(self);
    view.playing = false;
    InvalidateRect(view.window, nullptr, FALSE);
    const int winner = length >= 1 && data != nullptr ? *static_cast<const BYTE*>(data) : kDraw;
    const char* text = winner == kDraw ? "和棋" : winner == view.myChair ? "你赢了" : "你输了";
    view.frame->vtbl->ShowSystemMessage(view.frame, text);
    // The winner's mark plays on the winner's own board only: the loser is not shown it.
    if (winner == view.myChair) {
        if (IAvatarImageEvent* seat = view.seats[SeatOfChair(view, winner)]) {
            seat->vtbl->ShowPropertyAvatar(seat, kWinnerPicture, 0);
        }
    }
    // A player may play again: the button waits for him, and the frame's countdown says how long.
    IClientUserInfo* local = LocalUser(view);
    ShowReady(view, local != nullptr && local->vtbl->IsPlayer(local));
}

// A close while the game is on asks first: leaving gives the game to the other player.
BOOL CanLeave(IModuleGameView* self, int, int) {
    TictacView& view = View(self);
    if (!view.playing) {
        return TRUE;
    }
    if (MessageBox(view.window, "棋局还没有结束，现在离开将算你输。确定要离开吗？", "井字棋",
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        return FALSE;
    }
    if (!view.playing) {
        return TRUE; // the game ended while the question was open
    }
    view.playing = false;
    const BYTE result = static_cast<BYTE>(1 - view.myChair);
    view.frame->vtbl->SendGameMessage(view.frame, kSubResult, &result, 1);
    return TRUE;
}

BOOL ShowSettings(IModuleGameView* self, int* sound, int* flash, int* showUserIO, int*) {
    if (sound == nullptr || flash == nullptr || showUserIO == nullptr) {
        return FALSE;
    }
    TictacSwitches switches{*sound, *flash, *showUserIO};
    if (!RunTictacSettings(View(self).window, switches)) {
        return FALSE;
    }
    *sound = switches.sound;
    *flash = switches.flash;
    *showUserIO = switches.showUserInOut;
    return TRUE;
}

const IModuleGameViewVtbl kTable = {
    .CreateGameWindow = CreateGameWindow,
    .OnGameScene = [](IModuleGameView*, const void*, int) {},
    // A player who lost his line shows the away picture until he is back.
    .OnUserStatusChange =
        [](IModuleGameView* self, int chair, int status, int) {
            TictacView& view = View(self);
            if (chair < 0 || chair >= kChairs) {
                return;
            }
            if (IAvatarImageEvent* seat = view.seats[SeatOfChair(view, chair)]) {
                seat->vtbl->SetAway(seat, status == kOffline);
            }
        },
    .GetClientInfo = [](IModuleGameView*, void* out) { std::memset(out, 0, 12); },
    .OnGameStart = OnGameStart,
    .OnGameMessage = OnGameMessage,
    .CanClose = CanLeave,
    .OnTimer = OnTimer,
    .SupportsStandalone = [](IModuleGameView* self) -> BOOL {
        View(self).alone = View(self).frame != nullptr;
        return TRUE;
    },
    .OnGameEnd = OnGameEnd,
    .Slot10 = [](IModuleGameView*) {},
    .OnPanelCollapsed = [](IModuleGameView*, BOOL) {},
    .ShowSettings = ShowSettings,
    .OnFrameData = [](IModuleGameView*, int, const void*, int) {},
    .OnUserSit = OnUserSit,
    .OnUserLeave =
        [](IModuleGameView* self, int, WORD, BOOL) {
            View(self).playing = false;
            InvalidateRect(View(self).window, nullptr, FALSE);
        },
    .Slot16 = [](IModuleGameView*) {},
    .GetChairCount = [](IModuleGameView*) { return 2; },
    .Slot18 = [](IModuleGameView*) {},
    .Slot19 = [](IModuleGameView*) {},
    .AttachSeatAvatar = AttachSeat,
    .OnCountdown = [](IModuleGameView* self, int viewChair, int value,
                      int) { ShowCountdown(View(self), viewChair, value); },
    // Event 9 asks which sound the game wants: 2, the frame's sound device.
    // A start-up without a channel begins the first game alone.
    .OnFrameEvent = [](IModuleGameView* self, int code, INT_PTR, INT_PTR) -> INT_PTR {
        TictacView& view = View(self);
        if (code == kStartedEvent && view.alone) {
            view.board.Reset();
            InvalidateRect(view.window, nullptr, TRUE);
        }
        return code == 9 ? 2 : 0;
    },
};

} // namespace

extern "C" __attribute__((visibility("default"))) BOOL
CreateGameView(DWORD version, IQuillet* frame, IModuleGameView** outView, tagGameInfo* outInfo) {
    if (version != kCreateGameViewVersion || outView == nullptr || outInfo == nullptr) {
        return FALSE;
    }
    // One game a load: a second view asked of a module still loaded starts afresh.
    static TictacView view;
    view = TictacView{frame};
    outInfo->gameKind = 1;
    platform::CopyGbk(outInfo->moduleShortName, sizeof(outInfo->moduleShortName),
                      kTictacBringsPanel ? "TictacOwn" : "Tictac");
    platform::CopyGbk(outInfo->windowTitle, sizeof(outInfo->windowTitle), "井字棋");
    outInfo->panelMode = kTictacBringsPanel ? kPanelModeOwn : 0;
    outInfo->panelWidth = 220;
    *outView = &view;
    return TRUE;
}
