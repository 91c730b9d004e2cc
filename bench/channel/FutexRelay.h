#pragma once
// The least a channel round trip of this design can cost: a raw futex relay over shared memory with
// the same six hand-offs, each a bare wake of a thread that sleeps, without spinning. Threads 0 (the
// owner) and 1 (its worker) run in this process, 2 (the peer's worker) and 3 (the peer's owner) in a
// forked one: 0 -> 1 -> 2 -> 3 -> 2 -> 1 -> 0 each round. The relay lives until destroyed, so that
// its rounds can alternate with the channel's in one run.

#include <cstdint>
#include <sys/types.h>
#include <thread>

namespace bench {

class CFutexRelay {
public:
    CFutexRelay();
    ~CFutexRelay();
    CFutexRelay(const CFutexRelay&) = delete;
    CFutexRelay& operator=(const CFutexRelay&) = delete;

    bool IsRunning() const { return m_Peer > 0; }
    pid_t PeerPid() const { return m_Peer; }
    // Runs `rounds` round trips from the owner.
    void RoundTrips(int rounds);

    // The relay's words, one inbox per thread and the order to end, in memory shared with the peer.
    struct Words {
        std::uint32_t inbox[4];
        std::uint32_t stop;
    };

private:
    Words* m_pWords = nullptr;
    pid_t m_Peer = -1;
    std::thread m_Worker;
    std::uint32_t m_nRounds = 0;
};

} // namespace bench
