#pragma once
// Cursor handles: the system cursors and the images a resource loader hands in with their hot spot.

#include "platform/base/Types.h"
#include "platform/user/Presenter.h"

#include <functional>
#include <optional>

namespace platform::user {

// Finds a numbered or named cursor resource of a module: the image (an icon handle) and its hot spot.
// The platform's own loader, in place from the start, takes the cursors the programs registered in
// the resource store (platform/gdi/ResourceStore.h); an empty loader puts it back.
using CursorResourceLoader = std::function<std::optional<CursorShape>(HINSTANCE, LPCSTR)>;
void SetCursorResourceLoader(CursorResourceLoader loader);

// The shape a cursor handle stands for; none for a handle that is no cursor.
std::optional<CursorShape> ShapeOfCursor(HCURSOR cursor);

} // namespace platform::user
