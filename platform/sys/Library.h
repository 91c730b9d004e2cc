#pragma once
// Libraries: outside components and game modules are ELF shared objects. "Korrin.dll" is the file
// Korrin.so (found case-insensitively), loaded by absolute path from the folder the name gives or,
// for a bare name, from the program folder: never through a search path. A relative name with a
// folder ("sub\\x.dll", "..\\x.dll") is refused with ERROR_INVALID_NAME.

#include "platform/base/Types.h"

// The one function type the compiler lets every caller cast to its own without a warning.
using FARPROC = void (*)();

HMODULE LoadLibraryA(LPCSTR fileName);
#define LoadLibrary LoadLibraryA
// The export, or null with ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
// The running program for a null name; otherwise a loaded library of that name, without loading it.
HMODULE GetModuleHandleA(LPCSTR moduleName);
#define GetModuleHandle GetModuleHandleA
// The Windows path of the module's file (null: the program's). The length copied; when the buffer
// is too small, the text is cut, `size` is returned and the last error is ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
#define GetModuleFileName GetModuleFileNameA

// The address of the first function pointer type F out of GetProcAddress.
template <typename F> F ProcAddressAs(HMODULE module, LPCSTR procName) {
    return reinterpret_cast<F>(GetProcAddress(module, procName));
}
