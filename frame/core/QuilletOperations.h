#pragma once
// The operations of the frame's plug-in interface, as the table the core hands to the game module.

#include "frame/core/GameModuleInterface.h"

namespace frame {
const IQuilletVtbl& QuilletOperations();
} // namespace frame
