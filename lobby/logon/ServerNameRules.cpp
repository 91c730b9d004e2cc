#include "lobby/logon/ServerNameRules.h"

#include "platform/base/Gbk.h"

#include <algorithm>

bool IsFolderLocalName(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string_view WholeGbkPrefix(std::string_view gbk, std::size_t maxBytes) {
    gbk = gbk.substr(0, std::min(gbk.find('\0'), maxBytes + 1));
    std::size_t length = 0;
    while (length < gbk.size()) {
        const std::size_t width = platform::IsGbkLeadByte(static_cast<unsigned char>(gbk[length])) ? 2 : 1;
        if (length + width > std::min(gbk.size(), maxBytes)) {
            break;
        }
        length += width;
    }
    return gbk.substr(0, length);
}
