#pragma once
// The registry calls the system's code makes, for REG_SZ and REG_DWORD values (other types are kept
// as bytes), with Windows' result codes. Both roots are kept in the user data folder, each in a text
// file of our own (HKEY_CURRENT_USER in "Registry.txt", HKEY_LOCAL_MACHINE in "MachineRegistry.txt")
// that is rewritten atomically under the folder lock, so that the programs share it. The program
// folder is never written: its "Registry.txt" (what an install brings, or an older version wrote)
// is the machine root until the user's own machine store exists, and the start of it. Key and
// value names are compared without regard to ASCII case.

#include "platform/base/LastError.h"
#include "platform/base/Types.h"

using REGSAM = DWORD;
using PHKEY = HKEY*;

#define HKEY_CLASSES_ROOT (DwordToHandle<HKEY>(0x80000000u))
#define HKEY_CURRENT_USER (DwordToHandle<HKEY>(0x80000001u))
#define HKEY_LOCAL_MACHINE (DwordToHandle<HKEY>(0x80000002u))
#define HKEY_USERS (DwordToHandle<HKEY>(0x80000003u))

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;
constexpr REGSAM MAXIMUM_ALLOWED = 0x02000000;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens the key, creating it and the keys above it when missing (which needs KEY_CREATE_SUB_KEY on
// `key`); `disposition` tells which. A sub-key starting with '\\' is ERROR_BAD_PATHNAME.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// Opens an existing key (ERROR_FILE_NOT_FOUND otherwise); a null or empty sub-key opens `key` again.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
// Sets a value (KEY_SET_VALUE); a null or empty name is the key's unnamed value. A REG_SZ value is
// the text up to its first zero within `size`.
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Reads a value (KEY_QUERY_VALUE). `size` in: the buffer's size; out: the value's size (a REG_SZ
// value with its terminating zero). Without `data` only the type and size are given; a buffer too
// small gives ERROR_MORE_DATA with the size needed.
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegDeleteValueA(HKEY key, LPCSTR name);
// Deletes a key with all its sub-keys.
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);
LONG RegCloseKey(HKEY key);

#define RegCreateKeyEx RegCreateKeyExA
#define RegOpenKeyEx RegOpenKeyExA
#define RegCreateKey RegCreateKeyA
#define RegOpenKey RegOpenKeyA
#define RegSetValueEx RegSetValueExA
#define RegQueryValueEx RegQueryValueExA
#define RegDeleteValue RegDeleteValueA
#define RegDeleteKey RegDeleteKeyA
