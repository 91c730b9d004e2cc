/*
 * Adapts the window surface store to the interface the drawing layer calls, by passing calls on to
 * the store's single instance. InstallStoreSurfaces registers the adapter, which keeps no state of
 * its own.
 */
#include "platform/display/StoreSurfaces.h"

#include "platform/gdi/WindowSurfaces.h"
#include "platform/user/WindowSurfaceStore.h"

namespace platform::display {

namespace {

class StoreSurfaces : public platform::gdi::IWindowSurfaces {
public:
    bool Target(HWND hWnd, bool client, platform::gdi::WindowTarget& out) override {
        platform::user::SurfaceTarget target;
        if (!Store().Target(hWnd, client, target)) {
            return false;
        }
        out.surface = target.surface;
        out.origin = target.origin;
        // The local target is not used after this, so its clip region can be moved out.
        out.clip = std::move(target.clip);
        return true;
    }
    bool TakeUpdate(HWND hWnd, platform::gdi::Region& update, bool& erase) override {
        return Store().TakeUpdate(hWnd, update, erase);
    }
    bool EraseBackground(HWND hWnd, HDC hdc) override { return Store().EraseBackground(hWnd, hdc); }
    void EndPaint(HWND) override {}
    void SurfaceChanged(HWND hWnd, const RECT& area) override { Store().SurfaceChanged(hWnd, area); }

private:
    static platform::user::WindowSurfaceStore& Store() {
        return platform::user::WindowSurfaceStore::Instance();
    }
};

} // namespace

void InstallStoreSurfaces() {
    // Static because its address is registered: the object must outlive this call. Surfaces
    // registered earlier are left in place.
    static StoreSurfaces surfaces;
    if (platform::gdi::WindowSurfaces() == nullptr) {
        platform::gdi::SetWindowSurfaces(&surfaces);
    }
}

} // namespace platform::display
