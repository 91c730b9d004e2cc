#pragma once
// Two text services of the core: the folder part of a path, and replacing every occurrence of one
// text by another inside a fixed buffer.

namespace frame {

// Copies the path cut at its last '\\' (a path without one stays whole); null arguments or a
// size of 0 do nothing.
void GetDirectoryPart(const char* path, char* out, int size);

// Replaces every `from` in `text` by `to`, the result cut to `size` bytes (never inside a
// character), and returns how many were replaced; 0 when an argument is missing or from equals
// to. The search goes on after each inserted text, so a `to` holding `from` is never replaced
// again.
int ReplaceText(char* text, const char* from, const char* to, int size);

} // namespace frame
