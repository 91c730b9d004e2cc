#pragma once
// A window painted into a given part of its surface, whatever its update region.

#include "platform/base/Types.h"
#include "platform/gdi/Region.h"

namespace platform::gdi {

// While one lives, the window's BeginPaint on this thread paints into `surfaceClip` (surface
// coordinates) of its surface, whatever its update region: the update region is neither taken nor
// validated, the background is erased, the frame is left alone. This is how a child that fills
// nothing gets its parent's drawing under it, whether or not the parent clips its children.
class RedirectedPaint {
public:
    RedirectedPaint(HWND hWnd, Region surfaceClip);
    ~RedirectedPaint();
    RedirectedPaint(const RedirectedPaint&) = delete;
    RedirectedPaint& operator=(const RedirectedPaint&) = delete;

    // The innermost redirection of `hWnd` on this thread, or null.
    static const RedirectedPaint* Of(HWND hWnd);
    const Region& Clip() const { return m_clip; }

private:
    HWND m_hWnd;
    Region m_clip;
    RedirectedPaint* m_outer;
};

} // namespace platform::gdi
