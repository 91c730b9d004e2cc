/*
 * Stores single numbers under one section of the user options INI, and reads sections or section
 * names of a given settings file into string lists. Both list readers fill a buffer through a
 * profile function and let AppendList split it, adding to what the list already holds.
 */
#include "lobby/core/options/UserCookie.h"

#include "lobby/core/options/SettingsFiles.h"
#include "platform/base/Format.h"
#include "platform/sys/Profile.h"

#include <cstring>

namespace {

constexpr const char* kSection = "UserCookie";
constexpr DWORD kListBytes = 4096;

// A list of texts each ended by a zero, the list by a second zero.
void AppendList(const char* buffer, DWORD length, std::vector<std::string>& list) {
    // For "a=1", zero, "b=2", zero, the length is 8: entries start at 0 and 4, and the loop ends
    // at 8. An empty entry also ends it.
    for (DWORD at = 0; at < length && buffer[at] != '\0';) {
        const std::size_t size = std::strlen(buffer + at);
        list.emplace_back(buffer + at, size);
        at += static_cast<DWORD>(size) + 1;
    }
}

} // namespace

void WriteUserCookie(LPCSTR key, long value) {
    g_SettingsFiles.WriteIniString(INI_KIND_USER, kSection, key,
                                   platform::FormatString("%ld", value).c_str());
}

int ReadUserCookie(LPCSTR key, int defaultValue) {
    return g_SettingsFiles.ReadIniInt(INI_KIND_USER, kSection, key, defaultValue);
}

void ReadIniSectionKeys(LPCSTR section, std::vector<std::string>& list, LPCSTR file) {
    char buffer[kListBytes]{};
    const DWORD length = GetPrivateProfileSection(section, buffer, kListBytes, file);
    AppendList(buffer, length, list);
}

void ReadIniSectionNames(std::vector<std::string>& list, LPCSTR file) {
    char buffer[kListBytes]{};
    const DWORD length = GetPrivateProfileSectionNames(buffer, kListBytes, file);
    AppendList(buffer, length, list);
}
