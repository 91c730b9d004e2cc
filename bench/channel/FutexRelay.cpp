/*
 * Passes a token between four threads in two processes through counters in shared memory, with
 * each thread sleeping on its own counter. The constructor maps the counters, forks the peer and
 * then starts the local worker; RoundTrips sends the token out and waits for its return. The
 * destructor raises the stop word and wakes all four.
 */
#include "bench/channel/FutexRelay.h"

#include <linux/futex.h>
#include <new>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {
namespace {

using Words = CFutexRelay::Words;

void Hand(std::uint32_t* word) {
    __atomic_fetch_add(word, 1, __ATOMIC_SEQ_CST);
    ::syscall(SYS_futex, word, FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

// Waits until the inbox has had `count` hand-offs; false when the relay ends first.
bool Receive(Words* words, int self, std::uint32_t count) {
    std::uint32_t* word = &words->inbox[self];
    for (;;) {
        // The count must be read before the stop word: shutdown sets stop and then raises the
        // count, so a FUTEX_WAIT on the older value returns at once instead of sleeping on.
        const std::uint32_t now = __atomic_load_n(word, __ATOMIC_SEQ_CST);
        if (__atomic_load_n(&words->stop, __ATOMIC_SEQ_CST) != 0) {
            return false;
        }
        if (now >= count) {
            return true;
        }
        ::syscall(SYS_futex, word, FUTEX_WAIT, now, nullptr, nullptr, 0);
    }
}

// A worker: each round it passes one hand-off on and one back.
void Worker(Words* words, int self, int onward, int back) {
    for (std::uint32_t i = 0;; ++i) {
        // Two hand-offs arrive per round: at i = 3, count 7 goes onward and count 8 goes back.
        if (!Receive(words, self, 2 * i + 1)) {
            return;
        }
        Hand(&words->inbox[onward]);
        if (!Receive(words, self, 2 * i + 2)) {
            return;
        }
        Hand(&words->inbox[back]);
    }
}

void PeerMain(Words* words) {
    std::thread owner([words] {
        for (std::uint32_t i = 1; Receive(words, 3, i); ++i) {
            Hand(&words->inbox[2]);
        }
    });
    Worker(words, 2, 3, 1);
    owner.join();
    // Keeps the forked child from returning into the constructor and running the parent's exit
    // handlers.
    _exit(0);
}

} // namespace

CFutexRelay::CFutexRelay() {
    void* memory = mmap(nullptr, sizeof(Words), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return;
    }
    m_pWords = new (memory) Words{};
    m_Peer = fork();
    if (m_Peer == 0) {
        PeerMain(m_pWords);
    }
    if (m_Peer > 0) {
        m_Worker = std::thread(Worker, m_pWords, 1, 2, 0);
    }
}

CFutexRelay::~CFutexRelay() {
    if (m_pWords == nullptr) {
        return;
    }
    __atomic_store_n(&m_pWords->stop, 1, __ATOMIC_SEQ_CST);
    for (std::uint32_t& inbox : m_pWords->inbox) {
        Hand(&inbox);
    }
    if (m_Worker.joinable()) {
        m_Worker.join();
    }
    if (m_Peer > 0) {
        waitpid(m_Peer, nullptr, 0);
    }
    munmap(m_pWords, sizeof(Words));
}

void CFutexRelay::RoundTrips(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        Hand(&m_pWords->inbox[1]);
        // The count carries over between calls because the inbox is never reset: after 100 rounds
        // the next reply is number 101.
        Receive(m_pWords, 0, ++m_nRounds);
    }
}

} // namespace bench
