#pragma once
// The threads of a process as they are now, and the processors they may run on.

#include <cstdint>
#include <sched.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace bench {

std::vector<pid_t> ThreadsOf(pid_t process);

// The time the threads of a process have spent on a processor and waiting for one, in ns.
struct ProcessorTimes {
    std::uint64_t runningNs = 0;
    std::uint64_t waitingNs = 0;
};
ProcessorTimes TimesOf(pid_t process);

// The processors the calling thread may run on.
cpu_set_t AllowedProcessors();
cpu_set_t OneProcessor(int cpu);
// The first two processors the calling thread may run on (one twice on a machine with one).
std::pair<int, int> TwoProcessors();

// Lets every thread the process has now (and so the threads they start later) run only on `cpus`.
void PinProcess(pid_t process, const cpu_set_t& cpus);

} // namespace bench
