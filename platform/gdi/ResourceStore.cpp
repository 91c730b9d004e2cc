/*
 * Maps a module, kind and name to file bytes or a ready bitmap, with one mutex around the map.
 * Registering, removing and finding all build their key in MakeKey, so two spellings of one name
 * meet in the same entry. AddPixels renders into a bitmap and passes it on to AddBitmap. Find
 * hands out a copy of the entry, which stays usable after the lock is released.
 */
#include "platform/gdi/ResourceStore.h"

#include "platform/base/Gbk.h"

namespace platform::gdi {

ResourceStore& ResourceStore::Instance() {
    // Never destroyed: a library unloaded at exit takes its resources away in its own destructor,
    // which may run after this library's statics are gone.
    static ResourceStore* const store = new ResourceStore;
    return *store;
}

// Numbers and names share one string form: the number 101 and the name "#101" both become "#101".
ResourceStore::Key ResourceStore::MakeKey(HINSTANCE module, Kind kind, LPCSTR name) {
    std::string id;
    if (IS_INTRESOURCE(name)) {
        id = "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    } else {
        // Names compare without case; "#123" is the number 123, as Windows reads it.
        id = GbkToUpper(name);
        if (id.size() > 1 && id.size() <= 6 && id[0] == '#' &&
            id.find_first_not_of("0123456789", 1) == std::string::npos) {
            // At most five digits get here, so stoul cannot overflow. Leading zeros vanish and the
            // value wraps to 16 bits: "#00101" becomes "#101" and "#65537" becomes "#1".
            id = "#" + std::to_string(std::stoul(id.substr(1)) & 0xFFFF);
        }
    }
    return Key{reinterpret_cast<UINT_PTR>(module), static_cast<int>(kind), id};
}

void ResourceStore::Add(HINSTANCE module, Kind kind, LPCSTR name, std::vector<BYTE> data, POINT hotspot) {
    std::lock_guard lock(m_mutex);
    // Assignment replaces an entry already under this key.
    m_entries[MakeKey(module, kind, name)] = Entry{std::move(data), nullptr, hotspot};
}

void ResourceStore::AddBitmap(HINSTANCE module, LPCSTR name, std::shared_ptr<Bitmap> bitmap) {
    std::lock_guard lock(m_mutex);
    m_entries[MakeKey(module, Kind::Bitmap, name)] = Entry{{}, std::move(bitmap), POINT{0, 0}};
}

// Takes no lock itself: AddBitmap locks the mutex, which is not recursive, and `pixel` runs
// outside it.
void ResourceStore::AddPixels(HINSTANCE module, LPCSTR name, int width, int height,
                              const std::function<COLORREF(int, int)>& pixel) {
    std::vector<DWORD> bits(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            // COLORREF has red in its low byte while the DIB has blue there, so 0x000000FF (red)
            // becomes 0xFFFF0000.
            bits[static_cast<std::size_t>(y) * width + x] =
                0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height means the top row comes first, as `bits` was filled.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    AddBitmap(module, name, Bitmap::CreateDib(&info, sizeof info, bits.data(), bits.size() * sizeof(DWORD)));
}

void ResourceStore::Remove(HINSTANCE module, Kind kind, LPCSTR name) {
    std::lock_guard lock(m_mutex);
    m_entries.erase(MakeKey(module, kind, name));
}

std::optional<ResourceStore::Entry> ResourceStore::Find(HINSTANCE module, Kind kind, LPCSTR name) const {
    if (name == nullptr) {
        return std::nullopt;
    }
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(MakeKey(module, kind, name));
    if (it == m_entries.end() && module != nullptr) {
        it = m_entries.find(MakeKey(nullptr, kind, name));
    }
    if (it == m_entries.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace platform::gdi
