/*
 * Maps and unmaps views of shared-memory segments. Each successful MapView enters its address in a
 * process-wide table under g_viewLock, and UnmapView finds the length there from the address
 * alone.
 */
#include "platform/sys/FileMappingObject.h"

#include "platform/base/LastError.h"

#include <map>
#include <mutex>
#include <sys/mman.h>

namespace platform {
namespace {

// The original platform's allocation granularity: a view starts at a multiple of it.
constexpr std::uint64_t kGranularity = 65536;

// Holds what unmapping needs: munmap wants the length, and the shared pointer keeps the segment
// alive after the mapping object is gone.
struct View {
    std::size_t length;
    std::shared_ptr<synch::SynchSegment> segment;
};

std::mutex g_viewLock;
std::map<const void*, View>& Views() {
    // Never destroyed, so views can still be unmapped while static objects are being torn down.
    static auto* views = new std::map<const void*, View>;
    return *views;
}

} // namespace

synch::SynchSegment::Result FileMappingObject::Create(std::string_view name, std::uint64_t size) {
    return synch::SynchSegment::Create(name, synch::SynchSegment::Kind::Mapping, size, nullptr);
}

synch::SynchSegment::Result FileMappingObject::Open(std::string_view name) {
    return synch::SynchSegment::Open(name, synch::SynchSegment::Kind::Mapping);
}

FileMappingObject::FileMappingObject(std::shared_ptr<synch::SynchSegment> segment, bool writable)
    : m_segment(std::move(segment)), m_writable(writable) {}

void* FileMappingObject::MapView(std::uint64_t offset, std::uint64_t length, bool write, DWORD& error) {
    if (write && !m_writable) {
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    if (offset % kGranularity != 0) {
        error = ERROR_MAPPED_ALIGNMENT;
        return nullptr;
    }
    const std::uint64_t size = Size();
    // Testing offset > size first keeps size - offset from wrapping. With size 100000 and offset
    // 65536, a length up to 34464 fits. An empty remainder is refused because mmap rejects length
    // 0.
    if (offset > size || (length == 0 && offset == size) || length > size - offset) {
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    if (length == 0) {
        length = size - offset;
    }
    int protection = PROT_READ | (write ? PROT_WRITE : 0);
    void* base = ::mmap(nullptr, length, protection, MAP_SHARED, m_segment->Fd(),
                        static_cast<off_t>(synch::SynchSegment::kDataOffset + offset));
    if (base == MAP_FAILED) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    std::lock_guard lock(g_viewLock);
    Views()[base] = View{static_cast<std::size_t>(length), m_segment};
    return base;
}

bool FileMappingObject::UnmapView(const void* base) {
    View view;
    {
        std::lock_guard lock(g_viewLock);
        auto it = Views().find(base);
        if (it == Views().end()) {
            return false;
        }
        // The entry goes before munmap: once unmapped, the address may be handed to another
        // thread's new view, whose entry must not be erased. The moved copy releases the segment
        // after the lock is dropped.
        view = std::move(it->second);
        Views().erase(it);
    }
    ::munmap(const_cast<void*>(base), view.length);
    return true;
}

} // namespace platform
