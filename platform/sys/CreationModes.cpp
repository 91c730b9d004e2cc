#include "platform/sys/CreationModes.h"

#include "platform/base/Gbk.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::string_view kUserDataName = "Vantorio";

// The length of the user data folder's path at the start of `linuxPath`, or 0 when the path is not
// in it. The application-data folder is resolved as the paths given here were.
std::size_t UserDataPrefixLength(std::string_view linuxPath) {
    std::string appData = ResolvePath(AppDataFolder());
    if (appData.empty() || appData.back() != '/') {
        appData += '/';
    }
    if (linuxPath.substr(0, appData.size()) != appData) {
        return 0;
    }
    const std::string_view rest = linuxPath.substr(appData.size());
    const std::string_view name = rest.substr(0, rest.find('/'));
    return GbkEqualsNoCase(name, kUserDataName) ? appData.size() + name.size() : 0;
}

} // namespace

mode_t FolderCreationMode(std::string_view linuxPath) {
    return UserDataPrefixLength(linuxPath) != 0 ? 0700 : 0777;
}

mode_t FileCreationMode(std::string_view linuxPath) {
    return UserDataPrefixLength(linuxPath) != 0 ? 0600 : 0666;
}

void NarrowUserDataFolder(std::string_view linuxPath) {
    const std::size_t length = UserDataPrefixLength(linuxPath);
    if (length == 0) {
        return;
    }
    const std::string folder(linuxPath.substr(0, length));
    struct stat st;
    if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0) {
        ::chmod(folder.c_str(), st.st_mode & 07700);
    }
}

} // namespace platform
