// The voice agent as a SIP proxy could talk to it: a real agent (the component's sources, its one
// event thread for the whole run) registered at a proxy of the harness's own on loopback, fed each
// input as one datagram from the proxy — a request (an INVITE with its SDP offer, a BYE, a CANCEL)
// or a response, as the stack and the agent take it apart. An INVITE without an offer after it
// marks the end: its refusal comes once the input has been handled. Then whatever call the input
// began is ended.
//
// The agent answers where a message's Via, Contact or Route points, so the run first moves into a
// network namespace of its own, with only a loopback device: no input can make it send anywhere
// else, or look a name up.

#include "components/Sipvox/SipAgent.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

extern "C" BOOL CreateSipAgent(DWORD version, ISipAgent** agent, ISipAgentSink* sink);

namespace {

class StateSink final : public ISipAgentSink {
public:
    void OnAgentState(LONG code, LPCSTR) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_states.push_back(code);
        m_wake.notify_all();
    }
    void OnAgentNotify(LONG, const char* const texts[5], const LONG[6]) override {
        for (int i = 0; i < 5; ++i) {
            if (texts[i] == nullptr) {
                __builtin_trap();
            }
        }
    }
    bool WaitFor(LONG code, int milliseconds) {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_wake.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] {
            for (LONG state : m_states) {
                if (state == code) {
                    return true;
                }
            }
            return false;
        });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<LONG> m_states;
};

constexpr LONG kRegistered = 0;

// A network of the run's own: a user and a network namespace with its loopback up.
bool PrivateNetwork() {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return up;
}

// The header line that starts with `name` (with its line break), or nothing.
std::string HeaderLine(const std::string& message, const char* name) {
    for (std::size_t at = 0; at < message.size();) {
        const std::size_t end = message.find("\r\n", at);
        if (end == std::string::npos || end == at) {
            break;
        }
        if (strncasecmp(message.c_str() + at, name, std::strlen(name)) == 0) {
            return message.substr(at, end + 2 - at);
        }
        at = end + 2;
    }
    return {};
}

class Proxy {
public:
    bool Start() {
        if (!PrivateNetwork()) {
            std::fprintf(stderr, "fuzz_sip_messages: no network namespace of its own; nothing is fuzzed\n");
            return false;
        }
        m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(own);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&own), sizeof(own)) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&own), &length) != 0) {
            return false;
        }
        m_port = ntohs(own.sin_port);
        if (!CreateSipAgent(SIP_AGENT_VERSION, &m_agent, &m_sink) || m_agent == nullptr) {
            return false;
        }
        const std::string proxy = "127.0.0.1:" + std::to_string(m_port);
        if (m_agent->Logon("100", "secret", proxy.c_str(), "") != 0) {
            return false;
        }
        // The REGISTER, answered at once: the agent then takes calls.
        std::string request;
        if (!Receive(request, 5000) || request.rfind("REGISTER ", 0) != 0) {
            return false;
        }
        const std::string answer = "SIP/2.0 200 OK\r\n" + HeaderLine(request, "Via:") +
                                   HeaderLine(request, "From:") + Tagged(HeaderLine(request, "To:")) +
                                   HeaderLine(request, "Call-ID:") + HeaderLine(request, "CSeq:") +
                                   HeaderLine(request, "Contact:") +
                                   "Expires: 600\r\nContent-Length: 0\r\n\r\n";
        Send(answer);
        return m_sink.WaitFor(kRegistered, 5000);
    }

    // One input as a datagram, then the INVITE whose refusal tells that it has been handled.
    void Feed(const std::uint8_t* data, std::size_t size) {
        ::sendto(m_socket, data, size, 0, reinterpret_cast<const sockaddr*>(&m_agentAddress),
                 sizeof(m_agentAddress));
        const std::string id = "fuzz-probe-" + std::to_string(++m_probes);
        const std::string agent = "127.0.0.1:" + std::to_string(ntohs(m_agentAddress.sin_port));
        // An INVITE without an offer: the agent refuses it at once (488, or 486 while a call of the
        // input is under way), and its answer with this Call-ID comes after the input's.
        Send("INVITE sip:100@" + agent + " SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:" + std::to_string(m_port) +
             ";branch=z9hG4bK" + id + ";rport\r\nMax-Forwards: 70\r\nFrom: <sip:probe@127.0.0.1>;tag=" + id +
             "\r\nTo: <sip:100@" + agent + ">\r\nCall-ID: " + id +
             "\r\nCSeq: 1 INVITE\r\nContact: <sip:probe@127.0.0.1:" + std::to_string(m_port) +
             ">\r\nContent-Length: 0\r\n\r\n");
        for (std::string reply; Receive(reply, 1000);) {
            if (reply.rfind("SIP/2.0 ", 0) == 0 &&
                reply.find("Call-ID: " + id + "\r\n") != std::string::npos) {
                break;
            }
        }
        m_agent->HangUp();
        char party[64];
        m_agent->GetRemoteParty(party, sizeof(party));
        if (std::strlen(party) >= sizeof(party)) {
            __builtin_trap();
        }
    }

    // The agent logs off and its event thread ends before the process does.
    void Stop() {
        if (m_agent != nullptr) {
            m_agent->Release();
            m_agent = nullptr;
        }
    }

private:
    static std::string Tagged(std::string to) {
        if (to.size() >= 2) {
            to.insert(to.size() - 2, ";tag=fuzzproxy");
        }
        return to;
    }

    bool Receive(std::string& message, int milliseconds) {
        pollfd wait{m_socket, POLLIN, 0};
        if (::poll(&wait, 1, milliseconds) <= 0) {
            return false;
        }
        char buffer[65536];
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t got =
            ::recvfrom(m_socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0) {
            return false;
        }
        if (m_agentAddress.sin_port == 0) {
            m_agentAddress = from; // the agent's SIP socket: its first request comes from it
        }
        message.assign(buffer, static_cast<std::size_t>(got));
        return true;
    }

    void Send(const std::string& message) {
        ::sendto(m_socket, message.data(), message.size(), 0,
                 reinterpret_cast<const sockaddr*>(&m_agentAddress), sizeof(m_agentAddress));
    }

    int m_socket = -1;
    int m_port = 0;
    sockaddr_in m_agentAddress{};
    StateSink m_sink;
    ISipAgent* m_agent = nullptr; // for the whole run
    unsigned m_probes = 0;
};

Proxy g_proxy;
bool g_ready = false;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_ready = g_proxy.Start();
    std::atexit([] { g_proxy.Stop(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (g_ready && size > 0 && size <= 8192) {
        g_proxy.Feed(data, size);
    }
    return 0;
}
