/*
 * Creates and destroys windows and reads or changes the data in their records, which are found
 * through the shared WindowTable. Creation fills a record, adds it to the table and only then
 * sends messages, because procedures are reached by handle; destruction sends two passes of
 * messages and removes each record last. Changes to a record in the table are made under the
 * table's lock, which is released before a window procedure runs. After such a call the window may
 * be changed or gone, so handles are looked up again.
 */
#include "platform/user/WindowApi.h"

#include "platform/base/CurrentThread.h"
#include "platform/base/Gbk.h"
#include "platform/base/LastError.h"
#include "platform/user/Messages.h"
#include "platform/user/RemoteWindows.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/Window.h"
#include "platform/user/WindowLifecycle.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <cstring>

using platform::user::Window;
using platform::user::WindowTable;

namespace {

constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;

// The caller gets shared ownership, so the record stays valid memory even if the window leaves the
// table meanwhile.
std::shared_ptr<Window> FindOrFail(HWND hwnd) {
    auto window = WindowTable::Instance().Find(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return window;
}

// x decides for y, and width for height: a top-level window with x CW_USEDEFAULT and y 300 is put
// at 26, 26, and a default width replaces the given height by 576.
void DefaultPlacement(bool child, int& x, int& y, int& width, int& height) {
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : 26;
        y = child ? 0 : 26;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : 1024;
        height = child ? 0 : 576;
    }
}

// Walks depth first, so a window leaves the table after its children. The list is copied because
// the recursion runs window procedures, which must not happen under the lock.
void SendNcDestroy(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    std::vector<HWND> children;
    if (auto window = table.Find(hwnd)) {
        std::lock_guard lock(table.Mutex());
        children = window->children;
    }
    for (HWND child : children) {
        SendNcDestroy(child);
    }
    // Looked up again because the children's procedures have run since. Removal comes last:
    // CallWindowProcOf finds the procedure through the table and would return 0 without calling
    // it.
    if (auto window = table.Find(hwnd)) {
        platform::user::NotifyWindowGone(hwnd);
        if (auto queue = window->queue.lock()) {
            queue->KillWindowTimers(hwnd);
        }
        platform::user::CallWindowProcOf(hwnd, WM_NCDESTROY, 0, 0);
        table.Remove(hwnd);
    }
}

// Marks the window before WM_DESTROY, so a DestroyWindow call from the handler returns TRUE at
// once instead of starting a second destruction.
void SendDestroy(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    if (auto window = table.Find(hwnd)) {
        std::lock_guard lock(table.Mutex());
        window->destroying = true;
    }
    platform::user::CallWindowProcOf(hwnd, WM_DESTROY, 0, 0);
    // Read after WM_DESTROY, so children that the handler added or destroyed are accounted for.
    // One already marked is skipped, since its own destruction is under way.
    std::vector<HWND> children;
    if (auto window = table.Find(hwnd)) {
        std::lock_guard lock(table.Mutex());
        children = window->children;
    }
    for (HWND child : children) {
        if (auto window = table.Find(child); window && !window->destroying) {
            SendDestroy(child);
        }
    }
}

} // namespace

namespace platform::user {

// The procedure is read from the record at each call, so a change through SetWindowLongPtr takes
// effect with the next message.
LRESULT CallWindowProcOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const Window* window = WindowTable::Instance().FindRecent(hwnd);
    return window != nullptr ? CallWindowProcOf(*window, message, wParam, lParam) : 0;
}

// Asks the window for its client area and stores the difference from the outer rectangle as frame
// thicknesses. The procedure works on a copy of the rectangle, with the lock released.
void UpdateClientInsets(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return;
    }
    RECT rect{};
    {
        std::lock_guard lock(table.Mutex());
        rect = window->rect;
    }
    const RECT outer = rect;
    CallWindowProcOf(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
    std::lock_guard lock(table.Mutex());
    const LONG width = outer.right - outer.left;
    const LONG height = outer.bottom - outer.top;
    // Left and top are held within the window, right and bottom within what those leave, so the
    // frame cannot exceed the window. With outer left 0 and width 100, an answer of left 80 and
    // right 70 gives 80 on the left and, instead of 30, only 20 on the right.
    window->clientInsets.left = std::clamp<LONG>(rect.left - outer.left, 0, width);
    window->clientInsets.top = std::clamp<LONG>(rect.top - outer.top, 0, height);
    window->clientInsets.right =
        std::clamp<LONG>(outer.right - rect.right, 0, width - window->clientInsets.left);
    window->clientInsets.bottom =
        std::clamp<LONG>(outer.bottom - rect.bottom, 0, height - window->clientInsets.top);
    window->ncDirty = true;
}

} // namespace platform::user

