#pragma once
// A game module's view for the frame's tests and fuzz targets: it plays no game, creates no window
// and records what the frame tells it, each kind of call in its own list.

#include "frame/base/GameModuleInterface.h"

#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace test {

class RecordingGameView : public IModuleGameView {
public:
    using Bytes = std::vector<BYTE>;

    RecordingGameView() : IModuleGameView{&kTable} {}
    RecordingGameView(const RecordingGameView&) = delete;
    RecordingGameView& operator=(const RecordingGameView&) = delete;

    // Forgets what was recorded; the chair count stays.
    void Clear() {
        scenes.clear();
        messages.clear();
        ends.clear();
        statuses.clear();
        events.clear();
        frameData.clear();
        timers.clear();
        countdowns.clear();
        starts = 0;
    }

    int chairCount = 2;
    // The game's own client record for GetClientInfo; without one the frame's record stays as it is.
    std::optional<std::array<BYTE, 12>> clientInfo = std::array<BYTE, 12>{};
    // The windows the game shows the seat avatars in, by chair (none for a chair not listed), and
    // the avatars the frame handed it.
    std::vector<HWND> seatWindows;
    std::vector<void*> seatAvatars;
    // What the view answers to a frame event (0 for one not listed).
    std::map<int, INT_PTR> eventAnswers;

    std::vector<Bytes> scenes;
    std::vector<std::pair<int, Bytes>> messages; // chair and [sub][data]
    std::vector<Bytes> ends;
    std::vector<std::pair<int, int>> statuses;    // chair, new status
    std::vector<std::pair<int, INT_PTR>> events;  // frame event, first argument
    std::vector<std::pair<int, Bytes>> frameData; // value, data
    std::vector<UINT> timers;
    std::vector<std::pair<int, int>> countdowns; // view chair, value
    std::vector<std::pair<int, WORD>> sits;      // chair, user index
    int starts = 0;

private:
    static RecordingGameView& Self(IModuleGameView* view) { return *static_cast<RecordingGameView*>(view); }
    static Bytes Span(const void* data, int length) {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        return length > 0 && bytes != nullptr ? Bytes(bytes, bytes + length) : Bytes{};
    }

    static const IModuleGameViewVtbl kTable;
};

inline const IModuleGameViewVtbl RecordingGameView::kTable = {
    .CreateGameWindow = [](IModuleGameView*, HWND*, HWND, void*) -> BOOL { return FALSE; },
    .OnGameScene = [](IModuleGameView* view, const void* data,
                      int length) { Self(view).scenes.push_back(Span(data, length)); },
    .OnUserStatusChange = [](IModuleGameView* view, int chair, int,
                             int now) { Self(view).statuses.emplace_back(chair, now); },
    .GetClientInfo =
        [](IModuleGameView* view, void* out) {
            if (Self(view).clientInfo) {
                std::memcpy(out, Self(view).clientInfo->data(), 12);
            }
        },
    .OnGameStart = [](IModuleGameView* view) { ++Self(view).starts; },
    .OnGameMessage =
        [](IModuleGameView* view, int chair, int sub, const void* data, int length) {
            Bytes message{static_cast<BYTE>(sub)};
            Bytes rest = Span(data, length);
            message.insert(message.end(), rest.begin(), rest.end());
            Self(view).messages.emplace_back(chair, message);
        },
    .CanClose = [](IModuleGameView*, int, int) -> BOOL { return TRUE; },
    .OnTimer = [](IModuleGameView* view, UINT id, int) { Self(view).timers.push_back(id); },
    .SupportsStandalone = [](IModuleGameView*) -> BOOL { return FALSE; },
    .OnGameEnd = [](IModuleGameView* view, const void* data,
                    int length) { Self(view).ends.push_back(Span(data, length)); },
    .Slot10 = [](IModuleGameView*) {},
    .OnPanelCollapsed = [](IModuleGameView*, BOOL) {},
    .ShowSettings = [](IModuleGameView*, int*, int*, int*, int*) -> BOOL { return FALSE; },
    .OnFrameData = [](IModuleGameView* view, int value, const void* data,
                      int length) { Self(view).frameData.emplace_back(value, Span(data, length)); },
    .OnUserSit = [](IModuleGameView* view, int chair, WORD user,
                    BOOL) { Self(view).sits.emplace_back(chair, user); },
    .OnUserLeave = [](IModuleGameView*, int, WORD, BOOL) {},
    .Slot16 = [](IModuleGameView*) {},
    .GetChairCount = [](IModuleGameView* view) { return Self(view).chairCount; },
    .Slot18 = [](IModuleGameView*) {},
    .Slot19 = [](IModuleGameView*) {},
    .AttachSeatAvatar = [](IModuleGameView* view, int chair, void* avatar, void*) -> HWND {
        RecordingGameView& self = Self(view);
        self.seatAvatars.push_back(avatar);
        return chair >= 0 && chair < static_cast<int>(self.seatWindows.size()) ? self.seatWindows[chair]
                                                                               : nullptr;
    },
    .OnCountdown = [](IModuleGameView* view, int chair, int value,
                      int) { Self(view).countdowns.emplace_back(chair, value); },
    .OnFrameEvent = [](IModuleGameView* view, int code, INT_PTR first, INT_PTR) -> INT_PTR {
        Self(view).events.emplace_back(code, first);
        const auto answer = Self(view).eventAnswers.find(code);
        return answer != Self(view).eventAnswers.end() ? answer->second : 0;
    },
};

} // namespace test
