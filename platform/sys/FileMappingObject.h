#pragma once
// A file mapping kernel object backed by shared memory (the original's paging-file mapping), and
// the views of it that a process maps. A view keeps its mapping alive after the mapping's handle
// is closed, as on the original platform.

#include "platform/sys/KernelObject.h"
#include "platform/sys/SynchSegment.h"

#include <cstdint>
#include <memory>

namespace platform {

class FileMappingObject : public KernelObject {
public:
    static synch::SynchSegment::Result Create(std::string_view name, std::uint64_t size);
    static synch::SynchSegment::Result Open(std::string_view name);

    FileMappingObject(std::shared_ptr<synch::SynchSegment> segment, bool writable);

    bool Writable() const { return m_writable; }
    std::uint64_t Size() const { return m_segment->DataSize(); }

    // Maps `length` bytes from `offset` (length 0: to the end); null with a Windows error when the
    // range or the access does not fit.
    void* MapView(std::uint64_t offset, std::uint64_t length, bool write, DWORD& error);
    // Unmaps a view this process mapped at `base`; false when there is none.
    static bool UnmapView(const void* base);

private:
    std::shared_ptr<synch::SynchSegment> m_segment;
    bool m_writable;
};

} // namespace platform
