/*
 * Finds the module file that belongs to a game name and reads two numbers, one from the game's
 * version.INI and one from the module's version record. Get checks the name before it builds a
 * path from it, then stops at the first source that is missing.
 */
#include "lobby/core/version/GameModuleVersion.h"

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/version/FileVersionInfo.h"
#include "platform/base/Gbk.h"
#include "platform/sys/ProcessFileLookup.h"

namespace {

bool EndsWith(const std::string& text, const char* ending) {
    std::string_view end(ending);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

bool IsFolderLocalName(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string CGameModuleVersion::ModuleFileName(LPCSTR gameName) {
    std::string name = platform::GbkToUpper(gameName ? gameName : "");
    if (EndsWith(name, ".EXE") || EndsWith(name, ".DLL")) {
        return name;
    }
    std::string library = name + ".DLL";
    // The platform's own name of the library file ("GAME.DLL" may be game.so).
    bool found = platform::FindWindowsFile(library, platform::kLibraryFile, {g_SettingsFiles.ProgramFolder()})
                     .has_value();
    return found ? library : name + ".EXE";
}

DWORD CGameModuleVersion::FileVersionNumber(const VS_FIXEDFILEINFO& info) {
    return ((info.dwFileVersionMS >> 8) & 0xFFFF) << 16 | (info.dwFileVersionLS & 0xFFFF);
}

BOOL CGameModuleVersion::Get(LPCSTR gameName, DWORD& version, DWORD& fileVersion) {
    if (gameName == nullptr || !IsFolderLocalName(gameName)) {
        return FALSE;
    }
    std::string iniFile = std::string(gameName) + "\\version.INI";
    // The output is written before the remaining checks, so version may be set even when Get
    // returns FALSE; fileVersion changes only on success.
    version =
        static_cast<DWORD>(g_SettingsFiles.ReadDirIniInt(iniFile.c_str(), "Version", "Version", 0, FALSE));
    if (version == 0) {
        return FALSE;
    }
    CFileVersionInfo info;
    VS_FIXEDFILEINFO fixed;
    if (!info.Open(ModuleFileName(gameName).c_str()) || !info.GetFixedInfo(fixed)) {
        return FALSE;
    }
    fileVersion = FileVersionNumber(fixed);
    return TRUE;
}
