#pragma once
// The operations of the frame's plug-in interface, as the table the core hands to the game module,
// and the table of the core's panel sink.

#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewSink.h"

#include <set>

namespace frame {
const IQuilletVtbl& QuilletOperations();
// The table of the core's panel sink.
const IRightViewSinkVtbl& PanelSinkOperations();
// The message ids the game host hands straight to the game window (the game adds and removes them).
std::set<UINT>& ForwardedMessages();
} // namespace frame
