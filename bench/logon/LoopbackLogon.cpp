/*
 * Logs on through the real client link to a loopback server and counts the game servers it lists.
 * The port comes from a child process that prints it, or from the caller; it stays 0 when sockets
 * do not start or no port is read, so Ready must be true before LogOnOnce. Each log-on builds a
 * fresh session and dispatches messages until the list is whole, the log-on fails or 30 seconds
 * pass.
 */
#include "bench/logon/LoopbackLogon.h"

#include "lobby/core/link/SocketLine.h"
#include "lobby/logon/LogonLink.h"
#include "platform/user/User.h"
#include "tests/lobby/logon/RecordingLogonOwner.h"
#include "tests/support/ChildProcess.h"

#include <cstdio>
#include <thread>

struct CLoopbackLogon::Impl {
    explicit Impl(int count) : servers(static_cast<std::size_t>(count)) {}
    std::size_t servers;
    std::unique_ptr<test::ChildProcess> process;
    int port = 0;
};

CLoopbackLogon::CLoopbackLogon(int servers) : m_pImpl(std::make_unique<Impl>(servers)) {
    if (!CSocketLine::StartSockets()) {
        return;
    }
    m_pImpl->process = std::make_unique<test::ChildProcess>(std::vector<std::string>{
        ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py", "--servers",
        std::to_string(servers), "--no-extras"});
    // A first line of PORT 5000 gives 5000; a line of another form leaves the port at 0.
    std::sscanf(m_pImpl->process->NextLine().c_str(), "PORT %d", &m_pImpl->port);
}

CLoopbackLogon::CLoopbackLogon(int servers, int port) : m_pImpl(std::make_unique<Impl>(servers)) {
    if (CSocketLine::StartSockets()) {
        m_pImpl->port = port;
    }
}

CLoopbackLogon::~CLoopbackLogon() = default;

bool CLoopbackLogon::Ready() const {
    return m_pImpl->port != 0;
}

namespace {

// The view's part for the benchmark: the recording owner, the link and the road, in the order the
// link needs (the link object is the socket's owner).
struct tagSession {
    CRecordingLogonOwner owner;
    CSocketLine socket{&link};
    CLogonLink link{owner, socket, nullptr};
};

} // namespace

std::size_t CLoopbackLogon::LogOnOnce() {
    auto session = std::make_unique<tagSession>();
    session->link.SetLogonPort(static_cast<WORD>(m_pImpl->port));
    session->link.OnConnectLogon();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (session->owner.m_Servers.size() < m_pImpl->servers) {
        if (std::chrono::steady_clock::now() > deadline) {
            return 0;
        }
        MSG msg;
        // PeekMessage does not wait, so the deadline and the command queue are looked at even when
        // no message comes.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
        }
        // A queued connect command is carried out here by calling the link again; a different
        // command ends the round with 0.
        while (!session->owner.m_Commands.empty()) {
            const UINT id = session->owner.m_Commands.front();
            session->owner.m_Commands.pop_front();
            if (id != IDM_CONNECT_LOGON) {
                return 0; // the log-on failed
            }
            session->link.OnConnectLogon();
        }
        std::this_thread::yield();
    }
    const std::size_t received = session->owner.m_Servers.size();
    session->socket.Close(FALSE, 0);
    return received;
}
