/*
 * Adds query values to addresses, choosing the separator by whether a '?' is already there.
 */
#include "lobby/logon/DownloadTasks.h"

#include "lobby/core/crypto/UrlEncode.h"

namespace {

constexpr size_t kAddressLimit = 259;

char QuerySeparator(const std::string& url) {
    return url.find('?') != std::string::npos ? '&' : '?';
}

} // namespace

std::string AppendSeed(const std::string& url, int seed) {
    return url + QuerySeparator(url) + "seed=" + std::to_string(seed);
}

std::string AppendQueryValues(const std::string& url,
                              const std::vector<std::pair<std::string, std::string>>& values) {
    std::string address = url;
    for (const auto& [name, value] : values) {
        std::string encoded;
        UrlEncode(value.c_str(), encoded);
        // Chosen anew for each pair, because the first may have added the '?': "a.htm" with x=1
        // and y=2 becomes "a.htm?x=1&y=2".
        address += QuerySeparator(address);
        address += name + "=" + encoded;
    }
    if (address.size() > kAddressLimit) {
        address.resize(kAddressLimit);
    }
    return address;
}
