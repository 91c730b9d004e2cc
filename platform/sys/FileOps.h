#pragma once
// The Win32 file operations the system's code calls, over Windows paths, and the atomic rewrite
// that the profile and the registry stores use.

#include "platform/base/Types.h"

#include <string>
#include <string_view>

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL for a file (with READONLY when the
// user may not write it, HIDDEN when its name starts with '.'); INVALID_FILE_ATTRIBUTES with the
// last error set when it does not exist.
DWORD GetFileAttributesA(LPCSTR path);
// TRUE when a file or folder of that name exists.
BOOL PathFileExistsA(LPCSTR path);
// Copies a file. With `failIfExists` an existing target fails with ERROR_FILE_EXISTS and is left
// alone; otherwise the target is replaced in one step.
BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists);
// Deletes a file (not a folder: ERROR_ACCESS_DENIED).
BOOL DeleteFileA(LPCSTR path);
// Renames a file or folder. An existing target fails with ERROR_ALREADY_EXISTS unless
// MOVEFILE_REPLACE_EXISTING is given, which replaces it atomically; MOVEFILE_COPY_ALLOWED lets a
// file move to another file system by copy and delete.
BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags);
BOOL MoveFileA(LPCSTR existing, LPCSTR target);

#define GetFileAttributes GetFileAttributesA
#define PathFileExists PathFileExistsA
#define CopyFile CopyFileA
#define DeleteFile DeleteFileA
#define MoveFileEx MoveFileExA
#define MoveFile MoveFileA

namespace platform {

// Reads a whole file (a Linux path) into `content`. FALSE with the last error set when it cannot.
BOOL ReadWholeFile(const std::string& linuxPath, std::string& content);

// Creates a folder (a Linux path) and every missing folder above it. TRUE when it exists afterwards;
// otherwise FALSE with the last error set.
BOOL CreateFolders(const std::string& linuxPath);

// Replaces a file (a Linux path) with `content` in one step: the text goes to a temporary file in
// the same folder, which is flushed and renamed over the file, so that a reader sees the old file
// or the new one, and a failure leaves the old one. The folder is created when missing; an existing
// file keeps its permissions. FALSE with the last error set on failure.
BOOL WriteFileAtomically(const std::string& linuxPath, std::string_view content);

// How long a settings write waits for another writer's folder lock.
constexpr DWORD FOLDER_LOCK_TIMEOUT_MS = 5000;

// Holds an exclusive lock on the folder of a file (a Linux path) for the read-modify-write of a
// settings store, between threads and processes alike; released when destroyed. The folder is
// created when missing; without rights it holds nothing, and the write that follows reports the
// failure. When another holder keeps it past the timeout, Check() fails.
class FolderLock {
public:
    explicit FolderLock(const std::string& linuxFilePath, DWORD timeoutMs = FOLDER_LOCK_TIMEOUT_MS);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // FALSE with ERROR_SHARING_VIOLATION when the wait for the lock timed out; the store must then
    // not be changed.
    BOOL Check() const;

private:
    int m_fd;
    bool m_bTimedOut;
};

} // namespace platform
