/*
 * Counts the holds taken through one handle so that the destructor gives back exactly those. With
 * a null lock, Lock and Unlock do nothing and the count stays 0.
 */
#include "platform/skin/SignedLockHandle.h"

#include "platform/skin/SignedLockEx.h"

CSignedLockHandle::CSignedLockHandle(CSignedLockEx* lock, BOOL lockNow) : m_lock(lock) {
    if (lockNow) {
        Lock();
    }
}

CSignedLockHandle::~CSignedLockHandle() {
    while (m_count > 0) {
        Unlock();
    }
}

void CSignedLockHandle::Lock() {
    if (m_lock != nullptr) {
        m_lock->Lock();
        ++m_count;
    }
}

void CSignedLockHandle::Unlock() {
    if (m_lock != nullptr && m_count > 0) {
        --m_count;
        m_lock->Unlock();
    }
}
