/*
 * Lists a process's threads from /proc, then works through that list to sum their scheduler times
 * or set their affinity. The list is a snapshot, so threads may start or end while it is used.
 */
#include "bench/channel/ProcessThreads.h"

#include <dirent.h>
#include <fstream>
#include <string>

namespace bench {

std::vector<pid_t> ThreadsOf(pid_t process) {
    std::vector<pid_t> threads;
    DIR* tasks = opendir(("/proc/" + std::to_string(process) + "/task").c_str());
    if (tasks == nullptr) {
        return threads;
    }
    while (const dirent* entry = readdir(tasks)) {
        // Skips . and .., on which std::stol would throw.
        if (entry->d_name[0] != '.') {
            threads.push_back(static_cast<pid_t>(std::stol(entry->d_name)));
        }
    }
    closedir(tasks);
    return threads;
}

ProcessorTimes TimesOf(pid_t process) {
    ProcessorTimes times;
    const std::string tasks = "/proc/" + std::to_string(process) + "/task/";
    for (pid_t thread : ThreadsOf(process)) {
        std::ifstream stat(tasks + std::to_string(thread) + "/schedstat");
        std::uint64_t running = 0, waiting = 0;
        // A thread that ended since the listing adds nothing, so its earlier time drops out of the
        // sum too.
        if (stat >> running >> waiting) {
            times.runningNs += running;
            times.waitingNs += waiting;
        }
    }
    return times;
}

cpu_set_t AllowedProcessors() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    sched_getaffinity(0, sizeof(cpus), &cpus);
    return cpus;
}

cpu_set_t OneProcessor(int cpu) {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    CPU_SET(cpu, &cpus);
    return cpus;
}

std::pair<int, int> TwoProcessors() {
    const cpu_set_t allowed = AllowedProcessors();
    std::vector<int> found;
    for (int cpu = 0; cpu < CPU_SETSIZE && found.size() < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            found.push_back(cpu);
        }
    }
    if (found.empty()) {
        return {0, 0};
    }
    // With processors 2, 5 and 7 allowed this gives {2, 5}; with only 3 it gives {3, 3}.
    return {found.front(), found.back()};
}

void PinProcess(pid_t process, const cpu_set_t& cpus) {
    for (pid_t thread : ThreadsOf(process)) {
        // Affinity belongs to a single thread, so a call with just the process id would move only
        // the main thread.
        sched_setaffinity(thread, sizeof(cpus), &cpus);
    }
}

} // namespace bench
