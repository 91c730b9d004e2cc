/*
 * Starts the Python room server as a child process, reads its two ports from the first line it
 * prints, and sends it orders over a loopback TCP connection. An order and its answer are one line
 * each, and bytes read past an answer wait in m_strPending for the next call. A failed start or
 * connection records a test failure and leaves the socket at -1, after which Order returns an
 * empty string and Received returns -1.
 */
#include "tests/lobby/room/TestRoomServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test::room {

CTestRoomServer::CTestRoomServer(const std::vector<std::string>& args) {
    std::vector<std::string> argv{ZB_PYTHON,
                                  std::string(ZB_SOURCE_DIR) + "/tools/room_server/room_server.py"};
    argv.insert(argv.end(), args.begin(), args.end());
    m_Process = std::make_unique<test::ChildProcess>(argv);
    const std::string first = m_Process->NextLine();
    int control = 0;
    if (std::sscanf(first.c_str(), "PORT %d CONTROL %d", &m_nPort, &control) != 2) {
        ADD_FAILURE() << "the test room server did not start: " << first;
        return;
    }
    m_nControl = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(control));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_nControl, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ADD_FAILURE() << "no control connection";
        ::close(m_nControl);
        m_nControl = -1;
    }
}

CTestRoomServer::~CTestRoomServer() {
    if (m_nControl >= 0) {
        ::close(m_nControl);
    }
}

std::string CTestRoomServer::Order(const std::string& line) {
    if (m_nControl < 0) {
        return {};
    }
    const std::string out = line + "\n";
    // MSG_NOSIGNAL makes a closed connection an error return instead of a SIGPIPE, which would end
    // the test process.
    if (::send(m_nControl, out.data(), out.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out.size())) {
        return {};
    }
    for (;;) {
        const std::size_t end = m_strPending.find('\n');
        if (end != std::string::npos) {
            std::string answer = m_strPending.substr(0, end);
            m_strPending.erase(0, end + 1);
            return answer;
        }
        char buffer[4096];
        const ssize_t got = ::recv(m_nControl, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            return {};
        }
        m_strPending.append(buffer, static_cast<std::size_t>(got));
    }
}

int CTestRoomServer::Received(const std::string& command, std::string* lastHex) {
    const std::string answer = Order("received " + command);
    int count = 0;
    char hex[8192] = {};
    // The payload is optional: "OK 0" converts one item and leaves hex empty, while an "ERR" line
    // or an empty answer converts none.
    if (std::sscanf(answer.c_str(), "OK %d %8191s", &count, hex) < 1) {
        return -1;
    }
    if (lastHex != nullptr) {
        *lastHex = hex;
    }
    return count;
}

} // namespace test::room
