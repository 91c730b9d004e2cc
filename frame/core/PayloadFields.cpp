#include "frame/core/PayloadFields.h"

#include "platform/base/Gbk.h"

#include <cstring>
#include <string_view>

namespace frame {

WORD ReadWord(const BYTE* data) {
    return static_cast<WORD>(data[0] | (data[1] << 8));
}

DWORD ReadDword(const BYTE* data) {
    return static_cast<DWORD>(ReadWord(data)) | (static_cast<DWORD>(ReadWord(data + 2)) << 16);
}

std::string PayloadText(const BYTE* data, int length, int max) {
    if (data == nullptr || length <= 0 || max <= 0) {
        return {};
    }
    const char* chars = reinterpret_cast<const char*>(data);
    // The whole field is looked at, so that a character across the cut is seen whole and left out.
    const std::string_view text(chars, strnlen(chars, static_cast<std::size_t>(length)));
    return std::string(text.substr(0, platform::GbkPrefixLength(text, static_cast<std::size_t>(max))));
}

} // namespace frame
