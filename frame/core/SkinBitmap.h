#pragma once
// The skin's bitmaps of the resource component: "Tamsel" when it loads (its bitmap id + 1026),
// else "res" (id + 1027); the library found once serves the process.

#include "platform/base/Types.h"

namespace frame {

// Null without either library or without that bitmap.
HBITMAP LoadSkinBitmap(UINT id);

} // namespace frame
