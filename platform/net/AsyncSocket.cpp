/*
 * Keeps one state object per descriptor in a process-wide table and turns poll readiness into
 * window messages. Select registers a watch on the window's thread; the watch calls OnReady, which
 * posts events and disarms what it posted, and UpdateWatch derives the next poll mask from the
 * flags. ConnectStarted, ReadDone and WriteBlocked change those flags from the side of the socket
 * calls. Each object's m_lock guards its fields: Post, UpdateWatch and StopWatch expect it to be
 * held already, while OnReady takes it itself.
 */
#include "platform/net/AsyncSocket.h"

#include "platform/base/CurrentThread.h"
#include "platform/net/SocketError.h"
#include "platform/net/WinSock.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/WindowApi.h"

#include <cerrno>
#include <map>
#include <poll.h>

namespace platform::net {
namespace {

// Guards the table only. It is never held together with an object's m_lock, which leaves no lock
// order to get wrong.
std::mutex g_tableLock;
// The map is never freed, so no destructor takes it away at exit while another thread may still
// look up a socket.
std::map<int, std::shared_ptr<AsyncSocket>>& Table() {
    static auto* table = new std::map<int, std::shared_ptr<AsyncSocket>>;
    return *table;
}

} // namespace

// With create false, a socket that never asked for notification yields null. The shared pointer
// keeps the state usable even if Forget drops it from the table meanwhile.
std::shared_ptr<AsyncSocket> AsyncSocket::For(int fd, bool create) {
    std::lock_guard lock(g_tableLock);
    auto it = Table().find(fd);
    if (it != Table().end()) {
        return it->second;
    }
    if (!create) {
        return nullptr;
    }
    // The constructor is private, out of reach of make_shared, and Select's weak_from_this needs a
    // shared owner.
    auto state = std::shared_ptr<AsyncSocket>(new AsyncSocket(fd));
    Table()[fd] = state;
    return state;
}

void AsyncSocket::Forget(int fd) {
    std::shared_ptr<AsyncSocket> state;
    {
        std::lock_guard lock(g_tableLock);
        auto it = Table().find(fd);
        if (it == Table().end()) {
            return;
        }
        state = it->second;
        Table().erase(it);
    }
    // A callback that was waiting for this lock then finds m_watch at 0 and leaves without
    // touching the descriptor.
    std::lock_guard lock(state->m_lock);
    state->StopWatch();
    state->m_closed = true;
}

int AsyncSocket::Select(HWND window, UINT message, long events) {
    std::lock_guard lock(m_lock);
    // A new call replaces the earlier request and does not add to it: FD_READ followed by FD_WRITE
    // leaves only FD_WRITE.
    StopWatch();
    m_window = window;
    m_message = message;
    m_events = events;
    if (events == 0) {
        return 0;
    }
    // Only a window of this process: its thread's queue watches the socket.
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    auto queue =
        thread != 0 && process == GetCurrentProcessId() ? user::ThreadQueue::ForThread(thread) : nullptr;
    if (!queue) {
        // Keeps Selected() false after a failure; the earlier watch is already gone by now.
        m_events = 0;
        return WSAEINVAL;
    }
    // A connected socket may be written at once: the original platform tells so with FD_WRITE.
    m_writeArmed = !m_connecting;
    m_readArmed = true;
    // The watch holds only a weak reference, so it neither keeps a forgotten state alive nor calls
    // into a dead one.
    std::weak_ptr<AsyncSocket> self = weak_from_this();
    m_watch = queue->Watch(m_fd, 0, [self](short revents) {
        if (auto state = self.lock()) {
            state->OnReady(revents);
        }
    });
    UpdateWatch();
    return 0;
}

bool AsyncSocket::Selected() const {
    std::lock_guard lock(m_lock);
    return m_events != 0;
}

// Write readiness now means that the connect has finished, so it is disarmed as FD_WRITE. Clearing
// m_closed lets a socket whose last connect failed try again.
void AsyncSocket::ConnectStarted() {
    std::lock_guard lock(m_lock);
    m_connecting = true;
    m_writeArmed = false;
    m_closed = false;
    UpdateWatch();
}

// Poll reports a level, not a change: if 100 bytes wait and the program reads 40, the rearmed
// watch fires again for the other 60.
void AsyncSocket::ReadDone() {
    std::lock_guard lock(m_lock);
    m_readArmed = true;
    UpdateWatch();
}

void AsyncSocket::WriteBlocked() {
    std::lock_guard lock(m_lock);
    m_writeArmed = true;
    UpdateWatch();
}

void AsyncSocket::OnReady(short revents) {
    std::lock_guard lock(m_lock);
    if (m_watch == 0 || m_closed) {
        return;
    }
    if (m_connecting) {
        if (revents & (POLLOUT | POLLERR | POLLHUP)) {
            // SO_ERROR holds the outcome of the finished connect, with 0 for success.
            int error = 0;
            socklen_t length = sizeof(error);
            ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, static_cast<void*>(&error), &length);
            m_connecting = false;
            Post(FD_CONNECT, WsaErrorFromErrno(error));
            if (error != 0) {
                m_closed = true;
            } else {
                m_writeArmed = true;
                // Writable already: FD_WRITE follows the connect.
                Post(FD_WRITE, 0);
                m_writeArmed = false;
            }
        }
        UpdateWatch();
        return;
    }
    if ((revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) && m_readArmed) {
        // Readable while the peer has not ended its side: bytes wait, no need to look. Otherwise
        // a look tells the bytes still to read from the end.
        char byte;
        const bool ending = (revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
        // The peek consumes nothing. If the peer sends 10 bytes and closes, it finds a byte and
        // FD_READ is posted; once all 10 are read it returns 0 and FD_CLOSE follows.
        ssize_t n = ending ? ::recv(m_fd, static_cast<void*>(&byte), 1, MSG_PEEK | MSG_DONTWAIT) : 1;
        if (n > 0) {
            m_readArmed = false;
            Post(FD_READ, 0);
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            // Every byte before the close has been read: now the close is told, once.
            int error = n == 0 ? 0 : WsaErrorFromErrno(errno);
            m_closed = true;
            Post(FD_CLOSE, error);
        }
    }
    // m_closed may have been set just above, and no FD_WRITE may follow FD_CLOSE.
    if ((revents & POLLOUT) && m_writeArmed && !m_closed) {
        m_writeArmed = false;
        Post(FD_WRITE, 0);
    }
    UpdateWatch();
}

void AsyncSocket::Post(long event, int wsaError) {
    if (m_events & event) {
        PostMessage(m_window, m_message, static_cast<WPARAM>(m_fd),
                    WSAMAKESELECTREPLY(static_cast<WORD>(event), static_cast<WORD>(wsaError)));
    }
}

// An event already posted drops out of the mask, otherwise a socket that stays ready would wake
// the loop again and again.
void AsyncSocket::UpdateWatch() {
    if (m_watch == 0) {
        return;
    }
    short events = 0;
    if (!m_closed) {
        if (m_connecting) {
            events |= POLLOUT;
        } else {
            // Read readiness also tells the close, so it is watched even when only FD_CLOSE is asked.
            if (m_readArmed && (m_events & (FD_READ | FD_CLOSE))) {
                events |= POLLIN | POLLRDHUP;
            }
            if (m_writeArmed && (m_events & FD_WRITE)) {
                events |= POLLOUT;
            }
        }
    }
    user::SetWatchEvents(m_watch, events);
}

void AsyncSocket::StopWatch() {
    if (m_watch != 0) {
        user::UnwatchFd(m_watch);
        m_watch = 0;
    }
}

} // namespace platform::net
