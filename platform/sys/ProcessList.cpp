/*
 * Finds running processes by walking the numeric entries of /proc and comparing each executable's
 * file name with the one asked for. The result is a snapshot: a process that ends during the walk
 * yields an empty name and is passed over.
 */
#include "platform/base/Gbk.h"
#include "platform/sys/Process.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <limits.h>
#include <unistd.h>

namespace platform {
namespace {

// The file name of a process's executable (UTF-8); empty when it cannot be read.
std::string ExecutableName(const std::string& pid) {
    char target[PATH_MAX];
    // readlink adds no closing zero, so the text is taken by its length.
    ssize_t length = ::readlink(("/proc/" + pid + "/exe").c_str(), target, sizeof(target) - 1);
    std::string path;
    if (length > 0) {
        path.assign(target, static_cast<std::size_t>(length));
        // Linux adds this mark to the link when the running executable's file has been removed or
        // replaced.
        constexpr std::string_view kDeleted = " (deleted)";
        if (path.size() > kDeleted.size() && path.ends_with(kDeleted)) {
            path.resize(path.size() - kDeleted.size());
        }
    } else {
        // Another user's process: its first argument tells the program.
        std::ifstream in("/proc/" + pid + "/cmdline", std::ios::binary);
        // Arguments are separated by zeros. A kernel thread has none, which leaves the name empty.
        std::getline(in, path, '\0');
    }
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::vector<DWORD> FindProcessesByName(std::string_view fileName) {
    std::vector<DWORD> found;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return found;
    }
    while (const dirent* entry = ::readdir(proc)) {
        std::string pid = entry->d_name;
        if (pid.empty() ||
            !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        // Converted first, because the comparison is between GBK bytes.
        std::string name = Utf8ToGbk(ExecutableName(pid));
        if (!name.empty() && (name == fileName || name + ".exe" == fileName)) {
            found.push_back(static_cast<DWORD>(std::strtoul(pid.c_str(), nullptr, 10)));
        }
    }
    ::closedir(proc);
    // readdir promises no order.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace platform
