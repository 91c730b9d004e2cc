#pragma once
// The operations of the frame's plug-in interface, as the table the core hands to the game module.

#include "frame/base/GameModuleInterface.h"

#include <set>

namespace frame {
const IQuilletVtbl& QuilletOperations();
// The message ids the game host hands straight to the game window (the game adds and removes them).
std::set<UINT>& ForwardedMessages();
} // namespace frame
