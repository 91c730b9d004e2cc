#pragma once
// The test room server (tools/room_server) as a test drives it: started with its arguments on
// loopback, its room port for the link, and its control port for orders, one line each way.

#include "tests/support/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace test::room {

class CTestRoomServer {
public:
    // Fails the calling test when the server does not start.
    explicit CTestRoomServer(const std::vector<std::string>& args = {});
    ~CTestRoomServer();
    CTestRoomServer(const CTestRoomServer&) = delete;
    CTestRoomServer& operator=(const CTestRoomServer&) = delete;

    int Port() const { return m_nPort; }
    // Sends one order and returns the server's answer line ("OK ..." or "ERR ..."), "" on failure.
    std::string Order(const std::string& line);
    // How many packets of "MAIN/SUB" (or "short/CMD") the newest room sent, and the last payload.
    int Received(const std::string& command, std::string* lastHex = nullptr);

private:
    std::unique_ptr<test::ChildProcess> m_Process;
    int m_nPort = 0;
    int m_nControl = -1;
    std::string m_strPending;
};

} // namespace test::room
