#pragma once
// Snapshots: any window, with its children, written to a PNG file, opaque, as it is on its
// top-level window's surface. Works the same on every presenter, and is what the tests compare.

#include "platform/base/Types.h"

#include <cairo.h>

namespace platform::display {

// False when the window has no surface yet or the file cannot be written.
bool WriteWindowPng(HWND hwnd, const char* path);
// `area` of a surface (surface coordinates) to a PNG file.
bool WriteSurfacePng(cairo_surface_t* surface, const RECT& area, const char* path);

} // namespace platform::display
