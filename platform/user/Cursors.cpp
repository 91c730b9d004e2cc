#include "platform/user/Cursors.h"

#include "platform/user/Desktop.h"
#include "platform/user/Input.h"
#include "platform/user/WindowTable.h"

#include <map>
#include <mutex>

namespace platform::user {
namespace {

// System cursor handles are their id in a range no other handle uses; loaded ones are numbered above.
constexpr UINT_PTR kSystemBase = 0x00C00000;
constexpr UINT_PTR kLoadedBase = 0x00C10000;

struct CursorStore {
    std::mutex mutex;
    CursorResourceLoader loader;
    std::map<UINT_PTR, CursorShape> loaded;
    UINT_PTR next = kLoadedBase;
};
CursorStore& TheStore() {
    static CursorStore* store = new CursorStore;
    return *store;
}

bool IsSystemId(UINT_PTR id) {
    return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651);
}

} // namespace

void SetCursorResourceLoader(CursorResourceLoader loader) {
    CursorStore& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.loader = std::move(loader);
}

std::optional<CursorShape> ShapeOfCursor(HCURSOR cursor) {
    const auto value = reinterpret_cast<UINT_PTR>(cursor);
    if (value > kSystemBase && value < kLoadedBase && IsSystemId(value - kSystemBase)) {
        CursorShape shape;
        shape.systemId = static_cast<int>(value - kSystemBase);
        return shape;
    }
    CursorStore& store = TheStore();
    std::lock_guard lock(store.mutex);
    const auto it = store.loaded.find(value);
    if (it == store.loaded.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace platform::user

using platform::user::CursorShape;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    const auto id = reinterpret_cast<UINT_PTR>(name);
    if (instance == nullptr && platform::user::IsSystemId(id)) {
        return reinterpret_cast<HCURSOR>(platform::user::kSystemBase + id);
    }
    auto& store = platform::user::TheStore();
    platform::user::CursorResourceLoader loader;
    {
        std::lock_guard lock(store.mutex);
        loader = store.loader;
    }
    const std::optional<CursorShape> shape = loader ? loader(instance, name) : std::nullopt;
    if (!shape) {
        return nullptr;
    }
    std::lock_guard lock(store.mutex);
    // The same image loaded twice is the same cursor, as a shared resource on Windows.
    for (const auto& [handle, known] : store.loaded) {
        if (known.image == shape->image && known.systemId == shape->systemId) {
            return reinterpret_cast<HCURSOR>(handle);
        }
    }
    const UINT_PTR handle = store.next++;
    store.loaded.emplace(handle, *shape);
    return reinterpret_cast<HCURSOR>(handle);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = nullptr;
    {
        std::lock_guard lock(platform::user::WindowTable::Instance().Mutex());
        auto& desktop = platform::user::Desktop::Instance();
        old = desktop.cursor;
        desktop.cursor = cursor;
        if (old == cursor) {
            return old;
        }
    }
    if (auto* presenter = platform::user::CurrentPresenter()) {
        presenter->SetCursor(platform::user::ShapeOfCursor(cursor).value_or(CursorShape{}));
    }
    return old;
}

HCURSOR GetCursor() {
    std::lock_guard lock(platform::user::WindowTable::Instance().Mutex());
    return platform::user::Desktop::Instance().cursor;
}

int ShowCursor(BOOL show) {
    std::lock_guard lock(platform::user::WindowTable::Instance().Mutex());
    auto& desktop = platform::user::Desktop::Instance();
    desktop.cursorShowCount += show ? 1 : -1;
    return desktop.cursorShowCount;
}
