/*
 * Makes devices that draw on window surfaces and brackets painting with them. The surfaces come
 * from SetWindowSurfaces; before it is called, only a null window, meaning the screen, yields a
 * device. GetDC, GetWindowDC, GetDCEx and BeginPaint share NewWindowDevice, which enters the
 * device in the object table and notes its window in a map under a mutex; ReleaseDC and EndPaint
 * undo both. While a RedirectedPaint for the window lives on the calling thread, BeginPaint uses
 * its clip instead of the window's pending update.
 */
#include "platform/gdi/GdiPaint.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiDc.h"
#include "platform/gdi/GdiDcEx.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/PaintRedirect.h"
#include "platform/gdi/WindowSurfaces.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

using platform::gdi::DeviceContext;
using platform::gdi::DeviceOf;
using platform::gdi::ObjectTable;
using platform::gdi::Region;
using platform::gdi::WindowTarget;

namespace platform::gdi {

namespace {
std::atomic<IWindowSurfaces*> g_surfaces{nullptr};

// Which window each window device draws on.
struct WindowDevices {
    std::mutex mutex;
    std::unordered_map<UINT_PTR, HWND> windows;
};
WindowDevices& Devices() {
    static WindowDevices devices;
    return devices;
}

// The innermost redirection of this thread; each one links outwards through m_outer, so nested
// ones form a stack.
thread_local RedirectedPaint* t_redirected = nullptr;
} // namespace

RedirectedPaint::RedirectedPaint(HWND hWnd, Region surfaceClip)
    : m_hWnd(hWnd), m_clip(std::move(surfaceClip)), m_outer(t_redirected) {
    t_redirected = this;
}

RedirectedPaint::~RedirectedPaint() {
    // This is right only if redirections end in the reverse order of their start, as scoped locals
    // do.
    t_redirected = m_outer;
}

const RedirectedPaint* RedirectedPaint::Of(HWND hWnd) {
    // The search runs from the inside out, so for a window redirected twice the latest clip wins.
    for (const RedirectedPaint* r = t_redirected; r != nullptr; r = r->m_outer) {
        if (r->m_hWnd == hWnd) {
            return r;
        }
    }
    return nullptr;
}

void SetWindowSurfaces(IWindowSurfaces* surfaces) {
    g_surfaces = surfaces;
}
IWindowSurfaces* WindowSurfaces() {
    return g_surfaces;
}

} // namespace platform::gdi

namespace {

// `limit` is in client (or window) coordinates; `surfaceClip`, when given, replaces the window's
// visible region; `parentClip` takes the parent's visible client area instead.
HDC NewWindowDevice(HWND hWnd, bool client, const Region* limit, const Region* surfaceClip = nullptr,
                    bool parentClip = false) {
    auto* surfaces = platform::gdi::WindowSurfaces();
    if (hWnd == nullptr) {
        // The screen's device gets no entry in the window map, so WindowFromDC returns null for
        // it.
        return ObjectTable::Instance().AddAs<HDC>(DeviceContext::CreateScreen());
    }
    WindowTarget target;
    const bool found = surfaces != nullptr && (parentClip ? surfaces->ParentClipTarget(hWnd, target)
                                                          : surfaces->Target(hWnd, client, target));
    if (!found || target.surface == nullptr) {
        return nullptr;
    }
    Region clip = surfaceClip != nullptr ? *surfaceClip : target.clip;
    if (limit != nullptr) {
        Region update = *limit;
        // The limit must be moved into surface coordinates before it meets the clip: with the
        // origin at (10, 20), a limit of (0, 0)-(50, 50) becomes (10, 20)-(60, 70).
        update.Offset(target.origin.x, target.origin.y);
        clip = clip.Intersect(update);
    }
    auto dc = DeviceContext::CreateOnSurface(target.surface, target.origin, std::move(clip));
    // The listener asks for the surfaces at each change instead of keeping the pointer, so a
    // device still in use after SetWindowSurfaces(nullptr) reports nothing.
    dc->SetChangeListener([hWnd](const RECT& area) {
        if (auto* s = platform::gdi::WindowSurfaces()) {
            s->SurfaceChanged(hWnd, area);
        }
    });
    HDC hdc = ObjectTable::Instance().AddAs<HDC>(dc);
    auto& devices = platform::gdi::Devices();
    std::lock_guard lock(devices.mutex);
    devices.windows[reinterpret_cast<UINT_PTR>(hdc)] = hWnd;
    return hdc;
}

// The map entry goes before the handle is given back; the other way round, a new device that
// received the same handle value could lose its entry. The lock is released before the table is
// called.
void ForgetDevice(HDC hdc) {
    auto& devices = platform::gdi::Devices();
    {
        std::lock_guard lock(devices.mutex);
        devices.windows.erase(reinterpret_cast<UINT_PTR>(hdc));
    }
    ObjectTable::Instance().Remove(reinterpret_cast<UINT_PTR>(hdc));
}

} // namespace

