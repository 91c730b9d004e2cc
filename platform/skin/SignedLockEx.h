#pragma once
// The skinned library's lock: recursive, so that the thread holding it may take it again, and
// usable from any thread.

#include "platform/base/Types.h"

#include <mutex>

class CSignedLockEx {
public:
    CSignedLockEx() = default;
    CSignedLockEx(const CSignedLockEx&) = delete;
    CSignedLockEx& operator=(const CSignedLockEx&) = delete;

    void Lock();
    void Unlock();
    BOOL TryLock();

private:
    std::recursive_mutex m_mutex;
};
