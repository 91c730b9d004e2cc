#pragma once
// The operations of the frame's plug-in interface, as the table the core hands to the game module,
// and the tables of the core's two plain-function sinks.

#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewSink.h"

#include <set>

namespace frame {
const IQuilletVtbl& QuilletOperations();
// The tables of the core's panel sink and chat channel manager sink.
const IRightViewSinkVtbl& PanelSinkOperations();
const IChatChannelManagerSinkVtbl& ChatSinkOperations();
// The message ids the game host hands straight to the game window (the game adds and removes them).
std::set<UINT>& ForwardedMessages();
} // namespace frame
