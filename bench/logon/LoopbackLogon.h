#pragma once
// One log-on over loopback with the real link, until the whole game list has arrived: the
// benchmark's measure of receiving it, against the test log-on server or a peer of the caller's.

#include <memory>

class CLoopbackLogon {
public:
    // Starts the server with `servers` servers; Ready() is false when it did not start.
    explicit CLoopbackLogon(int servers);
    // Logs on at the server on loopback port `port`.
    CLoopbackLogon(int servers, int port);
    ~CLoopbackLogon();
    bool Ready() const;
    // Logs on and runs the thread's messages until every server record has arrived; the records
    // received, 0 on a failure or after 30 seconds.
    std::size_t LogOnOnce();

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
