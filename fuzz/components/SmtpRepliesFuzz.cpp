// The mail component's sending as an SMTP server could answer it: a server on loopback (one thread
// for the whole run) answers each connection with the input's replies, the pieces between NUL
// bytes, one when the client has written (or has been quiet for a moment), and closes when they
// are spent. SendSmtpMail must end with the mail sent or a reason, whatever came.

#include "components/Mailvo/SmtpMail.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class ReplyServer {
public:
    ReplyServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            __builtin_trap(); // no loopback to fuzz on
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
        m_thread.detach(); // serves until the process ends
    }

    int Port() const { return m_port; }

    // The replies of the next connection.
    void Serve(std::vector<std::string> replies) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_replies = std::move(replies);
        m_done = false;
    }
    // Waits until that connection is over (a client that never came is not waited for long).
    void WaitDone() {
        std::unique_lock<std::mutex> guard(m_lock);
        m_wake.wait_for(guard, std::chrono::seconds(3), [this] { return m_done; });
    }

private:
    void Run() {
        for (;;) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            std::vector<std::string> replies;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                replies = m_replies;
            }
            Converse(client, replies);
            ::close(client);
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_done = true;
            }
            m_wake.notify_all();
        }
    }

    static void Converse(int client, const std::vector<std::string>& replies) {
        char chunk[4096];
        for (const std::string& reply : replies) {
            if (::send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) {
                return;
            }
            pollfd wait{client, POLLIN, 0};
            if (::poll(&wait, 1, 1) > 0 && ::recv(client, chunk, sizeof(chunk), 0) <= 0) {
                return; // the client has closed
            }
        }
        // Spent: the client is told the end and what it still writes is taken until it closes.
        ::shutdown(client, SHUT_WR);
        pollfd wait{client, POLLIN, 0};
        while (::poll(&wait, 1, 200) > 0 && ::recv(client, chunk, sizeof(chunk), 0) > 0) {
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<std::string> m_replies;
    bool m_done = true;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ReplyServer server;
    std::vector<std::string> replies(1);
    for (std::size_t at = 0; at < size; ++at) {
        if (data[at] == 0) {
            replies.emplace_back();
        } else {
            replies.back() += static_cast<char>(data[at]);
        }
    }
    if (replies.size() > 32) {
        return 0; // a conversation has a dozen steps; more only slows the run
    }
    server.Serve(std::move(replies));
    tagSmtpMail mail;
    mail.host = "127.0.0.1";
    mail.port = server.Port();
    mail.timeoutMilliseconds = 1000;
    mail.sender = "me@example.com";
    mail.to = {"you@example.com"};
    mail.cc = {"him@example.com"};
    mail.subject = "Subject";
    mail.body = "A line.\r\n.\r\nAnother.";
    std::string error;
    if (!SendSmtpMail(mail, &error) && error.empty()) {
        __builtin_trap(); // a failure without its reason
    }
    server.WaitDone();
    return 0;
}
