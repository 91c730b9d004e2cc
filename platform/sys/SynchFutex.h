#pragma once
// Futex waits on 32-bit words that may lie in memory shared between processes. Every waitable object
// keeps a change word that it bumps and wakes whenever it may have become signalled; a wait on
// several objects sleeps on all their words at once. Beside the word lies the count of threads that
// sleep on it, so that a bump with nobody asleep costs no system call.

// <thread> brings the clocks; <chrono> itself holds a text that GBK cannot encode.
#include <cstdint>
#include <optional>
#include <span>
#include <thread>

namespace platform::synch {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

// The change word of one object and the number of threads that sleep on it.
struct ChangeWord {
    std::uint32_t value = 0;
    std::uint32_t sleepers = 0;
};

// Adds one to the word and wakes every thread, of any process, that sleeps on it.
void BumpAndWake(ChangeWord* word);

// Reads a change word.
std::uint32_t LoadWord(const ChangeWord* word);

// Sleeps until a wake arrives on one of the words, one of them no longer holds its expected value, or
// the deadline passes (no deadline: no limit). May return early: callers test their condition again.
void WaitOnAny(std::span<ChangeWord* const> words, std::span<const std::uint32_t> expected,
               Deadline deadline);

} // namespace platform::synch
