#pragma once
// Name look-ups off the user-interface thread: each look-up runs the system's resolver on a thread of
// its own and posts its end to a window, so a resolver that is slow or never answers leaves the
// window's loop running. A cancelled look-up's thread finishes on its own and its answer is dropped.

#include "platform/base/Types.h"

#include <memory>
#include <string>

class CHostResolver {
public:
    CHostResolver() = default;
    ~CHostResolver() { Cancel(); }
    CHostResolver(const CHostResolver&) = delete;
    CHostResolver& operator=(const CHostResolver&) = delete;

    // Looks `host` up; when the look-up ends, `message` (wParam = ticket) is posted to `window`.
    // A look-up still running is cancelled first. False when no thread could be started.
    bool Start(const std::string& host, HWND window, UINT message, WPARAM ticket);
    // Drops the running look-up: nothing is posted for it and its answer is never taken.
    void Cancel();
    bool Running() const { return m_request != nullptr; }
    // The answer of the look-up with this ticket once it has ended: its first IPv4 address in network
    // byte order, INADDR_NONE for a name that does not resolve. False for any other ticket or while
    // it runs.
    bool Take(WPARAM ticket, DWORD& address);

private:
    struct Request;
    std::shared_ptr<Request> m_request;
};
