/*
 * Puts the Windows-style calls on top of shared-memory segments and the process's handle table. A
 * create or open call yields a segment result, which Publish wraps in an object and enters in the
 * table. Later calls turn the handle back into a shared pointer, which keeps the object alive
 * while they work on it. Failures found here go to the last error, and both wait calls end in
 * SynchWaitable::Wait.
 */
#include "platform/sys/Synch.h"

#include "platform/sys/SynchEvent.h"
#include "platform/sys/SynchMutex.h"

#include <array>
#include <span>

namespace {

using platform::HandleTable;
using platform::synch::SynchSegment;

// A null name turns into an empty one, which for the create calls means an unnamed object.
std::string_view NameOf(LPCSTR name) {
    return name ? std::string_view(name) : std::string_view();
}

// ERROR_ALREADY_EXISTS comes with a handle, so failure shows in a null handle and not in the last
// error. The error is set after Insert, so that nothing done there can overwrite it.
template <typename T> HANDLE Publish(const SynchSegment::Result& result) {
    if (!result.segment) {
        SetLastError(result.error);
        return nullptr;
    }
    HANDLE handle = HandleTable::Instance().Insert(std::make_shared<T>(result.segment));
    SetLastError(result.existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

template <typename T> HANDLE PublishOpened(LPCSTR name, const SynchSegment::Result& result) {
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HANDLE handle = Publish<T>(result);
    // Publish leaves ERROR_ALREADY_EXISTS when the result is marked as existed; for an open that
    // is plain success, so it is cleared.
    if (handle) {
        SetLastError(ERROR_SUCCESS);
    }
    return handle;
}

template <typename T> std::shared_ptr<T> Find(HANDLE handle) {
    auto object = HandleTable::Instance().FindAs<T>(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return object;
}

} // namespace

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
    auto result = platform::SynchMutex::Create(NameOf(name));
    HANDLE handle = Publish<platform::SynchMutex>(result);
    // Ownership goes to the calling thread. A caller that sees ERROR_ALREADY_EXISTS has not been
    // given the mutex and must wait on the handle.
    if (handle && initialOwner && !result.existed) {
        Find<platform::SynchMutex>(handle)->TryTake();
    }
    return handle;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
    return PublishOpened<platform::SynchMutex>(name, platform::SynchMutex::Open(NameOf(name)));
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto object = Find<platform::SynchMutex>(mutex);
    if (!object) {
        return FALSE;
    }
    if (!object->Release()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
    return Publish<platform::SynchEvent>(
        platform::SynchEvent::Create(NameOf(name), manualReset, initialState));
}

HANDLE OpenEventA(DWORD, BOOL, LPCSTR name) {
    return PublishOpened<platform::SynchEvent>(name, platform::SynchEvent::Open(NameOf(name)));
}

BOOL SetEvent(HANDLE event) {
    auto object = Find<platform::SynchEvent>(event);
    if (!object) {
        return FALSE;
    }
    object->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto object = Find<platform::SynchEvent>(event);
    if (!object) {
        return FALSE;
    }
    object->Reset();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || objects == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // The wait holds its objects, so that a handle closed meanwhile by another thread does not pull
    // them away under it.
    std::array<std::shared_ptr<platform::KernelObject>, MAXIMUM_WAIT_OBJECTS> held;
    std::array<platform::SynchWaitable*, MAXIMUM_WAIT_OBJECTS> waitables{};
    if (!HandleTable::Instance().FindAll(std::span(objects, count), std::span(held.data(), count))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    for (DWORD i = 0; i < count; ++i) {
        waitables[i] = held[i]->Waitable();
        // A live handle may belong to an object that cannot be waited on. The whole list is
        // checked before the wait starts, so a failure here has taken none of the objects.
        if (waitables[i] == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
    }
    return platform::SynchWaitable::Wait(std::span(waitables.data(), count), waitAll != FALSE, milliseconds);
}
