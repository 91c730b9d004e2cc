#pragma once
// The Python test server of the link (tools/link/link_test_server.py) on a free loopback port.

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test::link {

// The server, and its port in `*port` (0 when it did not start).
inline std::unique_ptr<test::ChildProcess> StartLinkTestServer(int* port) {
    auto server = std::make_unique<test::ChildProcess>(
        std::vector<std::string>{ZB_PYTHON, ZB_SOURCE_DIR "/tools/link/link_test_server.py"});
    const std::string line = server->NextLine();
    *port = line.empty() ? 0 : std::stoi(line);
    EXPECT_GT(*port, 0) << "the link test server did not start";
    return server;
}

} // namespace test::link
