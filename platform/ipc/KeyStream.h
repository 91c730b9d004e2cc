#pragma once
// The 16-bit key stream that scrambles the payloads of the channel between the lobby and a game
// frame. Both programs use these constants; a change here is a change of what the two speak.

#include "platform/base/Types.h"

#include <cstddef>

namespace platform::ipc {

// Chosen so that the step has no fixed point and every start word runs into one cycle of 383 words.
constexpr DWORD kKeyStreamMultiplier = 0x8F6F915F;
constexpr DWORD kKeyStreamAddend = 0x0E8BEC94;

// The start words of a scrambler before the first key exchange, and after a reset; both pairs are
// replaced by the key exchange before any scrambled packet moves.
constexpr WORD kInitialSendKey = 0x5A3C;
constexpr WORD kInitialReceiveKey = 0xC3A5;
constexpr WORD kResetSendKey = 0x1F2E;
constexpr WORD kResetReceiveKey = 0xE1D2;

// One step of the stream: (k * multiplier + addend) in 32-bit unsigned arithmetic, upper 16 bits.
constexpr WORD NextKey(WORD key) {
    return static_cast<WORD>((static_cast<DWORD>(key) * kKeyStreamMultiplier + kKeyStreamAddend) >> 16);
}

// XORs the stream that follows `key` over `data`, taken as 16-bit little-endian words; an odd last
// byte takes the low byte of its word. The same call scrambles and unscrambles. Returns the last
// stream word used, or `key` itself for empty data.
WORD XorKeyStream(BYTE* data, std::size_t length, WORD key);

// A scrambled packet: the sender's key word (little-endian), then the payload under the stream that
// follows it.
constexpr std::size_t kKeyWordSize = 2;

// Writes `key` and then `length` bytes of `data`, scrambled, into `packet` (room for kKeyWordSize +
// length bytes). Returns the key of the packet after it.
WORD ScramblePacket(BYTE* packet, const void* data, std::size_t length, WORD key);

enum class PacketCheck { Ok, Short, WrongKey };
// Checks the packet's key word against `*key`; when it matches, unscrambles the payload in place
// behind the key word and moves `*key` on to the key of the next packet.
PacketCheck UnscramblePacket(BYTE* packet, std::size_t size, WORD* key);

} // namespace platform::ipc
