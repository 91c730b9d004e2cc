#pragma once
// The control's end of the conversation with its web host program: starts the host, sends orders,
// and hands what the host says to the control on the thread that started it (the thread's loop
// watches the conversation). When the host ends, however it ends, the control is told once.
// The program keeps one host started ahead, its engine up, for the next control of the same kind
// (embedded or off-screen); off-screen hosts share one private display.

#include "platform/web/WebHostProtocol.h"

#include <sys/types.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace platform::web {

class WebHostLink {
public:
    struct Options {
        unsigned long embedInto = 0; // the native window to show in; 0: off-screen
        int width = 1;
        int height = 1;
    };
    // A message of the host; an empty verb means the host has ended.
    using Handler = std::function<void(const HostMessage&)>;

    WebHostLink() = default;
    // Tells the host to end and closes the conversation; the host is reaped in the background and
    // killed when it has not ended within three seconds.
    ~WebHostLink();
    WebHostLink(const WebHostLink&) = delete;
    WebHostLink& operator=(const WebHostLink&) = delete;

    // Starts the host program `program` (a Linux path), or takes the one waiting for this kind of
    // view, and starts the next one to wait. False when it cannot be started.
    bool Start(const std::string& program, const Options& options, Handler handler);
    bool Alive() const { return m_fd >= 0; }
    // Waits up to `limitMs` for the host started ahead to have its engine up; false when there is
    // none, or it ended, or it is still coming up. For measuring a control's creation from warm.
    static bool WaitForSpare(int limitMs);
    // The process of the host started ahead; -1 when there is none.
    static pid_t SparePid();
    pid_t Pid() const { return m_pid; }
    void Send(const HostMessage& message);

    // Waits up to `limitMs` for the message `verb` whose first field is `id`. Messages that arrive
    // meanwhile are handed over afterwards, in order, except those of the verbs in `urgent`, which
    // the host waits for and are handed over at once. Nothing when the host ended or was too slow.
    std::optional<HostMessage> Await(const std::string& verb, const std::string& id, int limitMs,
                                     const std::set<std::string>& urgent);

private:
    void OnReadable();
    // Reads what is there; false when the host has ended.
    bool ReadSome(int waitMs);
    void HandOver();
    // Has the loop hand over what waits in the inbox (after an answer, or the host's end).
    void Wake();
    void Ended();
    void Close();

    int m_fd = -1;
    pid_t m_pid = -1;
    int m_watch = 0;
    int m_wakeFd = -1; // an eventfd that the loop watches beside the conversation
    int m_wakeWatch = 0;
    Handler m_handler;
    HostLineReader m_reader;
    std::deque<HostMessage> m_inbox;
    bool m_handing = false;
    bool m_awaiting = false;
    // Cleared when the link goes, so a handler that destroyed the control stops the hand-over.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform::web
