/*
 * Does the interlocked operations on 32-bit values, aligned or not. The public functions hand
 * Apply an update, and Apply repeats a compare-and-exchange until no other thread changed the
 * value in between. By offset in an 8-byte word, 0 and 4 use a 32-bit exchange, 1 to 3 exchange
 * the whole word, and 5 to 7 need a locked x86 instruction.
 */
#include "platform/sys/ThreadInterlocked.h"

#include <cstdint>

namespace {

// Replaces the value with update(old) atomically and returns the old value.
template <typename Update> std::uint32_t Apply(volatile LONG* target, Update update) {
    auto address = reinterpret_cast<std::uintptr_t>(target);
    if (address % 4 == 0) {
        auto* word = const_cast<std::uint32_t*>(reinterpret_cast<volatile std::uint32_t*>(target));
        std::uint32_t old = __atomic_load_n(word, __ATOMIC_RELAXED);
        // A failed exchange puts the value it found into old and update runs again on that, so
        // update must have no side effects.
        while (!__atomic_compare_exchange_n(word, &old, update(old), false, __ATOMIC_SEQ_CST,
                                            __ATOMIC_RELAXED)) {
        }
        return old;
    }
    // At offset 3 the shift is 24 and the value fills bits 24 to 55; the mask below keeps the
    // neighbours' bits.
    std::uintptr_t shift = (address % 8) * 8;
    if (address % 8 <= 4) {
        // Inside one aligned 8-byte word (little-endian): update it as a whole.
        auto* word = reinterpret_cast<std::uint64_t*>(address - address % 8);
        std::uint64_t old = __atomic_load_n(word, __ATOMIC_RELAXED);
        for (;;) {
            auto value = static_cast<std::uint32_t>(old >> shift);
            std::uint64_t replaced =
                (old & ~(std::uint64_t{0xFFFFFFFF} << shift)) | (std::uint64_t{update(value)} << shift);
            if (__atomic_compare_exchange_n(word, &old, replaced, false, __ATOMIC_SEQ_CST,
                                            __ATOMIC_RELAXED)) {
                return value;
            }
        }
    }
#if defined(__x86_64__) || defined(__i386__)
    // Straddling two 8-byte words: a locked compare-and-exchange is atomic at any address on x86.
    std::uint32_t old;
    // This plain read may be torn; a wrong value only makes the first exchange fail and supply the
    // right one.
    __asm__ volatile("movl %1, %0" : "=r"(old) : "m"(*target));
    for (;;) {
        std::uint32_t desired = update(old);
        std::uint32_t seen = old;
        __asm__ volatile("lock cmpxchgl %2, %1" : "+a"(seen), "+m"(*target) : "r"(desired) : "memory", "cc");
        if (seen == old) {
            return old;
        }
        old = seen;
    }
#else
#error                                                                                                       \
    "an interlocked update of a value that straddles two 8-byte words needs this machine's locked instruction"
#endif
}

LONG Signed(std::uint32_t value) {
    return static_cast<LONG>(value);
}

} // namespace

LONG InterlockedIncrement(volatile LONG* target) {
    // Apply gives the old value, so 1 is added again for the new one. Unsigned arithmetic wraps
    // 2147483647 to -2147483648.
    return Signed(Apply(target, [](std::uint32_t v) { return v + 1; }) + 1);
}

LONG InterlockedDecrement(volatile LONG* target) {
    return Signed(Apply(target, [](std::uint32_t v) { return v - 1; }) - 1);
}

LONG InterlockedExchange(volatile LONG* target, LONG value) {
    return Signed(Apply(target, [value](std::uint32_t) { return static_cast<std::uint32_t>(value); }));
}

LONG InterlockedExchangeAdd(volatile LONG* target, LONG value) {
    return Signed(Apply(target, [value](std::uint32_t v) { return v + static_cast<std::uint32_t>(value); }));
}

LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand) {
    // On a mismatch the value is written back unchanged; the caller tells the cases apart by
    // comparing the returned old value with the comparand.
    return Signed(Apply(target, [exchange, comparand](std::uint32_t v) {
        return v == static_cast<std::uint32_t>(comparand) ? static_cast<std::uint32_t>(exchange) : v;
    }));
}
