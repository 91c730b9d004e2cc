#pragma once
// Text services of the core: the folder part of a path, replacing every occurrence of one text by
// another inside a fixed buffer, and taking the tags out of a chat line. All of them walk GBK text
// by characters, so the trail byte of a double-byte character (which may be '\\', '<' or '>' in
// value) is never taken for one.

#include <string>

namespace frame {

// Copies the path cut at its last '\\' (a path without one stays whole); null arguments or a
// size of 0 do nothing.
void GetDirectoryPart(const char* path, char* out, int size);

// Replaces every `from` in `text` by `to`, the result cut to `size` bytes (never inside a
// character), and returns how many replacements the cut result still holds whole; 0 when an
// argument is missing or from equals to. The search goes on after each inserted text, so a `to`
// holding `from` is never replaced again.
int ReplaceText(char* text, const char* from, const char* to, int size);

// While the text holds a "<" with a ">" after it, every copy of that tag text (at most 3999
// characters) goes from the whole text.
void StripTags(std::string& text);

} // namespace frame
