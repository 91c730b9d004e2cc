#pragma once
// The system icons (application, error, question, warning, information), drawn here.

#include "platform/gdi/Icon.h"

namespace platform::gdi {

// The icon of an IDI_ number, 32 by 32; null for a number that names none.
std::shared_ptr<Icon> SystemIcon(int id);

} // namespace platform::gdi
