/*
 * Judges an address in two steps, first its scheme prefix, then a scan of its bytes.
 */
#include "lobby/core/wire/WebAddress.h"

#include "platform/base/Gbk.h"

#include <cstring>
#include <string_view>

BOOL IsWebAddress(LPCSTR address) {
    if (address == nullptr) {
        return FALSE;
    }
    const std::string_view text(address);
    std::size_t rest = 0;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (text.size() > scheme.size() && platform::GbkEqualsNoCase(text.substr(0, scheme.size()), scheme)) {
            rest = scheme.size();
        }
    }
    if (rest == 0) {
        return FALSE;
    }
    // No control characters and no blanks: the address must stay one argument of one meaning.
    for (char c : text) {
        // Without the cast, a double-byte character's 0xB0 would be negative where char is signed,
        // and be refused as a blank.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return FALSE;
        }
    }
    return TRUE;
}
