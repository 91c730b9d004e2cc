#pragma once
// The lobby's settings files, reached by kind (1: the user options INI "UserData.ini", 2: the
// service options INI "CorvaneRes.ini", both in the data folder) or by a file name in the data or
// the program folder, through the profile functions. Missing files and keys give the defaults;
// failed writes are ignored. The settings object fills the folders at start-up.

#include "platform/base/Types.h"

#include <string>

constexpr int INI_KIND_USER = 1;
constexpr int INI_KIND_SERVICE = 2;

class CSettingsFiles {
public:
    // Both folders in Windows form; a final backslash is optional.
    void SetFolders(LPCSTR programFolder, LPCSTR dataFolder);

    // The path of kind 1 or 2; null for any other kind.
    LPCSTR GetIniPath(int kind) const;
    DWORD ReadIniString(LPSTR buffer, DWORD size, int kind, LPCSTR section, LPCSTR key,
                        LPCSTR defaultValue) const;
    int ReadIniInt(int kind, LPCSTR section, LPCSTR key, int defaultValue) const;
    void WriteIniString(int kind, LPCSTR section, LPCSTR key, LPCSTR value) const;
    // The value as decimal text.
    void WriteIniInt(int kind, LPCSTR section, LPCSTR key, int value) const;

    // A file of the data folder (`dataFolder` set) or of the program folder. A null file name reads
    // an empty text or the default and writes nothing.
    DWORD ReadDirIniString(LPSTR buffer, DWORD size, LPCSTR file, LPCSTR section, LPCSTR key,
                           LPCSTR defaultValue, BOOL dataFolder) const;
    int ReadDirIniInt(LPCSTR file, LPCSTR section, LPCSTR key, int defaultValue, BOOL dataFolder) const;
    void WriteDirIniString(LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR value, BOOL dataFolder) const;
    void WriteDirIniInt(LPCSTR file, LPCSTR section, LPCSTR key, int value, BOOL dataFolder) const;

    // The program folder without its final backslash.
    LPCSTR ProgramFolder() const { return m_programFolder.c_str(); }
    // The data folder without its final backslash; a file of it by name.
    LPCSTR DataFolder() const { return m_dataFolder.c_str(); }
    std::string DataFile(LPCSTR file) const { return DirPath(file, TRUE); }

private:
    std::string DirPath(LPCSTR file, BOOL dataFolder) const;

    std::string m_programFolder; // without a final backslash
    std::string m_dataFolder;
    std::string m_userIni;
    std::string m_serviceIni;
};

extern CSettingsFiles g_SettingsFiles;
