/*
 * Loads a file's version block into a buffer inside the object and answers queries from that copy.
 * Open must succeed first: it sets m_bOpen last, and until then the queries give empty text, 0 or
 * FALSE. Text queries build a path from the translation Open stored, while the numeric ones go
 * through GetFixedInfo to the binary record.
 */
#include "lobby/core/version/FileVersionInfo.h"

#include "platform/base/Format.h"

#include <cstring>

// The limit is clamped to the size of m_block, so GetFileVersionInfo is not told of more room than
// there is: 3000 stays 3000, 10000 becomes 4096.
CFileVersionInfo::CFileVersionInfo(DWORD maxBlockSize)
    : m_block{}, m_dwMaxBlockSize(maxBlockSize < kFrameMaxBlockSize ? maxBlockSize : kFrameMaxBlockSize),
      m_dwTranslation(0), m_bOpen(false) {}

CFileVersionInfo::~CFileVersionInfo() {
    m_dwTranslation = 0;
}

BOOL CFileVersionInfo::Open(LPCSTR fileName) {
    // The state of an earlier file is dropped first, so a failed Open leaves the object closed
    // even if m_block was already overwritten.
    m_bOpen = false;
    m_dwTranslation = 0;
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSize(fileName, &handle);
    if (size == 0 || size > m_dwMaxBlockSize ||
        !GetFileVersionInfo(fileName, handle, m_dwMaxBlockSize, m_block)) {
        return FALSE;
    }
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(m_block, "\\VarFileInfo\\Translation", &value, &length) || length < 4) {
        return FALSE;
    }
    WORD words[2];
    std::memcpy(words, value, sizeof(words));
    // Language goes in the high word and code page in the low one: 0x0804 and 0x03A8 give
    // 0x080403A8, which GetString prints as the eight digits 080403a8.
    m_dwTranslation = static_cast<DWORD>(words[0]) << 16 | words[1];
    m_bOpen = true;
    return TRUE;
}

std::string CFileVersionInfo::GetString(LPCSTR name, DWORD translation) const {
    if (!m_bOpen || name == nullptr) {
        return {};
    }
    std::string path =
        platform::FormatString("\\StringFileInfo\\%08lx\\%s",
                               static_cast<unsigned long>(translation ? translation : m_dwTranslation), name);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(m_block, path.c_str(), &value, &length) || value == nullptr) {
        return {};
    }
    return static_cast<const char*>(value);
}

BOOL CFileVersionInfo::GetFixedInfo(VS_FIXEDFILEINFO& info) const {
    void* value = nullptr;
    UINT length = 0;
    if (!m_bOpen || !VerQueryValue(m_block, "\\", &value, &length) || length < sizeof(info)) {
        return FALSE;
    }
    std::memcpy(&info, value, sizeof(info));
    return TRUE;
}

// The member pointers pick the pair of fields, so file and product version share one path; high
// and low stay untouched on failure.
BOOL CFileVersionInfo::GetVersion(DWORD VS_FIXEDFILEINFO::*highField, DWORD VS_FIXEDFILEINFO::*lowField,
                                  DWORD& high, DWORD& low) const {
    VS_FIXEDFILEINFO info;
    if (!GetFixedInfo(info)) {
        return FALSE;
    }
    high = info.*highField;
    low = info.*lowField;
    return TRUE;
}

BOOL CFileVersionInfo::GetFileVersion(DWORD& high, DWORD& low) const {
    return GetVersion(&VS_FIXEDFILEINFO::dwFileVersionMS, &VS_FIXEDFILEINFO::dwFileVersionLS, high, low);
}

BOOL CFileVersionInfo::GetProductVersion(DWORD& high, DWORD& low) const {
    return GetVersion(&VS_FIXEDFILEINFO::dwProductVersionMS, &VS_FIXEDFILEINFO::dwProductVersionLS, high,
                      low);
}

namespace {

std::string VersionText(const char* format, DWORD high, DWORD low) {
    // Each DWORD holds two parts, the higher word first: 0x00010002 and 0x00030004 give 1, 2, 3
    // and 4.
    return platform::FormatString(format, static_cast<unsigned>(HIWORD(high)),
                                  static_cast<unsigned>(LOWORD(high)), static_cast<unsigned>(HIWORD(low)),
                                  static_cast<unsigned>(LOWORD(low)));
}

} // namespace

std::string CFileVersionInfo::GetFileVersionText() const {
    DWORD high = 0;
    DWORD low = 0;
    return GetFileVersion(high, low) ? VersionText("%u,%u,%u,%u", high, low) : std::string();
}

std::string CFileVersionInfo::GetProductVersionText() const {
    DWORD high = 0;
    DWORD low = 0;
    return GetProductVersion(high, low) ? VersionText("%u.%u.%u.%u", high, low) : std::string();
}

DWORD CFileVersionInfo::GetFileVersionBuild() const {
    DWORD high = 0;
    DWORD low = 0;
    return GetFileVersion(high, low) ? LOWORD(low) : 0;
}
