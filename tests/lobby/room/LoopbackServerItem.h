#pragma once
// The server record of the test room server on loopback, as the game tree would hold it: server
// 301 "Loopback" of kind 11 with the sample game's module.

#include "lobby/core/wire/LogonRecords.h"

#include <cstring>

namespace test::room {

inline CMD_LS_ServerItemEx LoopbackServerItem(int port) {
    CMD_LS_ServerItemEx item{};
    const BYTE loopback[4] = {127, 0, 0, 1};
    std::memcpy(&item.ServerItem.dwServerAddr, loopback, 4);
    item.ServerItem.dwServerID = 301;
    item.ServerItem.dwKindID = 11;
    item.ServerItem.dwServerPort = static_cast<DWORD>(port);
    item.ServerItem.wMaxCount = 500;
    std::strcpy(item.ServerItem.szServerName, "Loopback");
    std::strcpy(item.szModuleName, "Tictac");
    return item;
}

} // namespace test::room
