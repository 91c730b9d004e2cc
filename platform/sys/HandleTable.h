#pragma once
// The process's table of kernel handles. A handle is a small number that names one reference to a
// kernel object; CloseHandle drops that reference. Handle values are never 0 and never
// INVALID_HANDLE_VALUE, and a closed value is not handed out again soon, so that a stale handle fails
// instead of naming another object.

#include "platform/base/Types.h"
#include "platform/sys/Handle.h"
#include "platform/sys/KernelObject.h"

#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>

namespace platform {

class HandleTable {
public:
    static HandleTable& Instance();

    HANDLE Insert(std::shared_ptr<KernelObject> object);
    // The object a handle names, or null when the handle is not open.
    std::shared_ptr<KernelObject> Find(HANDLE handle) const;
    // The object as the given kind, or null when the handle is not open or names another kind.
    template <typename T> std::shared_ptr<T> FindAs(HANDLE handle) const {
        return std::dynamic_pointer_cast<T>(Find(handle));
    }
    // The objects several handles name, all looked up under one lock; false (with `objects` partly
    // filled) when one of the handles is not open.
    bool FindAll(std::span<const HANDLE> handles, std::span<std::shared_ptr<KernelObject>> objects) const;
    // Drops the reference; false when the handle was not open.
    bool Remove(HANDLE handle);

private:
    HandleTable() = default;

    mutable std::mutex m_lock;
    std::unordered_map<UINT_PTR, std::shared_ptr<KernelObject>> m_objects;
    UINT_PTR m_next = 0x1000;
};

} // namespace platform
