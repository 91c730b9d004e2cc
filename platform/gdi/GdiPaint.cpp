#include "platform/gdi/GdiPaint.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ObjectTable.h"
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
} // namespace

void SetWindowSurfaces(IWindowSurfaces* surfaces) {
    g_surfaces = surfaces;
}
IWindowSurfaces* WindowSurfaces() {
    return g_surfaces;
}

} // namespace platform::gdi

namespace {

HDC NewWindowDevice(HWND hWnd, bool client, const Region* limit) {
    auto* surfaces = platform::gdi::WindowSurfaces();
    if (hWnd == nullptr) {
        return ObjectTable::Instance().AddAs<HDC>(DeviceContext::CreateScreen());
    }
    WindowTarget target;
    if (surfaces == nullptr || !surfaces->Target(hWnd, client, target) || target.surface == nullptr) {
        return nullptr;
    }
    Region clip = target.clip;
    if (limit != nullptr) {
        Region update = *limit;
        update.Offset(target.origin.x, target.origin.y);
        clip = clip.Intersect(update);
    }
    auto dc = DeviceContext::CreateOnSurface(target.surface, target.origin, std::move(clip));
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
    Region update;
    bool erase = false;
    if (!surfaces->TakeUpdate(hWnd, update, erase)) {
        return nullptr;
    }
    HDC hdc = NewWindowDevice(hWnd, true, &update);
    if (hdc == nullptr) {
        return nullptr;
    }
    bool erased = erase && surfaces->EraseBackground(hWnd, hdc);
    *paint = PAINTSTRUCT{};
    paint->hdc = hdc;
    paint->fErase = erase && !erased ? TRUE : FALSE; // the window must still erase
    paint->rcPaint = update.Box();
    return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* paint) {
    if (paint == nullptr) {
        return FALSE;
    }
    if (auto* surfaces = platform::gdi::WindowSurfaces()) {
        surfaces->EndPaint(hWnd);
    }
    ForgetDevice(paint->hdc);
    return TRUE;
}
