/*
 * Maps handle numbers to shared objects and objects back to their handles, with one mutex guarding
 * both maps and the counter. Handles rise in steps of 4 from 0x10000, and removal does not give a
 * number back for reuse.
 */
#include "platform/gdi/ObjectTable.h"

namespace platform::gdi {

ObjectTable& ObjectTable::Instance() {
    static ObjectTable table;
    return table;
}

UINT_PTR ObjectTable::Add(std::shared_ptr<GdiObject> object) {
    if (!object) {
        return 0;
    }
    std::lock_guard lock(m_mutex);
    UINT_PTR handle = m_next;
    m_next += 4;
    // The raw pointer is taken before the move below empties `object`.
    m_handles[object.get()] = handle;
    m_objects.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<GdiObject> ObjectTable::Find(UINT_PTR handle) const {
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(handle);
    return it == m_objects.end() ? nullptr : it->second;
}

UINT_PTR ObjectTable::HandleOf(const GdiObject* object) const {
    std::lock_guard lock(m_mutex);
    auto it = m_handles.find(object);
    return it == m_handles.end() ? 0 : it->second;
}

bool ObjectTable::Remove(UINT_PTR handle) {
    // Declared before the lock, so it is destroyed after it: the object's destructor may then use
    // the table without deadlock.
    std::shared_ptr<GdiObject> doomed; // released outside the lock
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(handle);
    if (it == m_objects.end() || it->second->IsStock()) {
        return false;
    }
    doomed = std::move(it->second);
    m_handles.erase(doomed.get());
    m_objects.erase(it);
    return true;
}

} // namespace platform::gdi
