/*
 * Keeps one memory device and bitmap per window in a table guarded by one mutex. A request for the
 * size already held gets the same device back; another size frees the old pair before a new one is
 * made. The device stays the table's: callers must not delete it, and must ask again after a
 * change of size or a drop.
 */
#include "platform/user/BackBuffer.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace platform::user {

namespace {

struct Buffer {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    int width = 0;
    int height = 0;
};

struct Buffers {
    std::mutex lock;
    std::map<HWND, Buffer> byWindow;
};

Buffers& TheBuffers() {
    static Buffers* buffers = new Buffers; // outlives every window, whatever the exit order
    return *buffers;
}

void Release(Buffer& buffer) {
    if (buffer.dc == nullptr) {
        return;
    }
    // The device's first bitmap goes back in, as GDI does not delete a bitmap that is still
    // selected.
    SelectObject(buffer.dc, buffer.old);
    DeleteObject(buffer.bitmap);
    DeleteDC(buffer.dc);
    buffer = Buffer{};
}

} // namespace

HDC BackBufferOf(HWND window, int width, int height) {
    // A request for 0 by -5 becomes 1 by 1 before it is compared or created.
    width = std::max(1, width);
    height = std::max(1, height);
    Buffers& buffers = TheBuffers();
    std::lock_guard guard(buffers.lock);
    Buffer& buffer = buffers.byWindow[window];
    if (buffer.dc != nullptr && buffer.width == width && buffer.height == height) {
        return buffer.dc;
    }
    Release(buffer);
    const HDC screen = GetDC(nullptr);
    buffer.dc = CreateCompatibleDC(screen);
    buffer.bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    if (buffer.dc == nullptr || buffer.bitmap == nullptr) {
        if (buffer.bitmap != nullptr) {
            DeleteObject(buffer.bitmap);
        }
        if (buffer.dc != nullptr) {
            DeleteDC(buffer.dc);
        }
        // Erased so that no empty entry stays behind; the next request starts afresh.
        buffers.byWindow.erase(window);
        return nullptr;
    }
    buffer.old = SelectObject(buffer.dc, buffer.bitmap);
    buffer.width = width;
    buffer.height = height;
    return buffer.dc;
}

void DropBackBuffer(HWND window) {
    Buffers& buffers = TheBuffers();
    std::lock_guard guard(buffers.lock);
    const auto found = buffers.byWindow.find(window);
    if (found == buffers.byWindow.end()) {
        return;
    }
    Release(found->second);
    buffers.byWindow.erase(found);
}

} // namespace platform::user
