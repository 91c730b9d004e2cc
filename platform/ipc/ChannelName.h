#pragma once
// Names for channels that nobody can guess: the name is the only thing a process of the same user
// needs to reach a channel's objects.

#include <cstddef>

namespace platform::ipc {

// Writes `prefix` followed by four groups of five decimal digits from the system's random source
// (about 66 bits). False when `size` is too small.
bool MakeChannelName(const char* prefix, char* out, std::size_t size);

} // namespace platform::ipc
