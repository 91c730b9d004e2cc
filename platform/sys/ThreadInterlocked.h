#pragma once
// The interlocked operations on 32-bit values. They work on any address, also an unaligned one (a
// counter at an odd offset of a shared record): such a value is updated atomically through the
// aligned 8-byte word that holds it, or, when it straddles two of those, through a locked
// instruction on the value itself. Each returns what its Windows namesake returns.

#include "platform/base/Types.h"

LONG InterlockedIncrement(volatile LONG* target);
LONG InterlockedDecrement(volatile LONG* target);
LONG InterlockedExchange(volatile LONG* target, LONG value);
LONG InterlockedExchangeAdd(volatile LONG* target, LONG value);
LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand);
