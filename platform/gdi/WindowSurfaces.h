#pragma once
// The seam through which the window model lends its surfaces to drawing: the window model (which
// links this library) installs an implementation; GetDC, GetWindowDC, BeginPaint and their partners
// ask it where a window draws.

#include "platform/gdi/Region.h"

#include <cairo.h>

namespace platform::gdi {

struct WindowTarget {
    cairo_surface_t* surface = nullptr; // the top-level window's memory surface
    POINT origin{0, 0};                 // where the device's (0, 0) lies on that surface
    Region clip;                        // where drawing may land, in surface coordinates
};

class IWindowSurfaces {
public:
    virtual ~IWindowSurfaces() = default;
    // Where `hWnd` draws: its client area (`client`) or its whole window. False if it is no window.
    virtual bool Target(HWND hWnd, bool client, WindowTarget& out) = 0;
    // `hWnd`'s client area with its parent's visible part for clip: what shows of the parent's
    // client area, its children included even where the parent clips them. False if it is no
    // child window.
    virtual bool ParentClipTarget(HWND hWnd, WindowTarget& out) = 0;
    // BeginPaint: takes the window's update region (client coordinates) and validates it; `erase`
    // tells whether the background is to be erased. False if it is no window.
    virtual bool TakeUpdate(HWND hWnd, Region& update, bool& erase) = 0;
    // Sends WM_ERASEBKGND with `hdc` (limited to the update region); true when the window erased.
    virtual bool EraseBackground(HWND hWnd, HDC hdc) = 0;
    virtual void EndPaint(HWND hWnd) = 0;
    // An area of a top-level surface was drawn (surface coordinates), for the presenter to show.
    virtual void SurfaceChanged(HWND hWnd, const RECT& area) = 0;
};

// Installs the window model's implementation (null removes it).
void SetWindowSurfaces(IWindowSurfaces* surfaces);
IWindowSurfaces* WindowSurfaces();

} // namespace platform::gdi
