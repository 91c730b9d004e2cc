/*
 * Cuts and searches GBK text in steps of whole characters, so that the second byte of a
 * double-byte character is not taken for a letter.
 */
#include "lobby/logon/ServerNameRules.h"

#include "platform/base/Gbk.h"

#include <algorithm>

std::string_view WholeGbkPrefix(std::string_view gbk, std::size_t maxBytes) {
    gbk = gbk.substr(0, std::min(gbk.find('\0'), maxBytes + 1));
    std::size_t length = 0;
    while (length < gbk.size()) {
        const std::size_t width = platform::IsGbkLeadByte(static_cast<unsigned char>(gbk[length])) ? 2 : 1;
        // With a limit of 3, a second double-byte character would end at byte 4, so the prefix
        // stays at 2 bytes.
        if (length + width > std::min(gbk.size(), maxBytes)) {
            break;
        }
        length += width;
    }
    return gbk.substr(0, length);
}

bool ContainsGbk(std::string_view gbk, std::string_view part) {
    gbk = gbk.substr(0, gbk.find('\0'));
    for (std::size_t at = 0; at < gbk.size();) {
        if (gbk.substr(at, part.size()) == part) {
            return true;
        }
        at += platform::IsGbkLeadByte(static_cast<unsigned char>(gbk[at])) ? 2 : 1;
    }
    return false;
}

bool IsWebTypeName(std::string_view typeName) {
    return ContainsGbk(typeName, "WEB") || ContainsGbk(typeName, "网页");
}
