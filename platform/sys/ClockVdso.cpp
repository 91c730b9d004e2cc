// Finds the kernel's clock reader in the vDSO, the kernel's code that every process has mapped,
// on the first time stamp.

#include "platform/sys/Clock.h"

#include <dlfcn.h>

namespace platform {
namespace {

ClockReader FindKernelReader() {
    // The C library enters the vDSO in its list of loaded objects under this name.
    if (void* vdso = ::dlopen("linux-vdso.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
        if (void* reader = ::dlsym(vdso, "__vdso_clock_gettime")) {
            return reinterpret_cast<ClockReader>(reader);
        }
    }
    return &::clock_gettime;
}

// The first reader: puts the right one in its place and reads with it. Threads that race here
// find the same one.
int FindReaderAndRead(clockid_t clock, timespec* ts) {
    const ClockReader reader = FindKernelReader();
    g_coarseClockReader.store(reader, std::memory_order_relaxed);
    return reader(clock, ts);
}

} // namespace

constinit std::atomic<ClockReader> g_coarseClockReader{&FindReaderAndRead};

} // namespace platform
