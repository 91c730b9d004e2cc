#pragma once
// Windows paths at the Linux boundary. The system's code builds Windows paths ("%s\\skin\\skin.ini")
// in GBK; the platform's file functions turn them into Linux paths, and paths the platform hands to
// the system's code (the program folder, the application-data folder) go the other way.

#include <string>
#include <string_view>

namespace platform {

// A GBK Windows path to a Linux UTF-8 path: '\\' and '/' both separate (a doubled separator is
// harmless), and each component that exists is found case-insensitively (ASCII letters), so that
// "CorvaneRes.INI" opens "CorvaneRes.ini". From the first component that does not exist on, the
// rest is kept as given, so a new file is created with the case given. A leading separator makes
// the path absolute; a relative path stays relative to the current folder. A trailing separator is
// kept.
std::string ResolvePath(std::string_view windowsPath);

// A Linux UTF-8 path to the Windows form the system's code expects: GBK, '\\' separators. An
// absolute path /a/b becomes "\\a\\b", which ResolvePath turns back into /a/b; a character GBK
// cannot hold becomes '?'.
std::string ToWindowsPath(std::string_view linuxUtf8Path);

} // namespace platform
