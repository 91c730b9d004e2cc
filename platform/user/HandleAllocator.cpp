#include "platform/user/HandleAllocator.h"

#include "platform/base/CurrentThread.h"

#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::user {
namespace {

// Handles start above the small values that the special handles and message parameters use, and
// move in steps of two so that a handle never looks like HWND_BOTTOM or HWND_BROADCAST.
constexpr DWORD kFirst = 0x00010000;
constexpr DWORD kLast = 0xFFF00000;
constexpr DWORD kStep = 2;

// One counter for all the user's processes: a small owner-only shared-memory segment. A segment that
// someone else owns or that others may write is not used.
std::atomic<DWORD>* OpenSharedCounter() {
    static_assert(std::atomic<DWORD>::is_always_lock_free);
    const std::string name = "/zb-hwnd-" + std::to_string(::geteuid());
    const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    void* mapping = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
        (st.st_size >= static_cast<off_t>(sizeof(DWORD)) || ::ftruncate(fd, sizeof(DWORD)) == 0)) {
        mapping = ::mmap(nullptr, sizeof(DWORD), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    ::close(fd);
    return mapping == MAP_FAILED ? nullptr : static_cast<std::atomic<DWORD>*>(mapping);
}

DWORD Wrap(DWORD raw) {
    return kFirst + (raw % ((kLast - kFirst) / kStep)) * kStep;
}

} // namespace

HandleAllocator& HandleAllocator::Instance() {
    static HandleAllocator* allocator = new HandleAllocator; // used until the very end of the process
    return *allocator;
}

HandleAllocator::HandleAllocator() : m_counter(OpenSharedCounter()) {
    // Without the shared counter, a range derived from the process id keeps processes apart.
    m_local = (GetCurrentProcessId() & 0x3FFFFF) << 8;
}

bool HandleAllocator::CouldBeHandle(DWORD number) {
    return number >= kFirst && number < kLast && (number - kFirst) % kStep == 0;
}

DWORD HandleAllocator::Next() {
    const DWORD raw = m_counter ? m_counter->fetch_add(1, std::memory_order_relaxed) : m_local.fetch_add(1);
    return Wrap(raw);
}

} // namespace platform::user