// Failures before Add leave nothing behind. After it a refusal has to go through DestroyWindow, so
// the destroy messages can reach a window whose WM_CREATE never ran.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    const auto windowClass = platform::user::FindWindowClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    // Only windows in this process's table qualify, so a handle that IsWindow accepts through
    // RemoteWindows is refused as a parent.
    if (parent != nullptr && !WindowTable::Instance().Find(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (child && parent == nullptr) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    DefaultPlacement(child, x, y, width, height);

    auto queue = platform::user::ThreadQueue::Current();
    auto window = std::make_shared<Window>();
    window->threadId = GetCurrentThreadId();
    // Held weakly: the window does not keep its thread's queue alive, so code that uses it must
    // lock the pointer and check the result.
    window->queue = queue;
    window->windowClass = windowClass;
    window->proc = windowClass->proc;
    // Shown, minimised or maximised only once created, as ShowWindow does it.
    window->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    window->exStyle = exStyle;
    window->parent = child ? parent : nullptr;
    window->owner = child ? nullptr : platform::user::RootOf(parent);
    window->id = child ? reinterpret_cast<UINT_PTR>(menu) : 0;
    window->instance = instance;
    window->extra.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    window->text = windowName ? windowName : "";
    // A negative size becomes 0 instead of an inverted rectangle. The defaults 26 and 1024 give
    // left 26 and right 1050.
    window->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    const HWND hwnd = WindowTable::Instance().Add(window);

    // Carries the caller's style with the show bits, which the record lacks. Height stands before
    // width and y before x, as CREATESTRUCT declares them.
    CREATESTRUCT cs{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                    windowName, className, exStyle};
    if (!child) {
        platform::user::ApplyMinMaxInfo(hwnd);
    }
    // A window that is already gone also answers 0; DestroyWindow then finds nothing and creation
    // still returns null.
    if (!platform::user::CallWindowProcOf(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // Done before WM_CREATE, so the handler already finds the insets that WM_NCCALCSIZE gave.
    platform::user::UpdateClientInsets(hwnd);
    if (platform::user::CallWindowProcOf(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) {
        return nullptr; // destroyed by its own creation handlers
    }
    // The caller's style is passed because the show bits were stripped from the record. The handle
    // is checked once more afterwards, so one that has ended by then is not returned.
    platform::user::NotifyWindowCreated(hwnd, style);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance,
                          param);
}

// Sends WM_DESTROY through the whole tree before SendNcDestroy starts removing records, so a
// child's WM_DESTROY handler can still reach its parent by handle.
BOOL DestroyWindow(HWND hwnd) {
    const auto window = FindOrFail(hwnd);
    if (!window) {
        return FALSE;
    }
    if (window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    WindowTable& table = WindowTable::Instance();
    {
        std::lock_guard lock(table.Mutex());
        if (window->destroying) {
            return TRUE; // already on its way; the outer destruction ends it
        }
    }
    // Owned windows go first.
    std::vector<HWND> owned;
    {
        // Collected under the lock but destroyed after it is released, as each DestroyWindow call
        // takes the lock itself and runs window procedures.
        std::lock_guard lock(table.Mutex());
        for (HWND top : table.TopLevels()) {
            if (auto w = table.Find(top); w && w->owner == hwnd) {
                owned.push_back(top);
            }
        }
    }
    for (HWND o : owned) {
        DestroyWindow(o);
    }
    platform::user::PrepareDestroy(hwnd);
    SendDestroy(hwnd);
    SendNcDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    if (WindowTable::Instance().Find(hwnd)) {
        return TRUE;
    }
    return platform::user::RemoteWindows::Instance().Exists(hwnd) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    if (parent == nullptr || hwnd == parent) {
        return FALSE;
    }
    return WindowTable::Instance().IsSelfOrDescendant(hwnd, parent) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    const auto window = WindowTable::Instance().Find(hwnd);
    if (!window) {
        // A window of another process of the user: the process whose endpoint answers for it. Its
        // thread is given as that process's main thread, whose id on Linux is the process id; being
        // another process's, it is never the id of one of this process's threads.
        const DWORD owner = platform::user::RemoteWindows::Instance().OwnerProcess(hwnd);
        // An owner of 0 means that no process was found; processId is then left as it was.
        if (owner != 0 && processId != nullptr) {
            *processId = owner;
        }
        return owner;
    }
    if (processId != nullptr) {
        *processId = GetCurrentProcessId();
    }
    return window->threadId;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
    const auto window = FindOrFail(hwnd);
    // A maxCount of 0 or less must stop here, since the cast below would turn -1 into a huge
    // buffer size.
    if (!window || buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    return static_cast<int>(
        platform::CopyGbk(buffer, static_cast<std::size_t>(maxCount), window->windowClass->name));
}

// The listed negative indices name record fields; others count as byte offsets into the window's
// extra bytes, where a negative one fails.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    const Window* window = WindowTable::Instance().FindRecent(hwnd); // asked for on every control message
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::lock_guard lock(WindowTable::Instance().Mutex());
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
    case GWLP_ID:
        return static_cast<LONG_PTR>(window->id);
    case GWL_STYLE:
        // Going through LONG extends the sign, so a style with bit 31 set comes back negative, the
        // same number that GetWindowLong returns.
        return static_cast<LONG_PTR>(static_cast<LONG>(window->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(window->exStyle));
    case GWLP_USERDATA:
        return window->userData;
    default:
        break;
    }
    // The whole value must fit: with 16 extra bytes and an eight-byte LONG_PTR, index 8 is the
    // last accepted and 9 fails.
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > window->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    LONG_PTR value = 0;
    // Copied bytewise because the offset need not be aligned for a LONG_PTR.
    std::memcpy(&value, window->extra.data() + index, sizeof value);
    return value;
}

// Styles take a path of their own, since they send messages and cannot hold the lock throughout.
// The other indices send none and are handled under a single lock.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    const auto window = FindOrFail(hwnd);
    if (!window) {
        return 0;
    }
    WindowTable& table = WindowTable::Instance();
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        STYLESTRUCT change{};
        {
            std::lock_guard lock(table.Mutex());
            change.styleOld = index == GWL_STYLE ? window->style : window->exStyle;
        }
        change.styleNew = static_cast<DWORD>(value);
        const WPARAM which = static_cast<WPARAM>(static_cast<LONG_PTR>(index));
        // The procedure gets a pointer to the change and may alter styleNew; what it leaves there
        // is stored, not necessarily the caller's value.
        platform::user::CallWindowProcOf(hwnd, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&change));
        {
            std::lock_guard lock(table.Mutex());
            (index == GWL_STYLE ? window->style : window->exStyle) = change.styleNew;
        }
        platform::user::CallWindowProcOf(hwnd, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&change));
        return static_cast<LONG_PTR>(static_cast<LONG>(change.styleOld));
    }
    std::lock_guard lock(table.Mutex());
    LONG_PTR old = 0;
    switch (index) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(window->proc);
        // Stored atomically because the inline CallWindowProcOf reads the procedure without the
        // lock.
        __atomic_store_n(&window->proc, reinterpret_cast<WNDPROC>(value), __ATOMIC_RELEASE);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(window->instance);
        window->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_HWNDPARENT:
        if (window->parent != nullptr) {
            return 0; // a child's parent changes through SetParent
        }
        old = reinterpret_cast<LONG_PTR>(window->owner);
        window->owner = reinterpret_cast<HWND>(value);
        return old;
    case GWLP_ID:
        old = static_cast<LONG_PTR>(window->id);
        // The parent is rewritten unchanged so that the count moves with the id. From 4 it goes to
        // 5 and then 6, and an unlocked reader that saw 4 before and 6 after gets no pair.
        platform::user::SetParentAndId(*window, window->parent, static_cast<UINT_PTR>(value));
        return old;
    case GWLP_USERDATA:
        old = window->userData;
        window->userData = value;
        return old;
    default:
        break;
    }
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > window->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    std::memcpy(&old, window->extra.data() + index, sizeof old);
    std::memcpy(window->extra.data() + index, &value, sizeof value);
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
    return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

// Names that GbkToLower folds alike share one entry, so setting one again replaces its handle.
BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    const auto window = FindOrFail(hwnd);
    if (!window || name == nullptr) {
        return FALSE;
    }
    std::lock_guard lock(WindowTable::Instance().Mutex());
    window->props[platform::GbkToLower(name)] = data;
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    const auto window = WindowTable::Instance().Find(hwnd);
    if (!window || name == nullptr) {
        return nullptr;
    }
    std::lock_guard lock(WindowTable::Instance().Mutex());
    const auto it = window->props.find(platform::GbkToLower(name));
    // A property stored with a null handle looks the same to the caller as one that was never set.
    return it == window->props.end() ? nullptr : it->second;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    const auto window = WindowTable::Instance().Find(hwnd);
    if (!window || name == nullptr) {
        return nullptr;
    }
    std::lock_guard lock(WindowTable::Instance().Mutex());
    const auto it = window->props.find(platform::GbkToLower(name));
    if (it == window->props.end()) {
        return nullptr;
    }
    HANDLE data = it->second;
    // Only the entry is dropped; the handle goes back to the caller, and nothing is released here.
    window->props.erase(it);
    return data;
}
