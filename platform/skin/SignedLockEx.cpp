/*
 * Forwards to a std::recursive_mutex, so each successful Lock or TryLock needs its own Unlock on
 * the same thread.
 */
#include "platform/skin/SignedLockEx.h"

void CSignedLockEx::Lock() {
    m_mutex.lock();
}

void CSignedLockEx::Unlock() {
    m_mutex.unlock();
}

BOOL CSignedLockEx::TryLock() {
    return m_mutex.try_lock() ? TRUE : FALSE;
}
