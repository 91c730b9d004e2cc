#pragma once
// The C-runtime and Windows string functions the system's code calls, over GBK text.

#include "platform/base/Gbk.h"
#include "platform/base/Types.h"

#include <cstdio>
#include <cstring>

inline int lstrlenA(LPCSTR s) {
    return s ? static_cast<int>(std::strlen(s)) : 0;
}
#define lstrlen lstrlenA

// Copies at most maxChars - 1 bytes and always terminates; never cuts a double-byte character.
inline LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int maxChars) {
    if (dst == nullptr || maxChars <= 0) {
        return dst;
    }
    platform::CopyGbk(dst, static_cast<std::size_t>(maxChars), src ? src : "");
    return dst;
}
#define lstrcpyn lstrcpynA

inline int lstrcmpA(LPCSTR a, LPCSTR b) {
    return std::strcmp(a ? a : "", b ? b : "");
}
inline int lstrcmpiA(LPCSTR a, LPCSTR b) {
    return platform::GbkCompareNoCase(a ? a : "", b ? b : "");
}
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA

inline int _stricmp(const char* a, const char* b) {
    return platform::GbkCompareNoCase(a, b);
}
inline int _strnicmp(const char* a, const char* b, std::size_t n) {
    return platform::GbkCompareNoCase(std::string_view(a, strnlen(a, n)), std::string_view(b, strnlen(b, n)));
}
#define stricmp _stricmp
#define strnicmp _strnicmp
#define _mbsicmp _stricmp

// Always terminates (the Windows function does not when the text fills the buffer: that is the
// fault the system's callers never expect).
#define _snprintf std::snprintf
#define _vsnprintf std::vsnprintf
#define sprintf_s std::snprintf
