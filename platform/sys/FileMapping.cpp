/*
 * Serves the Win32 file-mapping calls from shared-memory segments. Creating or opening a mapping
 * yields a segment result, which Publish turns into a handle in the handle table; mapping a view
 * looks the object up by that handle, while unmapping needs only the view's address. Failures
 * reach the caller through the last error.
 */
#include "platform/sys/FileMapping.h"

#include "platform/sys/FileMappingObject.h"

namespace {

// Beyond this a mapping is refused rather than left to fail later on first touch.
constexpr std::uint64_t kMaxMappingSize = std::uint64_t{1} << 32;

// The high half is widened before the shift, since a 32-bit value cannot be shifted by 32. High 1
// and low 0 give 4294967296.
std::uint64_t Combine(DWORD high, DWORD low) {
    return (std::uint64_t{high} << 32) | low;
}

// On success the last error is left to the caller, which sets it once the handle exists.
HANDLE Publish(const platform::synch::SynchSegment::Result& result, bool writable) {
    if (!result.segment) {
        SetLastError(result.error);
        return nullptr;
    }
    return platform::HandleTable::Instance().Insert(
        std::make_shared<platform::FileMappingObject>(result.segment, writable));
}

} // namespace

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name) {
    if (file != INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // Only the low byte selects the protection, so SEC_COMMIT | PAGE_READWRITE (0x08000004)
    // becomes 0x04 and passes.
    DWORD access = protect & 0xFF;
    if (access != PAGE_READONLY && access != PAGE_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::uint64_t size = Combine(maximumSizeHigh, maximumSizeLow);
    if (size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (size > kMaxMappingSize) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto result = platform::FileMappingObject::Create(name ? name : "", size);
    HANDLE handle = Publish(result, access == PAGE_READWRITE);
    if (handle) {
        // The handle looks the same for a new and an existing mapping; this value alone tells the
        // caller which it got.
        SetLastError(result.existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    }
    return handle;
}

HANDLE OpenFileMappingA(DWORD access, BOOL, LPCSTR name) {
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool writable = (access & FILE_MAP_WRITE) != 0;
    HANDLE handle = Publish(platform::FileMappingObject::Open(name), writable);
    if (handle) {
        SetLastError(ERROR_SUCCESS);
    }
    return handle;
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
    auto object = platform::HandleTable::Instance().FindAs<platform::FileMappingObject>(mapping);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DWORD error = ERROR_SUCCESS;
    // FILE_MAP_ALL_ACCESS contains the 0x0002 bit, so it asks for a writable view too.
    bool write = (access & FILE_MAP_WRITE) != 0;
    void* view = object->MapView(Combine(offsetHigh, offsetLow), bytes, write, error);
    if (!view) {
        SetLastError(error);
    }
    return view;
}

BOOL UnmapViewOfFile(LPCVOID base) {
    if (!platform::FileMappingObject::UnmapView(base)) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    return TRUE;
}
