/*
 * Answers questions about the window tree from the process's WindowTable, and moves windows within
 * it. The enumerations and searches copy a child or sibling list under the table's lock and walk
 * the copy, so callbacks run without that lock and may change the tree. GetParent and GetDlgCtrlID
 * try an unlocked read first and lock only for what it cannot answer. SetParent rewrites the links
 * in one locked step, then repaints after releasing the lock. FindWindow turns to other processes
 * when no window here matches.
 */
#include "platform/user/WindowTree.h"
#include "platform/user/User.h"

#include "platform/base/Gbk.h"
#include "platform/base/LastError.h"
#include "platform/user/Messages.h"
#include "platform/user/Presenter.h"
#include "platform/user/RemoteWindows.h"
#include "platform/user/Styles.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <functional>

using platform::user::Window;
using platform::user::WindowTable;

namespace {

// Returns a copy, so the caller can walk it unlocked; a handle in it may be gone by the time it is
// used. Empty for an unknown handle.
std::vector<HWND> SiblingsSnapshot(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    std::lock_guard lock(table.Mutex());
    const auto window = table.Find(hwnd);
    if (!window) {
        return {};
    }
    const std::vector<HWND>* siblings = table.SiblingsOf(*window);
    return siblings ? *siblings : std::vector<HWND>{};
}

// Null stands for the top-level list, so a handle that is unknown gives an empty list but a null
// one does not.
std::vector<HWND> ChildrenSnapshot(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    std::lock_guard lock(table.Mutex());
    if (hwnd == nullptr) {
        return table.TopLevels();
    }
    const auto window = table.Find(hwnd);
    return window ? window->children : std::vector<HWND>{};
}

// Reads the window's class and text, so the caller holds the table's lock. A null argument matches
// anything.
bool Matches(const Window& window, LPCSTR className, LPCSTR windowName) {
    if (className != nullptr) {
        // A class name below 0x10000 is an atom carried in the pointer's value and must not be
        // read as a string.
        if (reinterpret_cast<UINT_PTR>(className) < 0x10000) {
            if (window.windowClass->atom != reinterpret_cast<UINT_PTR>(className)) {
                return false;
            }
        } else if (!platform::GbkEqualsNoCase(window.windowClass->name, className)) {
            return false;
        }
    }
    // Unlike the class name, the title must be equal byte for byte, case included.
    return windowName == nullptr || window.text == windowName;
}

// Depth first, each window before its own children. False from the visitor unwinds every level of
// the recursion, so nothing more is visited.
bool EnumDescendants(HWND parent, const std::function<bool(HWND)>& visit) {
    for (HWND child : ChildrenSnapshot(parent)) {
        // An earlier visit may have destroyed this window after the list was copied.
        if (!WindowTable::Instance().Find(child)) {
            continue;
        }
        // If the visit destroys the child, its own snapshot comes back empty and the walk goes on
        // with the next sibling.
        if (!visit(child) || !EnumDescendants(child, visit)) {
            return false;
        }
    }
    return true;
}

// A child's parent; a top-level WS_POPUP window's owner. The table's lock is held.
HWND ParentLocked(const Window& window) {
    if (window.parent != nullptr) {
        return window.parent;
    }
    return (window.style & WS_POPUP) != 0 ? window.owner : nullptr;
}

} // namespace

HWND GetParent(HWND hwnd) {
    int id = 0;
    return platform::user::ParentAndId(hwnd, &id);
}

