// The drawing layer's window seam filled in by the window model: device contexts on windows draw
// into the surface store's surfaces, and BeginPaint takes the window's update region. Installed
// when the library loads, so that every program and test draws into real surfaces.

#include "platform/gdi/WindowSurfaces.h"
#include "platform/user/NonClientPaint.h"
#include "platform/user/WindowSurfaceStore.h"

namespace platform::user {
namespace {

class WindowSurfaceSeam : public gdi::IWindowSurfaces {
public:
    bool Target(HWND hWnd, bool client, gdi::WindowTarget& out) override {
        SurfaceTarget target;
        if (!Store().Target(hWnd, client, target)) {
            return false;
        }
        out.surface = target.surface;
        out.origin = target.origin;
        out.clip = std::move(target.clip);
        return true;
    }
    bool ParentClipTarget(HWND hWnd, gdi::WindowTarget& out) override {
        SurfaceTarget target;
        if (!Store().ParentClipTarget(hWnd, target)) {
            return false;
        }
        out.surface = target.surface;
        out.origin = target.origin;
        out.clip = std::move(target.clip);
        return true;
    }
    // The frame (edges, caption, scroll bars) is drawn with the client area: before it, and after it when
    // painting the client changed them.
    bool TakeUpdate(HWND hWnd, gdi::Region& update, bool& erase) override {
        PaintFrameIfDirty(hWnd);
        return Store().TakeUpdate(hWnd, update, erase);
    }
    bool EraseBackground(HWND hWnd, HDC hdc) override { return Store().EraseBackground(hWnd, hdc); }
    void EndPaint(HWND hWnd) override { PaintFrameIfDirty(hWnd); }
    void SurfaceChanged(HWND hWnd, const RECT& area) override { Store().SurfaceChanged(hWnd, area); }

private:
    static WindowSurfaceStore& Store() { return WindowSurfaceStore::Instance(); }
};

// The seam is a constant-initialised pointer in the drawing layer, so this may run in any order
// with the other libraries' initialisers.
const bool installed = [] {
    static WindowSurfaceSeam seam;
    gdi::SetWindowSurfaces(&seam);
    return true;
}();

} // namespace
} // namespace platform::user
