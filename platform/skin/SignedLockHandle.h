#pragma once
// Holds a CSignedLockEx for a scope: every Lock taken through the handle is given back when the
// handle goes, so an early return never leaves the lock held.

#include "platform/base/Types.h"

class CSignedLockEx;

class CSignedLockHandle {
public:
    CSignedLockHandle(CSignedLockEx* lock, BOOL lockNow);
    ~CSignedLockHandle();
    CSignedLockHandle(const CSignedLockHandle&) = delete;
    CSignedLockHandle& operator=(const CSignedLockHandle&) = delete;

    void Lock();
    // Gives back one hold taken through this handle; without one it does nothing.
    void Unlock();
    int GetLockCount() const { return m_count; }

private:
    CSignedLockEx* m_lock;
    int m_count = 0;
};
