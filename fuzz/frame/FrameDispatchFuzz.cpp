// The frame core's dispatcher fed whole channel packets as the room could send them: each packet
// is [command][16-bit little-endian length][payload], handed to the core as the link hands it on.
// The core runs without a link or a frame window. One core serves the whole run, as one frame serves
// a whole table session: its initialisation (settings, components, menus) happens once, and each
// input starts at a table of its own: the table's users are dropped, the local user is told again,
// and he and another player sit down, so that the game data and the frame's sub-commands run their
// whole road. What the core keeps beyond the table's users (a game under way, props, lookers-on)
// carries over from input to input, as it does through a long session.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/GameInfo.h"
#include "frame/core/Quillet.h"
#include "fuzz/frame/FrameFuzzRun.h"
#include "platform/ipc/IpcProtocol.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/user/MessageQueue.h"
#include "tests/support/RecordingGameView.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Seat(CQuillet& core, WORD index, int chair) {
    tagFrameUserStatus record{};
    record.wUserIndex = index;
    record.cbChair = static_cast<signed char>(chair);
    CClientUserInfo user(record);
    user.SetIsPlayer(TRUE);
    core.UserList().AddUser(index, &user);
}

} // namespace

// A core loads the chat and prop components from the program folder, and a download order fetches
// into it: the run has a program folder and a network of its own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!test::frame_fuzz::PrivateNetwork()) {
        std::fprintf(stderr, "fuzz_frame_dispatch: no network namespace of its own; nothing is fuzzed\n");
        std::exit(0);
    }
    test::frame_fuzz::PrivateProgramFolder("fuzz-frame-dispatch");
    return 0;
}

namespace {

struct tagRun {
    test::RecordingGameView view;
    CQuillet core;
};

tagRun* g_Run = nullptr;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (g_Run == nullptr) {
        frame::SetMessageBoxPresenter([](HWND, const std::string&, const std::string&, frame::BoxKind) {
            return frame::BoxAnswer::Ok;
        });
        // The server's dialogs and link menus are shown for real and cancelled at once: nothing
        // waits, no page opens.
        platform::SetMessageBoxResponder([](const platform::MessageBoxRequest&) { return 0; });
        tagGameInfo info;
        info.Reset();
        std::strcpy(info.moduleShortName, "FuzzGame");
        g_Run = new tagRun();
        g_Run->core.Init(&g_Run->view, &info, nullptr, "FuzzGame");
    }
    CQuillet& core = g_Run->core;
    g_Run->view.Clear();
    core.UserList().Clear();
    BYTE self[34] = {5, 0, 'm', 'e'};
    core.OnChannelCommand(1, self, sizeof(self));
    Seat(core, 5, 0);
    Seat(core, 9, 1);

    // Each packet's payload is copied into a buffer of its own size, so that a read past it shows.
    std::size_t at = 0;
    while (at + 3 <= size) {
        const BYTE command = data[at];
        std::size_t length = data[at + 1] | (data[at + 2] << 8);
        at += 3;
        length = std::min<std::size_t>({length, size - at, static_cast<std::size_t>(IPC_RECEIVE_BUFFER - 2)});
        BYTE* payload = new BYTE[length == 0 ? 1 : length];
        std::memcpy(payload, data + at, length);
        core.OnChannelCommand(command, payload, static_cast<int>(length));
        delete[] payload;
        at += length;
    }
    // What the core posted to itself runs before the next input.
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessage(&message);
    }
    return 0;
}
