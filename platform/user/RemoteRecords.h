#pragma once
// The records a process's window endpoint speaks: one request and one reply on a connection.

#include <cstdint>

namespace platform::user {

enum class RemoteOp : std::uint32_t {
    Find = 1,       // class and title follow (flags say which are given); result: the window or 0
    Query = 2,      // result: RemoteVisible when shown
    Show = 3,       // arg: the SW_ command; result: ShowWindow's
    Foreground = 4, // result: SetForegroundWindow's
    CopyData = 5,   // arg: the sender's window; dwData and the data follow; result: the owner's answer
};

constexpr std::uint32_t kRemoteMagic = 0x4E57425A; // "ZBWN"
constexpr std::uint32_t kRemoteHasClass = 0x1;
constexpr std::uint32_t kRemoteHasTitle = 0x2;
constexpr std::int64_t kRemoteVisible = 0x1;
// Bounds on what a request may carry: a name, and the data of one WM_COPYDATA.
constexpr std::uint32_t kRemoteMaxName = 1024;
constexpr std::uint32_t kRemoteMaxData = 4u << 20;

enum class RemoteStatus : std::uint32_t {
    Done = 0,
    NotMine = 1, // no window of this process has that handle
    Refused = 2, // a malformed request
};

#pragma pack(push, 1)
struct RemoteRequest {
    std::uint32_t magic;
    std::uint32_t op;
    std::uint32_t hwnd;
    std::uint32_t arg;
    std::uint64_t dwData;
    std::uint32_t flags;
    std::uint32_t classLength;
    std::uint32_t titleLength;
    std::uint32_t dataLength;
};
static_assert(sizeof(RemoteRequest) == 40);

struct RemoteReply {
    std::uint32_t magic;
    std::uint32_t status;
    std::int64_t result;
};
static_assert(sizeof(RemoteReply) == 16);
#pragma pack(pop)

} // namespace platform::user