// Null means failure, but also success for a window that had no parent before.
HWND SetParent(HWND hwnd, HWND newParent) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    // Putting a window under itself or one of its descendants would close a loop in the parent
    // links.
    if (!window || (newParent != nullptr && !table.Find(newParent)) ||
        (newParent != nullptr && table.IsSelfOrDescendant(newParent, hwnd))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND oldParent = nullptr;
    // Taken before the move: afterwards RootOf would follow the new parent, and the old top-level
    // window could not be presented again.
    HWND oldRoot = platform::user::RootOf(hwnd);
    bool visible = false;
    {
        std::lock_guard lock(table.Mutex());
        oldParent = window->parent;
        visible = platform::user::IsVisibleLocked(*window);
        // SiblingsOf goes by the window's present parent, so the handle must leave its old list
        // before the parent is changed.
        if (std::vector<HWND>* siblings = table.SiblingsOf(*window)) {
            std::erase(*siblings, hwnd);
        }
        platform::user::SetParentAndId(*window, newParent, window->id);
        // The window enters at the front of its new list, above its new siblings. A child has no
        // owner, so the owner link is dropped here.
        if (newParent != nullptr) {
            window->owner = nullptr;
            table.Find(newParent)->children.insert(table.Find(newParent)->children.begin(), hwnd);
        } else {
            table.TopLevels().insert(table.TopLevels().begin(), hwnd);
        }
    }
    // The old parent has to repaint the area the window covered; the visibility was read before
    // the move, while the old ancestors still counted.
    if (visible && oldParent != nullptr) {
        RECT was{};
        {
            std::lock_guard lock(table.Mutex());
            was = window->rect;
        }
        const platform::gdi::Region area(was);
        platform::user::InvalidateWindow(oldParent, &area, true, 1);
    }
    platform::user::InvalidateWindow(hwnd, nullptr, true, 1);
    // With no old parent the window was itself top-level, so the presenter is told about it
    // directly; otherwise the old root is presented without it.
    if (oldParent == nullptr) {
        if (auto* presenter = platform::user::CurrentPresenter()) {
            presenter->WindowGone(hwnd);
        }
    } else {
        platform::user::PresentTopLevel(oldRoot);
    }
    platform::user::PresentTopLevel(platform::user::RootOf(hwnd));
    return oldParent;
}

HWND GetWindow(HWND hwnd, UINT command) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // These commands do not need the sibling list; the others fall through to the second switch.
    switch (command) {
    case GW_CHILD: {
        const std::vector<HWND> children = ChildrenSnapshot(hwnd);
        return children.empty() ? nullptr : children.front();
    }
    case GW_OWNER: {
        std::lock_guard lock(table.Mutex());
        return window->owner;
    }
    case GW_ENABLEDPOPUP: {
        std::lock_guard lock(table.Mutex());
        // The list is front first, so the first match is the frontmost visible, enabled window
        // owned by hwnd.
        for (HWND top : table.TopLevels()) {
            const auto w = table.Find(top);
            if (w && w->owner == hwnd && (w->style & WS_VISIBLE) != 0 && (w->style & WS_DISABLED) == 0) {
                return top;
            }
        }
        return nullptr;
    }
    default:
        break;
    }
    const std::vector<HWND> siblings = SiblingsSnapshot(hwnd);
    if (siblings.empty()) {
        return nullptr;
    }
    // With siblings A, B, C and hwnd B, GW_HWNDNEXT gives C and GW_HWNDPREV gives A; past either
    // end the answer is null.
    const auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return it == siblings.end() || it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings.begin() || it == siblings.end() ? nullptr : *(it - 1);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// Null asks for the frontmost top-level window.
HWND GetTopWindow(HWND hwnd) {
    const std::vector<HWND> children = ChildrenSnapshot(hwnd);
    return children.empty() ? nullptr : children.front();
}

HWND GetNextWindow(HWND hwnd, UINT command) {
    return GetWindow(hwnd, command);
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return nullptr;
    }
    switch (flags) {
    // Looks at the parent alone: a top-level window gives the desktop handle here, even where
    // GetParent would give its owner.
    case GA_PARENT: {
        std::lock_guard lock(table.Mutex());
        return window->parent != nullptr ? window->parent : GetDesktopWindow();
    }
    case GA_ROOT:
        return platform::user::RootOf(hwnd);
    case GA_ROOTOWNER: {
        HWND root = platform::user::RootOf(hwnd);
        // The lock is taken anew for each owner, so links can change between steps; the limit ends
        // the walk even if owners form a loop.
        for (int depth = 0; depth < 4096; ++depth) {
            const auto w = table.Find(root);
            HWND owner = nullptr;
            if (w) {
                std::lock_guard lock(table.Mutex());
                owner = w->owner;
            }
            if (owner == nullptr) {
                break;
            }
            root = owner;
        }
        return root;
    }
    default:
        return nullptr;
    }
}

