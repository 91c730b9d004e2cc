#pragma once
// The installed version of a game: the number in "<program folder>\<game>\version.INI" and the
// file version of the game's module in the program folder, in the form the game tree compares with
// what the servers announce.

#include "platform/base/Types.h"
#include "platform/sys/VersionInfo.h"

#include <string>
#include <string_view>

// Names that a server sends (kind names, module names) become file names in the program folder
// only when they cannot leave it: not empty, no path separator, no "..", no ':'.
bool IsFolderLocalName(std::string_view name);

class CGameModuleVersion {
public:
    // FALSE when the game has no version.INI (or a version of 0) or its module no version record,
    // and for a name that would leave the program folder (whoever passes it).
    static BOOL Get(LPCSTR gameName, DWORD& version, DWORD& fileVersion);
    // The game name in capitals, kept when it ends in ".EXE" or ".DLL"; otherwise with ".DLL", or
    // ".EXE" when the program folder holds no such library.
    static std::string ModuleFileName(LPCSTR gameName);
    // The low byte of a, the high byte of b and d of the file version a.b.c.d, as the servers
    // number a module's version.
    static DWORD FileVersionNumber(const VS_FIXEDFILEINFO& info);
};
