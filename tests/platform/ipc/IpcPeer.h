#pragma once
// The channel's test peer (ipc_test_peer, IpcPeer.cpp), started as a real second process whose
// standard input takes orders and whose output reports what it saw.

#include <string>
#include <vector>

namespace test::ipc {

// The peer's argument vector; `mode` is "orders", "echo" or "sink" (see IpcPeer.cpp).
inline std::vector<std::string> PeerArguments(const std::string& channel,
                                              const std::string& mode = "orders") {
    return {std::string(ZB_BIN_DIR) + "/ipc_test_peer", channel, mode};
}

} // namespace test::ipc
