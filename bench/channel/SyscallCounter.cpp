/*
 * Opens one perf counter per thread on the trace point hit at system call entry; Start resets and
 * enables them, Stop disables and sums them. The threads are listed once, in the constructor, so
 * those started later are not counted.
 */
#include "bench/channel/SyscallCounter.h"

#include "bench/channel/ProcessThreads.h"

#include <fstream>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace bench {
namespace {

// The trace point's id, or -1 when no trace file system shows it.
long SysEnterId() {
    for (const char* root : {"/sys/kernel/tracing", "/sys/kernel/debug/tracing"}) {
        std::ifstream file(std::string(root) + "/events/raw_syscalls/sys_enter/id");
        long id = -1;
        if (file >> id) {
            return id;
        }
    }
    return -1;
}

int OpenCounter(long id, pid_t thread) {
    perf_event_attr attr{};
    attr.type = PERF_TYPE_TRACEPOINT;
    attr.size = sizeof(attr);
    attr.config = static_cast<std::uint64_t>(id);
    attr.disabled = 1;
    // With -1 as the processor, the counter follows its thread to whichever one it runs on.
    return static_cast<int>(::syscall(SYS_perf_event_open, &attr, thread, -1, -1, PERF_FLAG_FD_CLOEXEC));
}

} // namespace

CSyscallCounter::CSyscallCounter(std::initializer_list<pid_t> processes) {
    const long id = SysEnterId();
    if (id < 0) {
        return;
    }
    m_bAvailable = true;
    for (pid_t process : processes) {
        for (pid_t thread : ThreadsOf(process)) {
            const int fd = OpenCounter(id, thread);
            if (fd < 0) {
                // One thread that cannot be counted would leave the total too low, so the whole
                // counter becomes unavailable; descriptors opened so far stay in m_Counters for
                // the destructor to close.
                m_bAvailable = false;
                return;
            }
            m_Counters.push_back(fd);
        }
    }
}

CSyscallCounter::~CSyscallCounter() {
    for (int fd : m_Counters) {
        close(fd);
    }
}

void CSyscallCounter::Start() {
    for (int fd : m_Counters) {
        ioctl(fd, PERF_EVENT_IOC_RESET, 0);
        ioctl(fd, PERF_EVENT_IOC_ENABLE, 0);
    }
}

std::uint64_t CSyscallCounter::Stop() {
    std::uint64_t total = 0;
    for (int fd : m_Counters) {
        ioctl(fd, PERF_EVENT_IOC_DISABLE, 0);
        std::uint64_t count = 0;
        // With no read_format set, a read yields a single 64-bit count.
        if (read(fd, &count, sizeof(count)) == sizeof(count)) {
            total += count;
        }
    }
    return total;
}

} // namespace bench
