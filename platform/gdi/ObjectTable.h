#pragma once
// The process's table of GDI handles. A handle is a number that names a shared object; the devices
// that have an object selected hold it too, so deleting a selected object never leaves a device
// pointing at freed memory.

#include "platform/gdi/GdiObject.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::gdi {

class ObjectTable {
public:
    static ObjectTable& Instance();

    // A new handle for `object`.
    UINT_PTR Add(std::shared_ptr<GdiObject> object);
    std::shared_ptr<GdiObject> Find(UINT_PTR handle) const;
    // The handle under which `object` is known, 0 if none.
    UINT_PTR HandleOf(const GdiObject* object) const;
    // Removes the handle; false for an unknown handle or a stock object.
    bool Remove(UINT_PTR handle);

    template <typename T, typename H> std::shared_ptr<T> Get(H handle) const {
        return std::dynamic_pointer_cast<T>(Find(reinterpret_cast<UINT_PTR>(handle)));
    }
    template <typename H, typename T> H AddAs(std::shared_ptr<T> object) {
        return reinterpret_cast<H>(Add(std::move(object)));
    }

private:
    mutable std::mutex m_mutex;
    UINT_PTR m_next = 0x10000;
    std::unordered_map<UINT_PTR, std::shared_ptr<GdiObject>> m_objects;
    std::unordered_map<const GdiObject*, UINT_PTR> m_handles;
};

} // namespace platform::gdi
