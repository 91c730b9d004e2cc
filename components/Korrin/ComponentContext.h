#pragma once
// The component context the chat component hands out: one per process, shared by every view.

#include "components/Korrin/ChatComponent.h"

namespace korrin {

IComponentContext& SharedContext();

} // namespace korrin
