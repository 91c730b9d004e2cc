#pragma once
// The lobby's end of a channel whose frame-side peer, a real second process (ipc_test_peer "echo"),
// sends every packet back: the channel alone, as the channel and relay benchmarks measure it.

#include "bench/channel/TakeNext.h"
#include "lobby/core/channel/MapIPC.h"
#include "tests/platform/ipc/IpcOwnerWindow.h"
#include "tests/platform/ipc/IpcPeer.h"
#include "tests/support/ChildProcess.h"

#include <string>

namespace bench {

class CChannelEcho {
public:
    // Makes the channel, starts the peer and waits until it connected.
    explicit CChannelEcho(const std::string& name) {
        m_bOpen = m_Channel.CreateServer(name.c_str(), m_Owner.GetHwnd()) != nullptr &&
                  m_Peer.Start(test::ipc::PeerArguments(name, "echo")) && m_Peer.WaitLine("connected 1") &&
                  m_Channel.WaitConnect(5000);
    }

    bool IsOpen() const { return m_bOpen; }
    pid_t PeerPid() const { return m_Peer.Pid(); }
    // One packet there and back; false when the echo did not come or came with another length.
    bool RoundTrip(const BYTE* data, int size) {
        m_Channel.Send(17, data, size);
        BYTE command = 0;
        int length = 0;
        return TakeNext([&] { return m_Channel.Receive(&command, m_Buffer, &length) == 0; }) &&
               length == size;
    }

private:
    test::ipc::CIpcOwnerWindow m_Owner;
    CMapIPC m_Channel;
    test::ChildProcess m_Peer;
    BYTE m_Buffer[IPC_RECEIVE_BUFFER];
    bool m_bOpen = false;
};

} // namespace bench