// A null parent walks all top-level windows and their descendants. The result is TRUE even when
// the callback stopped the walk; EnumWindows returns FALSE then.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (proc == nullptr) {
        return FALSE;
    }
    EnumDescendants(parent, [&](HWND h) { return proc(h, lParam) != FALSE; });
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (proc == nullptr) {
        return FALSE;
    }
    for (HWND top : ChildrenSnapshot(nullptr)) {
        // Looked up again just before the call, since an earlier callback may have destroyed the
        // window.
        if (WindowTable::Instance().Find(top) && !proc(top, lParam)) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
    if (proc == nullptr) {
        return FALSE;
    }
    for (HWND top : ChildrenSnapshot(nullptr)) {
        // ThreadOf gives 0 for a window destroyed meanwhile, so it does not match a nonzero thread
        // id.
        if (WindowTable::Instance().ThreadOf(top) == threadId && !proc(top, lParam)) {
            return FALSE;
        }
    }
    return TRUE;
}

// Searches direct children only; when several share an id, the first in the list wins.
HWND GetDlgItem(HWND dialog, int id) {
    WindowTable& table = WindowTable::Instance();
    std::lock_guard lock(table.Mutex());
    const auto window = table.Find(dialog);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    for (HWND h : window->children) {
        // The id is widened as unsigned: -1 is compared as 4294967295, not sign-extended to
        // pointer width.
        if (const auto child = table.Find(h);
            child && child->id == static_cast<UINT_PTR>(static_cast<UINT>(id))) {
            return h;
        }
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    // The raw pointer is held by this thread's recent lookups, so no other lookup may come between
    // here and its last use.
    const Window* window = table.FindRecent(hwnd);
    if (!window) {
        return 0;
    }
    if (const auto child = platform::user::ParentAndIdUnlocked(*window)) {
        return child->parent != nullptr ? static_cast<int>(child->id) : 0;
    }
    // Reached when the unlocked read gave no answer; the lock makes parent and id belong together.
    std::lock_guard lock(table.Mutex());
    return window->parent != nullptr ? static_cast<int>(window->id) : 0;
}

HWND platform::user::ParentAndId(HWND hwnd, int* id) {
    WindowTable& table = WindowTable::Instance();
    const Window* window = table.FindRecent(hwnd);
    if (!window) {
        *id = 0;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A child's answer needs no lock; a top-level window's owner does.
    if (const auto child = ParentAndIdUnlocked(*window); child && child->parent != nullptr) {
        *id = static_cast<int>(child->id);
        return child->parent;
    }
    // Also the path for every top-level window: its id is reported as 0, and its owner counts only
    // with WS_POPUP.
    std::lock_guard lock(table.Mutex());
    *id = window->parent != nullptr ? static_cast<int>(window->id) : 0;
    return ParentLocked(*window);
}

HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
    WindowTable& table = WindowTable::Instance();
    // The desktop handle and null both mean the top-level windows.
    const std::vector<HWND> list = ChildrenSnapshot(parent == GetDesktopWindow() ? nullptr : parent);
    auto it = list.begin();
    if (childAfter != nullptr) {
        // The search starts behind childAfter, so passing the last result finds the next match; a
        // handle not in this list ends the search.
        it = std::find(list.begin(), list.end(), childAfter);
        if (it == list.end()) {
            return nullptr;
        }
        ++it;
    }
    std::lock_guard lock(table.Mutex());
    for (; it != list.end(); ++it) {
        if (const auto w = table.Find(*it); w && Matches(*w, className, windowName)) {
            return *it;
        }
    }
    return nullptr;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    if (HWND local = FindWindowEx(nullptr, nullptr, className, windowName)) {
        return local;
    }
    return platform::user::RemoteWindows::Instance().Find(className, windowName);
}

// A fixed handle, which FindWindowEx and GetAncestor treat as the parent of top-level windows.
HWND GetDesktopWindow() {
    return DwordToHandle<HWND>(0x0010);
}
