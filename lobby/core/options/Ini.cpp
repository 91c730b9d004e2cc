/*
 * Loads a whole INI file into memory and answers lookups by scanning that text. Open notes where
 * each section name starts; GetString then goes from section to key to value, and GetInt converts
 * what GetString returns. For "[A]\nx=5;c" the section position is 1, the value position is 6 and
 * the value is "5".
 */
#include "lobby/core/options/Ini.h"

#include "platform/base/Gbk.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Path.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr int kMaxKeyName = 63;
}

CIni::CIni() : m_szPath{}, m_nTextLength(0), m_nSectionCount(0) {}

CIni::~CIni() = default;

BOOL CIni::Open(LPCSTR path) {
    // Everything is reset first, so after a failed Open lookups find nothing instead of values
    // from the previous file.
    m_szPath[0] = '\0';
    m_text.assign(1, '\0');
    m_nTextLength = 0;
    m_sections.clear();
    m_nSectionCount = 0;
    if (path == nullptr || std::strlen(path) >= sizeof(m_szPath)) {
        return FALSE;
    }
    platform::CopyGbk(m_szPath, path);
    std::string content;
    if (!platform::ReadWholeFile(platform::ResolvePath(m_szPath), content) || content.empty()) {
        return FALSE;
    }
    m_text.assign(content.begin(), content.end());
    m_nTextLength = static_cast<int>(m_text.size());
    for (int i = 0; i < m_nTextLength; ++i) {
        // A bracket counts only as the first character of a line; the position kept is the one
        // after it.
        if (m_text[static_cast<std::size_t>(i)] == '[' &&
            (i == 0 || m_text[static_cast<std::size_t>(i) - 1] == '\n')) {
            m_sections.push_back(i + 1);
        }
    }
    m_nSectionCount = static_cast<int>(m_sections.size());
    return TRUE;
}

bool CIni::StopsAt(int pos, const char* stops) const {
    // The loaded text has no terminator added, so this bound is what ends the scans at the end of
    // the file.
    if (pos >= m_nTextLength) {
        return true;
    }
    char c = m_text[static_cast<std::size_t>(pos)];
    // strchr also matches the terminator of `stops`, so a zero byte in the text stops a scan too.
    return c == '\n' || std::strchr(stops, c) != nullptr;
}

int CIni::FindSection(LPCSTR section) const {
    // Of two sections with the same name the first one is found. The comparison is exact,
    // including case.
    for (int start : m_sections) {
        int end = start;
        while (!StopsAt(end, "]\t\r;")) {
            ++end;
        }
        std::size_t length = static_cast<std::size_t>(end - start);
        if (std::strlen(section) == length &&
            std::memcmp(&m_text[static_cast<std::size_t>(start)], section, length) == 0) {
            return start;
        }
    }
    return -1;
}

int CIni::FindKey(int sectionPos, LPCSTR key) const {
    int line = sectionPos;
    while (line < m_nTextLength && m_text[static_cast<std::size_t>(line)] != '\n') {
        ++line;
    }
    for (++line; line < m_nTextLength;) {
        int end = line;
        while (!StopsAt(end, "=;\r")) {
            ++end;
        }
        // A longer name in the file is compared by its first 63 bytes, and a requested key of more
        // than 63 bytes never matches. Blanks are not trimmed, so "x =5" has the key "x ".
        int length = std::min(end - line, kMaxKeyName);
        // Only a name that the '=' ends is a key; a comment or a line without one is none.
        bool isKey = end < m_nTextLength && m_text[static_cast<std::size_t>(end)] == '=';
        if (isKey && std::strlen(key) == static_cast<std::size_t>(length) &&
            std::memcmp(&m_text[static_cast<std::size_t>(line)], key, static_cast<std::size_t>(length)) ==
                0) {
            return end + 1;
        }
        while (line < m_nTextLength && m_text[static_cast<std::size_t>(line)] != '\n') {
            ++line;
        }
        ++line;
    }
    return -1;
}

char* CIni::GetString(LPCSTR section, LPCSTR key) const {
    if (section == nullptr || key == nullptr) {
        return nullptr;
    }
    int sectionPos = FindSection(section);
    if (sectionPos < 0) {
        return nullptr;
    }
    int valuePos = FindKey(sectionPos, key);
    if (valuePos < 0) {
        return nullptr;
    }
    int end = valuePos;
    // A semicolon, tab or closing bracket cuts the value off, so "a;b" reads as "a". An empty
    // value gives an empty string, not null.
    while (!StopsAt(end, "\t\r;]")) {
        ++end;
    }
    std::size_t length = static_cast<std::size_t>(end - valuePos);
    // The caller owns the copy and must release it with delete[], as GetInt does.
    char* value = new char[length + 1];
    std::memcpy(value, m_text.data() + valuePos, length);
    value[length] = '\0';
    return value;
}

BOOL CIni::GetInt(LPCSTR section, LPCSTR key, int& value) const {
    char* text = GetString(section, key);
    if (text == nullptr) {
        return FALSE;
    }
    // Text that is not a number gives 0 and still returns TRUE; `value` stays untouched only when
    // the key is not found.
    value = std::atoi(text);
    delete[] text;
    return TRUE;
}
