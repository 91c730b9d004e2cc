/*
 * Sets and reads a window's region and its layered colour key and alpha, all kept in the window's
 * record. Each function looks the record up first, then touches those fields under the table's
 * mutex. The setters call PresentTopLevel once the lock is released, so that what is presented
 * follows the new values.
 */
#include "platform/user/WindowShape.h"
#include "platform/user/User.h"

#include "platform/base/LastError.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/RegionObject.h"
#include "platform/user/Paint.h"
#include "platform/user/Presenter.h"
#include "platform/user/Styles.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowTable.h"

#include <mutex>

using platform::user::WindowTable;

// A failed call leaves the region handle with the caller; a successful one deletes it, so the
// caller must not use it again. Returns 1 or 0.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::optional<platform::gdi::Region> shape;
    if (region != nullptr) {
        const platform::gdi::Region* r = platform::gdi::RegionOf(region);
        if (r == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        // Copied by value, since the handle it came from is deleted next.
        shape = *r;
        DeleteObject(region); // the window owns it now, as on Windows
    }
    HWND parent = nullptr;
    RECT rect{};
    {
        std::lock_guard lock(table.Mutex());
        // With a null region `shape` is still empty here, which clears any earlier region.
        window->windowRegion = std::move(shape);
        parent = window->parent;
        rect = window->rect;
    }
    if (redraw) {
        if (parent != nullptr) {
            // The parent is painted again too, because it shows wherever the new shape no longer
            // covers it.
            const platform::gdi::Region area(rect);
            platform::user::InvalidateWindow(parent, &area, true, 1);
        }
        platform::user::InvalidateWindow(hwnd, nullptr, true, 1);
    }
    platform::user::PresentTopLevel(hwnd);
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return ERROR;
    }
    std::optional<platform::gdi::Region> shape;
    {
        std::lock_guard lock(table.Mutex());
        shape = window->windowRegion;
    }
    if (!shape) {
        return ERROR;
    }
    // Read before the next line moves the region out of `shape`.
    const int complexity = shape->Complexity();
    return platform::gdi::SetRegion(region, std::move(*shape)) ? complexity : ERROR;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF colorKey, BYTE alpha, DWORD flags) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard lock(table.Mutex());
        if ((window->exStyle & WS_EX_LAYERED) == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        window->colorKey = colorKey;
        window->alpha = alpha;
        // Other bits are dropped: flags of 0x7 are kept as 0x3. Colour key and alpha are stored
        // even when their flag is not set.
        window->layeredFlags = flags & (LWA_COLORKEY | LWA_ALPHA);
    }
    platform::user::PresentTopLevel(hwnd);
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* colorKey, BYTE* alpha, DWORD* flags) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return FALSE;
    }
    std::lock_guard lock(table.Mutex());
    if ((window->exStyle & WS_EX_LAYERED) == 0) {
        return FALSE;
    }
    // Each output is optional; a null pointer is skipped.
    if (colorKey != nullptr) {
        *colorKey = window->colorKey;
    }
    if (alpha != nullptr) {
        *alpha = window->alpha;
    }
    if (flags != nullptr) {
        *flags = window->layeredFlags;
    }
    return TRUE;
}
