#pragma once
// Helpers the parts of the window model share. Functions named ...Locked expect the window table's
// lock to be held; the others take it themselves and may call window procedures.

#include "platform/base/Types.h"
#include "platform/gdi/Region.h"
#include "platform/user/Window.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::user {

// The top-level window at the root of the window's parents (the window itself when top-level).
HWND RootOf(HWND hwnd);
// The window and all its parents have WS_VISIBLE.
bool IsVisibleLocked(const Window& window);
// The screen position of the window's top-left corner and of its client area's.
POINT WindowOriginLocked(const Window& window);
POINT ClientOriginLocked(const Window& window);
// The client area's size.
SIZE ClientSizeLocked(const Window& window);
// The top-level window's surface position of the window's top-left corner.
POINT SurfaceOriginLocked(const Window& window);
// The part of the window (client area or whole window) that shows, in surface coordinates of its
// top-level window: clipped by its parents, its children and siblings as its styles ask, and by the
// window regions. `overChildren` leaves the children in even when the window clips them.
gdi::Region VisibleRegionLocked(const Window& window, bool client, bool overChildren = false);

// Adds to the update region (client coordinates; null: the whole client area). Children below the
// area are included when `children` is 1, excluded when 0, and included unless the window clips its
// children when -1.
void InvalidateWindow(HWND hwnd, const gdi::Region* region, bool erase, int children);
void ValidateWindow(HWND hwnd, const gdi::Region* region);
// What `part` (the parent's client coordinates) covers of the parent's shown children: their
// client parts, returned for invalidating, and their frames, marked to be drawn again (a frame
// holds the border and the scroll bars). Called with the window table's lock held.
std::vector<std::pair<HWND, gdi::Region>> CoverChildrenLocked(const Window& parent, const gdi::Region& part);

// The first visible, enabled window under a screen point, skipping `skip` and its children.
HWND HitTestAt(POINT screen, HWND skip = nullptr);

// Activation and focus (Focus.cpp).
HWND Activate(HWND top, WORD how);
// After a window was hidden or is going: activation and focus move elsewhere.
void ForgetActiveAndFocus(HWND hwnd, bool destroying);

// Hot keys of a window that goes (HotKeys.cpp); the hot key for a key press, if any.
void DropHotKeys(HWND hwnd);
bool DeliverHotKey(int virtualKey);

// DefWindowProc's share of mouse and drag handling (Input.cpp).
LRESULT DefaultHitTest(HWND hwnd, POINT screen);
void BeginDrag(HWND hwnd, int hit, POINT screen);
bool DefaultSetCursor(HWND hwnd, int hit);

// Runs `work` on the window's own thread, as Windows sends another thread's messages there, and
// returns its result; `whenGone` when the window or its thread is gone.
LRESULT OnWindowThread(HWND hwnd, std::function<LRESULT()> work, LRESULT whenGone);
// True when the calling thread is not the window's (and the window is one of this process).
bool IsOtherThreadsWindow(HWND hwnd);

// The paint message source for thread queues (Paint.cpp).
void InstallPaintSource();

} // namespace platform::user
