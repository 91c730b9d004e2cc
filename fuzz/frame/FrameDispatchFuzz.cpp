// The frame core's dispatcher fed whole channel packets as the room could send them: each packet
// is [command][16-bit little-endian length][payload], handed to the core as the link hands it on.
// The core runs without a link or a window; the local user and another player sit at the table so
// that the game data and the frame's sub-commands run their whole road.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/GameInfo.h"
#include "frame/core/Quillet.h"
#include "platform/ipc/IpcProtocol.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "tests/support/RecordingGameView.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>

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

// Every run starts a core, which loads the chat and prop components from the program folder and
// frees them when it ends. libFuzzer keeps writing the coverage counters of each module it has seen,
// so the components are held mapped for the whole process.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".so") {
            ::dlopen(entry.path().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    frame::SetMessageBoxPresenter(
        [](HWND, const std::string&, const std::string&, frame::BoxKind) { return frame::BoxAnswer::Ok; });
    // The server's dialogs and link menus are shown for real and cancelled at once: nothing waits,
    // no page opens.
    platform::SetMessageBoxResponder([](const platform::MessageBoxRequest&) { return 0; });
    tagGameInfo info;
    info.Reset();
    std::strcpy(info.moduleShortName, "FuzzGame");
    test::RecordingGameView view;
    CQuillet core;
    core.Init(&view, &info, nullptr, "FuzzGame");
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
    return 0;
}
