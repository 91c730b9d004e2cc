#pragma once
// Overwrites a secret (a password, a log-on key) with zeros in a way the compiler keeps.

#include <cstddef>
#include <string>

namespace platform {

void WipeSecret(void* bytes, std::size_t size);
void WipeSecret(std::string& text);

} // namespace platform
