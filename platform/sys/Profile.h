#pragma once
// The profile functions over INI files, with Windows' semantics: section and key names compared
// without regard to ASCII case, names and values trimmed of blanks, a value in matching quotes
// given without them, defaults, and the buffer limits with Windows' cut. Files are GBK bytes, kept
// as they are; bare LF line ends are read, new lines are written with CR LF. A write goes through an
// atomic rewrite of the whole file, so that it never loses the rest of the file, and creates the
// file and its folder when missing. File names are Windows paths.

#include "platform/base/Types.h"

// The value of a key, or `defaultValue` (without its trailing blanks) when the key is missing.
// A null section lists the section names, a null key the key names of the section: each name
// zero-ended, the list ended by one more zero. Returns the bytes written without the final zero;
// when the buffer is too small, a value is cut (never inside a double-byte character) and returns
// what was kept, a list is cut and ended with two zeros and returns size - 2.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);
// The value as a decimal number (a leading '-' allowed; reading stops at the first other byte, so
// "12ab" is 12 and "ab" is 0); `defaultValue` when the key is missing or its value empty.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// The lines of a section ("key=value", comments and blank lines left out), each zero-ended, the list
// ended by one more zero; the buffer rules of the lists above.
DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
// The section names, as GetPrivateProfileStringA with a null section gives them.
DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName);

// Sets a key's value; a null value deletes the key, a null key deletes the whole section. A new key
// goes at the end of its section, a new section at the end of the file. A name or value is written
// up to its first line break, which no INI line can hold.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// A block of bytes as hexadecimal text followed by a checksum byte (the low byte of the sum of the
// bytes). The read fails when the text is missing, of another length or has a wrong checksum.
BOOL WritePrivateProfileStructA(LPCSTR section, LPCSTR key, LPCVOID data, UINT size, LPCSTR fileName);
BOOL GetPrivateProfileStructA(LPCSTR section, LPCSTR key, LPVOID data, UINT size, LPCSTR fileName);

#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define GetPrivateProfileSection GetPrivateProfileSectionA
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesA
#define WritePrivateProfileString WritePrivateProfileStringA
#define WritePrivateProfileStruct WritePrivateProfileStructA
#define GetPrivateProfileStruct GetPrivateProfileStructA
