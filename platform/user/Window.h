#pragma once
// The platform's record of one window. The window table owns it; its fields are guarded by the
// table's lock, and no window procedure is called with that lock held. A few are also read without
// the lock (see their accessors below); those are stored atomically.

#include "platform/base/Types.h"
#include "platform/gdi/Region.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowProc.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::user {

class ThreadQueue;

struct Window {
    HWND handle = nullptr;
    DWORD threadId = 0;
    std::weak_ptr<ThreadQueue> queue;
    std::shared_ptr<const WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    // A child's parent (null for a top-level window) and control id, changed through
    // SetParentAndId once the window is in the table.
    HWND parent = nullptr;
    UINT_PTR id = 0;
    unsigned parentAndIdChanges = 0; // counts their changes; odd while one is under way
    HWND owner = nullptr;            // a top-level window's owner
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra; // the class's window extra bytes
    std::map<std::string, HANDLE> props;
    std::string text;     // GBK
    RECT rect{};          // in the parent's client coordinates; screen coordinates for a top-level window
    RECT clientInsets{};  // the non-client frame: left, top, right, bottom thicknesses
    POINT minTrack{0, 0}; // the smallest size the window may be given (WM_GETMINMAXINFO)
    std::vector<HWND> children; // front first
    bool destroying = false;

    RECT normalRect{}; // where a minimised or maximised top-level window returns to
    // Painting: the part of the client area to paint (client coordinates), and what is still owed.
    gdi::Region update;
    bool erasePending = false;
    bool internalPaint = false;
    bool redraw = true;                      // WM_SETREDRAW
    std::optional<gdi::Region> windowRegion; // SetWindowRgn, window coordinates
    bool ncDirty = true;                     // the frame is to be drawn again
    bool ncActive = false;                   // the caption shows active (WM_NCACTIVATE)
    // SetLayeredWindowAttributes.
    BYTE alpha = 255;
    COLORREF colorKey = 0;
    DWORD layeredFlags = 0;
    // The scroll bars' ranges and positions: horizontal, vertical, and a scroll-bar control's own.
    struct ScrollBar {
        int min = 0;
        int max = 0;
        UINT page = 0;
        int pos = 0;
        int trackPos = 0;
    };
    ScrollBar scrollBars[3];
};

// Calls the window's current procedure (on the calling thread); 0 for a window that is gone.
LRESULT CallWindowProcOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The same for a window at hand (found with WindowTable::FindRecent on the calling thread), inline:
// DispatchMessage calls it for every message.
inline LRESULT CallWindowProcOf(const Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read without the table's lock (SetWindowLongPtr stores it atomically): the procedure is read
    // for every message.
    const WNDPROC proc = __atomic_load_n(&window.proc, __ATOMIC_ACQUIRE);
    return proc ? proc(window.handle, message, wParam, lParam) : 0;
}

// Changes a child's parent and id with the table's lock held, so that a read without the lock sees
// both as they were at one moment. The two values are stored with release order (not behind a
// fence): a reader that sees either new value also sees the odd count before it, and the thread
// checker follows the order.
inline void SetParentAndId(Window& window, HWND parent, UINT_PTR id) {
    const unsigned changes = window.parentAndIdChanges;
    __atomic_store_n(&window.parentAndIdChanges, changes + 1, __ATOMIC_RELAXED);
    __atomic_store_n(&window.parent, parent, __ATOMIC_RELEASE);
    __atomic_store_n(&window.id, id, __ATOMIC_RELEASE);
    __atomic_store_n(&window.parentAndIdChanges, changes + 2, __ATOMIC_RELEASE);
}

struct ParentAndIdPair {
    HWND parent = nullptr;
    UINT_PTR id = 0;
};

// The parent and id without the table's lock, from any thread: a control names both in every
// notification it sends. None while a change is under way: the changing thread holds the lock, so
// the caller reads them under it.
// The values are read with acquire order, so the second read of the count cannot move before them.
inline std::optional<ParentAndIdPair> ParentAndIdUnlocked(const Window& window) {
    const unsigned before = __atomic_load_n(&window.parentAndIdChanges, __ATOMIC_ACQUIRE);
    const ParentAndIdPair pair{__atomic_load_n(&window.parent, __ATOMIC_ACQUIRE),
                               __atomic_load_n(&window.id, __ATOMIC_ACQUIRE)};
    if ((before & 1) != 0 || __atomic_load_n(&window.parentAndIdChanges, __ATOMIC_RELAXED) != before) {
        return std::nullopt;
    }
    return pair;
}

} // namespace platform::user
