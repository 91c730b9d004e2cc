#include "platform/sys/HandleTable.h"

#include "platform/base/LastError.h"

namespace platform {
namespace {
// Handles are multiples of 4, as on the original platform, below the range of pointer-like values.
constexpr UINT_PTR kHandleStep = 4;
constexpr UINT_PTR kFirstHandle = 0x1000;
constexpr UINT_PTR kLastHandle = 0x7FFFFFF0;
} // namespace

HandleTable& HandleTable::Instance() {
    // Never destroyed: threads that outlive static destruction may still close their handles.
    static HandleTable* table = new HandleTable;
    return *table;
}

HANDLE HandleTable::Insert(std::shared_ptr<KernelObject> object) {
    std::lock_guard lock(m_lock);
    for (;;) {
        UINT_PTR value = m_next;
        m_next = (m_next >= kLastHandle) ? kFirstHandle : m_next + kHandleStep;
        if (m_objects.emplace(value, std::move(object)).second) {
            return reinterpret_cast<HANDLE>(value);
        }
    }
}

std::shared_ptr<KernelObject> HandleTable::Find(HANDLE handle) const {
    std::lock_guard lock(m_lock);
    auto it = m_objects.find(reinterpret_cast<UINT_PTR>(handle));
    return it == m_objects.end() ? nullptr : it->second;
}

bool HandleTable::FindAll(std::span<const HANDLE> handles,
                          std::span<std::shared_ptr<KernelObject>> objects) const {
    std::lock_guard lock(m_lock);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        auto it = m_objects.find(reinterpret_cast<UINT_PTR>(handles[i]));
        if (it == m_objects.end()) {
            return false;
        }
        objects[i] = it->second;
    }
    return true;
}

bool HandleTable::Remove(HANDLE handle) {
    std::shared_ptr<KernelObject> object;
    {
        std::lock_guard lock(m_lock);
        auto it = m_objects.find(reinterpret_cast<UINT_PTR>(handle));
        if (it == m_objects.end()) {
            return false;
        }
        object = std::move(it->second);
        m_objects.erase(it);
    }
    // The object is destroyed here, outside the table's lock: its destructor may take other locks.
    return true;
}

} // namespace platform

BOOL CloseHandle(HANDLE handle) {
    if (!platform::HandleTable::Instance().Remove(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
