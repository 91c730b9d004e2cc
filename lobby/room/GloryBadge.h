#pragma once
// A glory badge of the logo resources' badge strip (21 x 16, magenta left out) drawn at a point.

#include "platform/base/Types.h"

// FALSE, and nothing drawn, for badge 0, a badge past the strip or without the logo resources.
BOOL DrawGloryBadge(HDC dc, int badge, int x, int y);
