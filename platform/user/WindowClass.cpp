/*
 * Keeps the process's window classes in one registry, keyed by folded name, and converts between
 * the WNDCLASS structures and the WindowClass records stored there. Both registration calls end in
 * Register, which refuses duplicates and gives out atoms, while the other calls look classes up
 * with FindWindowClass. Records are shared and constant, so a result stays usable after the lock
 * is released and even after the class is unregistered.
 */
#include "platform/user/WindowClass.h"

#include "platform/base/Gbk.h"
#include "platform/base/LastError.h"

#include <map>
#include <mutex>

namespace platform::user {
namespace {

struct ClassRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const WindowClass>> byName; // folded names
    ATOM nextAtom = 0xC000;
};
ClassRegistry& TheClasses() {
    // Never deleted, so the registry can still be used while static objects are destroyed at exit.
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

// A class argument below 0x10000 is an atom such as 0xC001, not a pointer. Null passes this test
// too, so FindWindowClass rules it out first.
bool IsAtom(LPCSTR name) {
    return reinterpret_cast<UINT_PTR>(name) < 0x10000;
}

ATOM Register(WindowClass wc) {
    if (wc.name.empty() || wc.proc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ClassRegistry& r = TheClasses();
    std::lock_guard lock(r.mutex);
    const std::string key = GbkToLower(wc.name);
    if (r.byName.count(key) != 0) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // Numbered only after the duplicate check, so a refused name uses up no atom: the first class
    // gets 0xC000, the next 0xC001. The atom is copied out before the record is moved away.
    wc.atom = r.nextAtom++;
    const ATOM atom = wc.atom;
    r.byName.emplace(key, std::make_shared<const WindowClass>(std::move(wc)));
    return atom;
}

} // namespace

std::shared_ptr<const WindowClass> FindWindowClass(LPCSTR name) {
    if (name == nullptr) {
        return nullptr;
    }
    ClassRegistry& r = TheClasses();
    std::lock_guard lock(r.mutex);
    if (IsAtom(name)) {
        const ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(name));
        // The map is ordered by name, so an atom has to be searched for entry by entry.
        for (const auto& [key, wc] : r.byName) {
            if (wc->atom == atom) {
                return wc;
            }
        }
        return nullptr;
    }
    const auto it = r.byName.find(GbkToLower(name));
    return it == r.byName.end() ? nullptr : it->second;
}

} // namespace platform::user

using platform::user::WindowClass;

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr ||
        reinterpret_cast<UINT_PTR>(wc->lpszClassName) < 0x10000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    // A negative count becomes 0, since CreateWindowEx converts it to an unsigned size for the
    // extra bytes.
    c.windowExtra = wc->cbWndExtra > 0 ? wc->cbWndExtra : 0;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.smallIcon = wc->hIconSm;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    return platform::user::Register(std::move(c));
}

ATOM RegisterClass(const WNDCLASS* wc) {
    if (wc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                        wc->cbWndExtra,     wc->hInstance,    wc->hIcon,         wc->hCursor,
                        wc->hbrBackground,  wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassEx(&ex);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    const auto wc = platform::user::FindWindowClass(className);
    if (!wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    auto& r = platform::user::TheClasses();
    std::lock_guard lock(r.mutex);
    // Erased by the record's own name, because className may be an atom.
    r.byName.erase(platform::GbkToLower(wc->name)); // windows of the class keep their copy
    return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCSTR className, LPWNDCLASSEX out) {
    const auto wc = platform::user::FindWindowClass(className);
    if (!wc || out == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *out =
        WNDCLASSEX{sizeof(WNDCLASSEX), wc->style,  wc->proc,       0,       wc->windowExtra, wc->instance,
                   wc->icon,           wc->cursor, wc->background, nullptr, className,       wc->smallIcon};
    return TRUE;
}

// Goes through the extended form and leaves out the small icon, which WNDCLASS cannot hold. The
// returned class name is the caller's own pointer.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS out) {
    WNDCLASSEX ex{};
    if (out == nullptr || !GetClassInfoEx(instance, className, &ex)) {
        return FALSE;
    }
    *out = WNDCLASS{ex.style, ex.lpfnWndProc, ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                    ex.hIcon, ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return TRUE;
}
