#pragma once
// File mappings in shared memory, named or not: the original's mappings "in the paging file"
// (CreateFileMapping with INVALID_HANDLE_VALUE) and their views.

#include "platform/sys/Synch.h"

constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD SEC_COMMIT = 0x08000000;

constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// Only mappings of shared memory exist: `file` must be INVALID_HANDLE_VALUE. A new mapping holds
// zero bytes and sets the last error to 0; an existing one of the name is opened instead (with its
// own size) and sets ERROR_ALREADY_EXISTS.
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name);
HANDLE OpenFileMappingA(DWORD access, BOOL inheritHandle, LPCSTR name);
// A view of `bytes` bytes (0: to the end) from the offset, which must be a multiple of 65536.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
BOOL UnmapViewOfFile(LPCVOID base);

#define CreateFileMapping CreateFileMappingA
#define OpenFileMapping OpenFileMappingA
