#pragma once
// Counts the system calls that the threads of some processes make, through the kernel's
// raw_syscalls:sys_enter trace point (a perf counter per thread). Needs the trace file system and
// the right to count other processes; without them it is not available and counts nothing.

#include <cstdint>
#include <initializer_list>
#include <sys/types.h>
#include <vector>

namespace bench {

class CSyscallCounter {
public:
    // Opens the counters for every thread the processes have now; they start stopped.
    explicit CSyscallCounter(std::initializer_list<pid_t> processes);
    ~CSyscallCounter();
    CSyscallCounter(const CSyscallCounter&) = delete;
    CSyscallCounter& operator=(const CSyscallCounter&) = delete;

    bool IsAvailable() const { return m_bAvailable; }
    void Start();
    // Stops the counters and gives the calls counted since Start.
    std::uint64_t Stop();

private:
    std::vector<int> m_Counters;
    bool m_bAvailable = false;
};

} // namespace bench
