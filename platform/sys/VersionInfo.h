#pragma once
// Version information of programs, components and game modules: the version record the build
// writes into each (VersionInfoRecord.h), read with the original platform's calls. "Game.dll" and
// "Frame.exe" name the files as the loader and the process functions find them; a bare name is
// looked for in the current folder.

#include "platform/base/Types.h"

using PUINT = UINT*;

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "the fixed version record has the original's size");

// The size of the file's version block; 0 with ERROR_FILE_NOT_FOUND (no file) or
// ERROR_RESOURCE_TYPE_NOT_FOUND (no version record). `handle` is set to 0.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
// Copies the block into `data`; FALSE (ERROR_INSUFFICIENT_BUFFER) when it does not fit in `length`.
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);
// A value of a block that GetFileVersionInfo filled: "\\" (the fixed record),
// "\\VarFileInfo\\Translation" (language and code page words), "\\StringFileInfo\\%08lx\\%s" (a text,
// its length in characters with the terminator).
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);

#define GetFileVersionInfoSize GetFileVersionInfoSizeA
#define GetFileVersionInfo GetFileVersionInfoA
#define VerQueryValue VerQueryValueA
