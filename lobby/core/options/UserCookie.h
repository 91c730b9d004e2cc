#pragma once
// Small values the lobby keeps in [UserCookie] of the user options INI, and whole sections of a
// settings file read as lists.

#include "platform/base/Types.h"

#include <string>
#include <vector>

void WriteUserCookie(LPCSTR key, long value);
int ReadUserCookie(LPCSTR key, int defaultValue);

// Appends every non-empty "key=value" entry of the section (at most 4096 bytes of it).
void ReadIniSectionKeys(LPCSTR section, std::vector<std::string>& list, LPCSTR file);
// Appends every section name of the file (at most 4096 bytes of names).
void ReadIniSectionNames(std::vector<std::string>& list, LPCSTR file);
