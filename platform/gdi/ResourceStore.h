#pragma once
// The store of numbered resources (bitmaps, icons, cursors) of our own: the programs and modules
// register theirs at start-up, as file images (BMP, ICO, PNG ...) or as bitmaps drawn in code, and
// LoadBitmap, LoadIcon and LoadImage find them by module and number (or name).

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace platform::gdi {

class ResourceStore {
public:
    enum class Kind { Bitmap, Icon, Cursor };

    struct Entry {
        std::vector<BYTE> data;         // a file image, or empty when `bitmap` is set
        std::shared_ptr<Bitmap> bitmap; // a bitmap drawn in code (copied out on each load)
        POINT hotspot{0, 0};            // cursors
    };

    static ResourceStore& Instance();

    // `module` null registers for every module; `name` is a number (MAKEINTRESOURCE) or a name.
    void Add(HINSTANCE module, Kind kind, LPCSTR name, std::vector<BYTE> data, POINT hotspot = {0, 0});
    void AddBitmap(HINSTANCE module, LPCSTR name, std::shared_ptr<Bitmap> bitmap);
    // A 32-bit bitmap drawn pixel by pixel: `pixel` gives the colour at (x, y).
    void AddPixels(HINSTANCE module, LPCSTR name, int width, int height,
                   const std::function<COLORREF(int x, int y)>& pixel);
    void Remove(HINSTANCE module, Kind kind, LPCSTR name);
    // The module's own entry first, then one registered for every module.
    std::optional<Entry> Find(HINSTANCE module, Kind kind, LPCSTR name) const;

private:
    using Key = std::tuple<UINT_PTR, int, std::string>;
    static Key MakeKey(HINSTANCE module, Kind kind, LPCSTR name);

    mutable std::mutex m_mutex;
    std::map<Key, Entry> m_entries;
};

} // namespace platform::gdi
