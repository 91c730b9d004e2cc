#include "lobby/logon/DownloadTasks.h"

#include "lobby/core/crypto/UrlEncode.h"
#include "platform/base/Gbk.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int kPriority = 10;
constexpr size_t kAddressLimit = 259;

char QuerySeparator(const std::string& url) {
    return url.find('?') != std::string::npos ? '&' : '?';
}

} // namespace

tagDownloadTask MakeDownloadTask(int type, int flag, const char* title, const char* url, const char* folder) {
    tagDownloadTask task;
    task.nType = type;
    task.nFlag = flag;
    task.nPriority = kPriority;
    platform::CopyGbk(task.szTitle, title != nullptr ? title : "");
    platform::CopyGbk(task.szUrl, url != nullptr ? url : "");
    platform::CopyGbk(task.szFolder, folder != nullptr ? folder : "");
    return task;
}

bool IsInstallerUrl(const char* url) {
    static constexpr char kScheme[] = "https://";
    if (url == nullptr || std::strlen(url) <= sizeof(kScheme) - 1) {
        return false;
    }
    for (size_t i = 0; i < sizeof(kScheme) - 1; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
            return false;
        }
    }
    return true;
}

std::string AppendSeed(const std::string& url, int seed) {
    return url + QuerySeparator(url) + "seed=" + std::to_string(seed);
}

std::string AppendQueryValues(const std::string& url, const std::vector<std::pair<std::string, std::string>>& values) {
    std::string address = url;
    for (const auto& [name, value] : values) {
        std::string encoded;
        UrlEncode(value.c_str(), encoded);
        address += QuerySeparator(address);
        address += name + "=" + encoded;
    }
    if (address.size() > kAddressLimit) {
        address.resize(kAddressLimit);
    }
    return address;
}
