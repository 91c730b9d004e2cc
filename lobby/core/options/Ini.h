#pragma once
// An INI file read whole into memory once, answering many lookups from that copy. Its rules are its
// own, not the profile functions': names are compared byte for byte (case counts), nothing is
// trimmed, and a key is searched from its section to the end of the file, so that a key missing
// from its section is found in a later one.
//
// Lines end with CR LF (a bare LF also ends a line). A '[' at the start of the text or of a line
// opens a section, whose name runs to the next ']', tab, CR or ';'. On a key line the key runs from
// the start of the line to the first '=', ';' or CR, and the value from after the '=' to the first
// tab, CR, ';' or ']', or the end of the line. A key name is read up to 63 characters.

#include "platform/base/Types.h"

#include <vector>

class CIni {
public:
    CIni();
    virtual ~CIni();

    // Reads the whole file (a Windows path of up to 259 characters) and indexes its sections. A
    // missing or empty file (or a longer path) gives FALSE and an empty text, so that every lookup
    // fails.
    BOOL Open(LPCSTR path);
    // A new zero-ended copy of the value, which the caller frees with delete[]; null when the
    // section or the key is missing.
    char* GetString(LPCSTR section, LPCSTR key) const;
    // The value converted as atoi does; FALSE (and `value` unchanged) when the section or the key is
    // missing.
    BOOL GetInt(LPCSTR section, LPCSTR key, int& value) const;

private:
    // The position just after the '[' of the first section of that name, or -1.
    int FindSection(LPCSTR section) const;
    // The position just after the '=' of the first line from the section on whose key is `key`, or -1.
    int FindKey(int sectionPos, LPCSTR key) const;
    // Whether position `pos` of the text holds one of the bytes of `stops`, or is past its end.
    bool StopsAt(int pos, const char* stops) const;

    char m_szPath[MAX_PATH];
    int m_nTextLength;
    std::vector<char> m_text; // the file's bytes, not zero-ended
    int m_nSectionCount;
    std::vector<int> m_sections; // for each section, the position just after its '['
};
