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
    Rect = 6,       // result: the window's screen rectangle (PackRemoteRect)
    Owner = 7,      // any window of the process, a child too; result: the process's id
};

constexpr std::uint32_t kRemoteMagic = 0x4E57425A; // "ZBWN"
constexpr std::uint32_t kRemoteHasClass = 0x1;
constexpr std::uint32_t kRemoteHasTitle = 0x2;
constexpr std::int64_t kRemoteVisible = 0x1;
// Bounds on what a request may carry: a name, and the data of one WM_COPYDATA.
constexpr std::uint32_t kRemoteMaxName = 1024;
constexpr std::uint32_t kRemoteMaxData = 4u << 20;

// A screen rectangle in one result: left, top, right and bottom as signed 16-bit values from the
// lowest bits up (the X protocol's coordinates are 16-bit too).
constexpr std::int64_t PackRemoteRect(std::int16_t left, std::int16_t top, std::int16_t right,
                                      std::int16_t bottom) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint16_t>(left)) |
                                     static_cast<std::uint64_t>(static_cast<std::uint16_t>(top)) << 16 |
                                     static_cast<std::uint64_t>(static_cast<std::uint16_t>(right)) << 32 |
                                     static_cast<std::uint64_t>(static_cast<std::uint16_t>(bottom)) << 48);
}
// One of the packed values, 0 to 3 for left, top, right and bottom.
constexpr std::int16_t RemoteRectPart(std::int64_t packed, int part) {
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<std::uint64_t>(packed) >> (16 * part)));
}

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
