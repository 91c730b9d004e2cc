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
    std::lock_guard lock(mutex_);
    UINT_PTR handle = next_;
    next_ += 4;
    handles_[object.get()] = handle;
    objects_.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<GdiObject> ObjectTable::Find(UINT_PTR handle) const {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second;
}

UINT_PTR ObjectTable::HandleOf(const GdiObject* object) const {
    std::lock_guard lock(mutex_);
    auto it = handles_.find(object);
    return it == handles_.end() ? 0 : it->second;
}

bool ObjectTable::Remove(UINT_PTR handle) {
    std::shared_ptr<GdiObject> doomed; // released outside the lock
    std::lock_guard lock(mutex_);
    auto it = objects_.find(handle);
    if (it == objects_.end() || it->second->IsStock()) {
        return false;
    }
    doomed = std::move(it->second);
    handles_.erase(doomed.get());
    objects_.erase(it);
    return true;
}

} // namespace platform::gdi
