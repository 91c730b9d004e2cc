#pragma once
// A kernel object that a HANDLE names: a mutex, an event, a file mapping, a thread, a process, or
// whatever else another part of the platform hands out through the handle table. The object lives as
// long as a handle or another owner (a mapped view, a running thread) holds it.

namespace platform {

class SynchWaitable;

class KernelObject {
public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject() = default;

    // The object as something the wait functions can wait on, or null; cheaper than a cast on the
    // path of every wait.
    virtual SynchWaitable* Waitable() { return nullptr; }
};

} // namespace platform
