/*
 * Resolves a host name on a detached thread and hands the result back through a shared request.
 * The worker stores the address and posts the message; the receiver then collects it with the
 * ticket. The request's lock guards what both threads touch, but the pointer to the request has no
 * lock, so one thread should make all calls on a resolver.
 */
#include "lobby/core/link/HostResolver.h"

#include "platform/net/WinSock.h"
#include "platform/user/User.h"

#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

struct CHostResolver::Request {
    std::mutex lock;
    std::string host;
    HWND window = nullptr; // null once cancelled
    UINT message = 0;
    WPARAM ticket = 0;
    bool done = false;
    DWORD address = INADDR_NONE;
};

namespace {

DWORD LookUp(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return INADDR_NONE;
    }
    DWORD address = INADDR_NONE;
    for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
        if (at->ai_family == AF_INET && at->ai_addr != nullptr) {
            address = reinterpret_cast<const sockaddr_in*>(at->ai_addr)->sin_addr.s_addr;
            break;
        }
    }
    ::freeaddrinfo(found);
    // 0.0.0.0 would reach this machine: it is no address of a server.
    return address == 0 ? INADDR_NONE : address;
}

} // namespace

bool CHostResolver::Start(const std::string& host, HWND window, UINT message, WPARAM ticket) {
    // A resolver follows one request at a time, so the old one is silenced even if the new thread
    // then fails to start.
    Cancel();
    auto request = std::make_shared<Request>();
    request->host = host;
    request->window = window;
    request->message = message;
    request->ticket = ticket;
    try {
        // The thread holds the request: a cancelled look-up outlives its link without harm.
        std::thread([request] {
            const DWORD address = LookUp(request->host);
            std::lock_guard<std::mutex> hold(request->lock);
            request->address = address;
            // Set before the post and under the lock, so whoever handles the message finds the
            // answer ready.
            request->done = true;
            if (request->window != nullptr) {
                PostMessage(request->window, request->message, request->ticket, 0);
            }
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    m_request = std::move(request);
    return true;
}

void CHostResolver::Cancel() {
    if (m_request != nullptr) {
        std::lock_guard<std::mutex> hold(m_request->lock);
        // This stops a later post, but a message already queued still arrives; Take then turns it
        // away by its ticket.
        m_request->window = nullptr;
    }
    m_request.reset();
}

bool CHostResolver::Take(WPARAM ticket, DWORD& address) {
    if (m_request == nullptr) {
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(m_request->lock);
        if (!m_request->done || m_request->ticket != ticket) {
            return false;
        }
        address = m_request->address;
    }
    // The inner block has released the lock by now; dropping the last reference while holding it
    // would destroy a locked mutex.
    m_request.reset();
    return true;
}
