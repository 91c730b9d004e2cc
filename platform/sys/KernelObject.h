#pragma once
// A kernel object that a HANDLE names: a mutex, an event, a file mapping, a thread, a process, or
// whatever else another part of the platform hands out through the handle table. The object lives as
// long as a handle or another owner (a mapped view, a running thread) holds it.

namespace platform {

class KernelObject {
public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject() = default;
};

} // namespace platform
