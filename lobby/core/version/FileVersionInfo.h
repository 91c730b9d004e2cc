#pragma once
// The version record of a program or library file, read once and asked about: its texts, its
// fixed record and the file and product versions.

#include "platform/base/Types.h"
#include "platform/sys/VersionInfo.h"

#include <string>

class CFileVersionInfo {
public:
    // The lobby reads blocks of up to 3000 bytes; the frame passes its own limit of 4096.
    explicit CFileVersionInfo(DWORD maxBlockSize = kMaxBlockSize);
    ~CFileVersionInfo();

    // FALSE when the file has no version block, a block over the limit or no translation entry;
    // otherwise keeps the block and its first translation code.
    BOOL Open(LPCSTR fileName);
    // "\StringFileInfo\<translation>\<name>", with the file's own translation for 0; empty when
    // missing.
    std::string GetString(LPCSTR name, DWORD translation = 0) const;
    BOOL GetFixedInfo(VS_FIXEDFILEINFO& info) const;
    BOOL GetFileVersion(DWORD& high, DWORD& low) const;
    BOOL GetProductVersion(DWORD& high, DWORD& low) const;
    // "a,b,c,d" of the file version and "a.b.c.d" of the product version; empty without a record.
    std::string GetFileVersionText() const;
    std::string GetProductVersionText() const;
    // GetString("FileVersion"); the fourth part of the file version (0 without a record).
    std::string GetFileVersionString() const { return GetString("FileVersion"); }
    DWORD GetFileVersionBuild() const;

    static constexpr DWORD kMaxBlockSize = 3000;
    static constexpr DWORD kFrameMaxBlockSize = 4096;

private:
    BOOL GetVersion(DWORD VS_FIXEDFILEINFO::*highField, DWORD VS_FIXEDFILEINFO::*lowField, DWORD& high,
                    DWORD& low) const;

    BYTE m_block[kFrameMaxBlockSize];
    DWORD m_dwMaxBlockSize;
    DWORD m_dwTranslation; // language << 16 | code page
    bool m_bOpen;
};
