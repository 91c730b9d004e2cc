#pragma once
// The web tests' page server (page_server.py) on a free loopback port, with what it was asked for.

#include "tests/support/ChildProcess.h"

#include <string>

namespace test::web {

class PageServer {
public:
    // Starts the server; Port() is 0 when it did not come up.
    PageServer();
    ~PageServer();

    int Port() const { return m_port; }
    // The address of a path on the server ("/size.html").
    std::string Url(const std::string& path) const;
    // True when a request whose path and query contain `part` has reached the server.
    bool Saw(const std::string& part) const;

private:
    std::string m_log;
    test::ChildProcess m_process;
    int m_port = 0;
};

} // namespace test::web
