#pragma once
// The level titles built into the lobby, for games without a ranking component or a level rule of
// their own: the room's game kind picks a rule that turns a score into a title.

#include "platform/base/Types.h"

#include <string>

// The built-in title for the score under the game kind's rule (at most 31 bytes).
std::string GetBuiltInLevelTitle(DWORD gameKind, LONG score);
