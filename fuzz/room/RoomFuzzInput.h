#pragma once
// One fuzz input for the room's dispatcher: a room holding a few users (ids 30001 to 30004 with the
// indexes 1 to 4, and the logged-on user 20001), then one packet. A command packet is its four
// command bytes as the link reads them (main, sub, flag, zero) and the payload; a short packet is
// its command byte and the payload. The payload is copied to a buffer of exactly its size, so that
// any read past it is seen.

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomDispatcher.h"
#include "lobby/room/UserItem.h"
#include "tests/lobby/room/RecordingRoomSink.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace test::room_fuzz {

constexpr std::size_t kMaxCommandPayload = 4091;
constexpr std::size_t kMaxShortPayload = 4094;

// A room of its own for each input: the users above, a recording sink and the dispatcher.
struct CFuzzRoom {
    CFuzzRoom() {
        g_GlobalSettings.m_LogonUser.dwUserID = 20001;
        for (DWORD i = 0; i <= 4; ++i) {
            CUserItem user;
            user.m_dwUserID = i == 0 ? 20001 : 30000 + i;
            user.m_wUserIndex = static_cast<WORD>(i);
            user.m_wIndexHigh = 0x5A00;
            user.m_wTableID = static_cast<WORD>(i / 2);
            user.m_cbChairID = static_cast<BYTE>(i % 2);
            users.AddUser(user);
        }
    }
    tagRoomContext context;
    CGameUserManage users{context};
    test::room::CRecordingRoomSink sink;
    CRoomDispatcher dispatcher{sink, users};
};

// The payload in a buffer of exactly its size.
inline std::vector<std::uint8_t> Payload(const std::uint8_t* data, std::size_t size, std::size_t skip) {
    std::vector<std::uint8_t> payload(data + skip, data + size);
    payload.shrink_to_fit();
    return payload;
}

// Dispatches a command packet whose main id is one of `mains`; other inputs are skipped.
inline int DispatchCommand(const std::uint8_t* data, std::size_t size, std::initializer_list<BYTE> mains) {
    if (size < 4 || size - 4 > kMaxCommandPayload ||
        std::find(mains.begin(), mains.end(), data[0]) == mains.end()) {
        return 0;
    }
    DWORD command = 0;
    std::memcpy(&command, data, 4);
    auto payload = Payload(data, size, 4);
    CFuzzRoom room;
    room.dispatcher.OnSocketRead(command, payload.empty() ? nullptr : payload.data(),
                                 static_cast<WORD>(payload.size()));
    return 0;
}

inline int DispatchShort(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size - 1 > kMaxShortPayload) {
        return 0;
    }
    auto payload = Payload(data, size, 1);
    CFuzzRoom room;
    room.dispatcher.OnSocketReadShort(data[0], payload.empty() ? nullptr : payload.data(),
                                      static_cast<WORD>(payload.size()));
    return 0;
}

} // namespace test::room_fuzz
