#pragma once
// The echo peers of the end-to-end benchmark, each on its own thread on a loopback port: one speaks
// the link from the server's side and sends every packet back; the other sends raw bytes back.

#include <atomic>
#include <thread>

class EchoPeer {
public:
    enum Kind { LINK, RAW };
    explicit EchoPeer(Kind kind);
    ~EchoPeer();
    int Port() const { return m_port; }

private:
    void Serve();
    void EchoLink(int fd);
    void EchoRaw(int fd);

    Kind m_kind;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
