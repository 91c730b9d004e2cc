#pragma once
// X key symbols and Windows virtual-key codes, both ways.

#include "platform/base/Types.h"

namespace platform::display {

// The virtual key of an X key symbol, 0 for none.
int VirtualKeyOf(unsigned long keysym);
// The X key symbol of a virtual key, 0 for none.
unsigned long KeysymOf(int virtualKey);

} // namespace platform::display
