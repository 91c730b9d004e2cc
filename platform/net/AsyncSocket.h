#pragma once
// The notification state of one socket under WSAAsyncSelect. The descriptor is watched on the
// window's thread (platform/user's loop); when it becomes ready the watch posts the event to the
// window and stops waiting for that event until the program re-enables it the way the original
// platform does (recv re-enables FD_READ, a send that would block re-enables FD_WRITE). So a ready
// socket never floods the queue, and each event is posted on the window's thread, in order.

#include "platform/base/Types.h"

#include <memory>
#include <mutex>

namespace platform::net {

class AsyncSocket : public std::enable_shared_from_this<AsyncSocket> {
public:
    // The state of a socket, made on first use.
    static std::shared_ptr<AsyncSocket> For(int fd, bool create);
    // Ends the state of a socket being closed (its watch first).
    static void Forget(int fd);

    // Starts (or, with no events, ends) notification; a Windows error, or 0.
    int Select(HWND window, UINT message, long events);
    bool Selected() const;
    // A non-blocking connect was started: FD_CONNECT comes when it finishes.
    void ConnectStarted();
    // The program read (FD_READ may come again) or a send would block (FD_WRITE may come again).
    void ReadDone();
    void WriteBlocked();

private:
    explicit AsyncSocket(int fd) : m_fd(fd) {}
    void OnReady(short revents);
    void Post(long event, int wsaError);
    void UpdateWatch();
    void StopWatch();

    const int m_fd;
    mutable std::mutex m_lock;
    HWND m_window = nullptr;
    UINT m_message = 0;
    long m_events = 0;
    int m_watch = 0;
    bool m_connecting = false;
    bool m_readArmed = true;
    bool m_writeArmed = false;
    bool m_closed = false; // FD_CLOSE or a failed connect: nothing more comes
};

} // namespace platform::net
