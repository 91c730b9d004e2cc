// The records another process of the user sends to this process's window endpoint: any bytes on
// a connection, answered by the endpoint's own reader and handler. The first input byte is the
// harness's: when its low bit is set, the request names this process's top-level window (whose
// number the input cannot know), so that showing, bringing to the front and WM_COPYDATA run too.
// The window reads every byte WM_COPYDATA claims to carry.

#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/RemoteRecords.h"
#include "platform/user/RemoteWindows.h"
#include "platform/user/WindowApi.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kHwndOffset = 8;   // of the request record
constexpr std::size_t kMaxInput = 60000; // what a socket pair holds before anyone reads

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const auto* bytes = static_cast<const unsigned char*>(copy->lpData);
        LRESULT sum = 0;
        for (DWORD i = 0; i < copy->cbData; ++i) {
            sum += bytes[i];
        }
        return sum;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND TheWindow() {
    static const HWND window = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = WindowProc;
        wc.lpszClassName = "ZbFuzzRemoteOwner";
        RegisterClass(&wc);
        return CreateWindow("ZbFuzzRemoteOwner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                            nullptr, nullptr, nullptr);
    }();
    return window;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > kMaxInput) {
        return 0;
    }
    std::vector<std::uint8_t> stream(data + 1, data + size);
    if ((data[0] & 1) != 0 && stream.size() >= kHwndOffset + 4) {
        const DWORD number = HandleToDword(TheWindow());
        std::memcpy(stream.data() + kHwndOffset, &number, sizeof number);
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return 0;
    }
    if (!stream.empty() &&
        ::send(ends[0], stream.data(), stream.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(stream.size())) {
        __builtin_trap(); // the pair holds less than the harness assumes
    }
    ::shutdown(ends[0], SHUT_WR);
    platform::user::RemoteWindows::Answer(ends[1]); // closes its end
    platform::user::RemoteReply reply{};
    const ssize_t got = ::recv(ends[0], &reply, sizeof reply, MSG_WAITALL);
    if (got > 0 && (got != sizeof reply || reply.magic != platform::user::kRemoteMagic)) {
        __builtin_trap(); // an answer that is no whole reply
    }
    ::close(ends[0]);
    return 0;
}
