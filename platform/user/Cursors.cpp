#include "platform/user/Cursors.h"

#include "platform/gdi/GdiImages.h"
#include "platform/gdi/Icon.h"
#include "platform/user/Desktop.h"
#include "platform/user/Input.h"
#include "platform/user/WindowTable.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace platform::user {
namespace {

// System cursor handles are their id in a range no other handle uses; loaded ones are numbered above.
constexpr UINT_PTR kSystemBase = 0x00C00000;
constexpr UINT_PTR kLoadedBase = 0x00C10000;

// A numbered cursor of the resource store (ResourceStore.h), where the programs register theirs:
// its image with the hot spot the store keeps for it.
std::optional<CursorShape> LoadStoredCursor(HINSTANCE instance, LPCSTR name) {
    const auto image = static_cast<HICON>(::LoadImage(instance, name, IMAGE_CURSOR, 0, 0, 0));
    const auto icon = platform::gdi::IconOf(image);
    if (!icon) {
        return std::nullopt;
    }
    CursorShape shape;
    shape.image = reinterpret_cast<HCURSOR>(image);
    shape.hotSpot = icon->hotspot;
    return shape;
}

// A resource's name: its number, or its text.
using ResourceKey = std::tuple<UINT_PTR, UINT_PTR, std::string>;
ResourceKey KeyOf(HINSTANCE instance, LPCSTR name) {
    const auto module = reinterpret_cast<UINT_PTR>(instance);
    if (IS_INTRESOURCE(name)) {
        return {module, reinterpret_cast<UINT_PTR>(name), std::string()};
    }
    return {module, 0, std::string(name)};
}

struct CursorStore {
    std::mutex mutex;
    CursorResourceLoader loader = LoadStoredCursor;
    std::map<UINT_PTR, CursorShape> loaded;
    // A resource loaded once is the same cursor every time, as a shared resource on Windows: a
    // window that sets its cursor on every mouse move loads nothing new.
    std::map<ResourceKey, UINT_PTR> byName;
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
    store.loader = loader ? std::move(loader) : CursorResourceLoader(LoadStoredCursor);
    store.byName.clear(); // the next load asks the new loader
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
    if (name == nullptr) {
        return nullptr;
    }
    auto& store = platform::user::TheStore();
    const platform::user::ResourceKey key = platform::user::KeyOf(instance, name);
    platform::user::CursorResourceLoader loader;
    {
        std::lock_guard lock(store.mutex);
        if (const auto known = store.byName.find(key); known != store.byName.end()) {
            return reinterpret_cast<HCURSOR>(known->second);
        }
        loader = store.loader;
    }
    const std::optional<CursorShape> shape = loader ? loader(instance, name) : std::nullopt;
    if (!shape) {
        return nullptr;
    }
    std::lock_guard lock(store.mutex);
    if (const auto known = store.byName.find(key); known != store.byName.end()) {
        return reinterpret_cast<HCURSOR>(known->second); // loaded meanwhile on another thread
    }
    // The same image under two names is the same cursor too.
    for (const auto& [handle, seen] : store.loaded) {
        if (seen.image == shape->image && seen.systemId == shape->systemId) {
            store.byName.emplace(key, handle);
            return reinterpret_cast<HCURSOR>(handle);
        }
    }
    const UINT_PTR handle = store.next++;
    store.loaded.emplace(handle, *shape);
    store.byName.emplace(key, handle);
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