HDC GetDC(HWND hWnd) {
    return NewWindowDevice(hWnd, true, nullptr);
}

HDC GetWindowDC(HWND hWnd) {
    return NewWindowDevice(hWnd, false, nullptr);
}

HDC GetDCEx(HWND hWnd, HRGN clip, DWORD flags) {
    if (clip != nullptr) {
        return nullptr;
    }
    if ((flags & DCX_PARENTCLIP) != 0 && (flags & DCX_WINDOW) == 0 && hWnd != nullptr) {
        // A top-level window has no parent to take the visible part of: its own device.
        if (const HDC hdc = NewWindowDevice(hWnd, true, nullptr, nullptr, true)) {
            return hdc;
        }
    }
    return NewWindowDevice(hWnd, (flags & DCX_WINDOW) == 0, nullptr);
}

int ReleaseDC(HWND hWnd, HDC hdc) {
    (void)hWnd;
    auto dc = DeviceOf(hdc);
    if (!dc || dc->IsMemory()) {
        return 0;
    }
    ForgetDevice(hdc);
    return 1;
}

HWND WindowFromDC(HDC hdc) {
    auto& devices = platform::gdi::Devices();
    std::lock_guard lock(devices.mutex);
    auto it = devices.windows.find(reinterpret_cast<UINT_PTR>(hdc));
    return it == devices.windows.end() ? nullptr : it->second;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT paint) {
    auto* surfaces = platform::gdi::WindowSurfaces();
    if (surfaces == nullptr || paint == nullptr) {
        return nullptr;
    }
    if (const auto* redirected = platform::gdi::RedirectedPaint::Of(hWnd)) {
        // The pending update is not taken here, so it stays with the window; the limit is null and
        // the redirection's clip alone bounds the drawing.
        HDC hdc = NewWindowDevice(hWnd, true, nullptr, &redirected->Clip());
        if (hdc == nullptr) {
            return nullptr;
        }
        const bool erased = surfaces->EraseBackground(hWnd, hdc);
        *paint = PAINTSTRUCT{};
        paint->hdc = hdc;
        paint->fErase = erased ? FALSE : TRUE;
        ::GetClipBox(hdc, &paint->rcPaint);
        return hdc;
    }
    Region update;
    bool erase = false;
    if (!surfaces->TakeUpdate(hWnd, update, erase)) {
        return nullptr;
    }
    HDC hdc = NewWindowDevice(hWnd, true, &update);
    if (hdc == nullptr) {
        return nullptr;
    }
    // The device has to exist by now because the background is erased through it; without a
    // request to erase, EraseBackground is not called.
    bool erased = erase && surfaces->EraseBackground(hWnd, hdc);
    *paint = PAINTSTRUCT{};
    paint->hdc = hdc;
    paint->fErase = erase && !erased ? TRUE : FALSE; // the window must still erase
    // The box of the whole update in client coordinates; the device's clip can be smaller, as it
    // is also cut to the visible region.
    paint->rcPaint = update.Box();
    return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* paint) {
    if (paint == nullptr) {
        return FALSE;
    }
    auto* surfaces = platform::gdi::WindowSurfaces();
    // Pairs with TakeUpdate, which a redirected BeginPaint skips. The redirection must therefore
    // outlive EndPaint, or the surfaces would be told of the end of a paint they never started.
    if (surfaces != nullptr && platform::gdi::RedirectedPaint::Of(hWnd) == nullptr) {
        surfaces->EndPaint(hWnd);
    }
    ForgetDevice(paint->hdc);
    return TRUE;
}
