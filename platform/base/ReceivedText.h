#pragma once
// Text received from a peer, a file or the channel, in fixed-size fields and length-counted
// buffers. A sender may fill a field to its last byte and leave out the zero, or end on the first
// byte of a double-byte character; what the programs keep is the text before the first zero, cut
// on a character boundary and zero-ended wherever it is stored.

#include <cstddef>
#include <string>

namespace platform {

// The text at `data`: it ends at its first zero, after `size` bytes or at `most` bytes, and never
// inside a double-byte character (a lead byte whose trail byte is cut away or missing is left out).
// Empty for null data.
std::string ReceivedText(const void* data, std::size_t size, std::size_t most);

// The text of a received field of N bytes: at most N - 1 bytes, so that it fits zero-ended.
template <std::size_t N> std::string ReceivedText(const char (&field)[N]) {
    return ReceivedText(field, N, N - 1);
}

// Seals a received field where it lies: its text (at most N - 1 bytes), every byte after it zero.
void SealReceivedText(char* field, std::size_t size);
template <std::size_t N> void SealReceivedText(char (&field)[N]) {
    SealReceivedText(field, N);
}

} // namespace platform
