/*
 * Turns a kind number or a file name into a full path and hands it to the profile functions.
 * SetFolders has to come first, since each path is built from the two folders it stores. The calls
 * by kind go through GetIniPath and the calls by name through DirPath; the integer writers format
 * their value and use the text writers.
 */
#include "lobby/core/options/SettingsFiles.h"

#include "platform/base/Format.h"
#include "platform/sys/Profile.h"

CSettingsFiles g_SettingsFiles;

namespace {

// Null becomes an empty text, and each trailing backslash goes, so that joining with "\\" gives
// exactly one: "C:\" becomes "C:" and then "C:\UserData.ini".
std::string WithoutFinalBackslash(LPCSTR folder) {
    std::string text = folder ? folder : "";
    while (!text.empty() && text.back() == '\\') {
        text.pop_back();
    }
    return text;
}

} // namespace

// The two INI paths are derived from the data folder and are rebuilt here. Pointers given out
// earlier by GetIniPath, ProgramFolder or DataFolder point into these strings, so don't keep them
// across a call.
void CSettingsFiles::SetFolders(LPCSTR programFolder, LPCSTR dataFolder) {
    m_programFolder = WithoutFinalBackslash(programFolder);
    m_dataFolder = WithoutFinalBackslash(dataFolder);
    m_userIni = m_dataFolder + "\\UserData.ini";
    m_serviceIni = m_dataFolder + "\\CorvaneRes.ini";
}

LPCSTR CSettingsFiles::GetIniPath(int kind) const {
    switch (kind) {
    case INI_KIND_USER:
        return m_userIni.c_str();
    case INI_KIND_SERVICE:
        return m_serviceIni.c_str();
    default:
        return nullptr;
    }
}

// With an unknown kind the default is not used: the buffer becomes an empty text and the result is
// 0. ReadIniInt differs and gives its default.
DWORD CSettingsFiles::ReadIniString(LPSTR buffer, DWORD size, int kind, LPCSTR section, LPCSTR key,
                                    LPCSTR defaultValue) const {
    LPCSTR path = GetIniPath(kind);
    if (path == nullptr) {
        if (buffer != nullptr && size > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, path);
}

int CSettingsFiles::ReadIniInt(int kind, LPCSTR section, LPCSTR key, int defaultValue) const {
    LPCSTR path = GetIniPath(kind);
    return path ? static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, path)) : defaultValue;
}

void CSettingsFiles::WriteIniString(int kind, LPCSTR section, LPCSTR key, LPCSTR value) const {
    if (LPCSTR path = GetIniPath(kind)) {
        WritePrivateProfileString(section, key, value, path);
    }
}

void CSettingsFiles::WriteIniInt(int kind, LPCSTR section, LPCSTR key, int value) const {
    WriteIniString(kind, section, key, platform::FormatString("%d", value).c_str());
}

// The file name must not be null, since it is appended to a std::string. The readers and writers
// by name test it first; a caller of DataFile has to do so itself.
std::string CSettingsFiles::DirPath(LPCSTR file, BOOL dataFolder) const {
    return (dataFolder ? m_dataFolder : m_programFolder) + "\\" + file;
}

DWORD CSettingsFiles::ReadDirIniString(LPSTR buffer, DWORD size, LPCSTR file, LPCSTR section, LPCSTR key,
                                       LPCSTR defaultValue, BOOL dataFolder) const {
    if (file == nullptr) {
        if (buffer != nullptr && size > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    // The temporary path lives until the end of the full expression, so its c_str() is valid for
    // the whole call.
    return GetPrivateProfileString(section, key, defaultValue, buffer, size,
                                   DirPath(file, dataFolder).c_str());
}

int CSettingsFiles::ReadDirIniInt(LPCSTR file, LPCSTR section, LPCSTR key, int defaultValue,
                                  BOOL dataFolder) const {
    if (file == nullptr) {
        return defaultValue;
    }
    return static_cast<int>(
        GetPrivateProfileInt(section, key, defaultValue, DirPath(file, dataFolder).c_str()));
}

void CSettingsFiles::WriteDirIniString(LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR value,
                                       BOOL dataFolder) const {
    if (file != nullptr) {
        WritePrivateProfileString(section, key, value, DirPath(file, dataFolder).c_str());
    }
}

void CSettingsFiles::WriteDirIniInt(LPCSTR file, LPCSTR section, LPCSTR key, int value,
                                    BOOL dataFolder) const {
    WriteDirIniString(file, section, key, platform::FormatString("%d", value).c_str(), dataFolder);
}
