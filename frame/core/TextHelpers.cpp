#include "frame/core/TextHelpers.h"

#include "platform/base/Gbk.h"

#include <cstring>
#include <string>

namespace frame {

void GetDirectoryPart(const char* path, char* out, int size) {
    if (path == nullptr || out == nullptr || size <= 0) {
        return;
    }
    std::string folder(path);
    if (const std::size_t cut = folder.rfind('\\'); cut != std::string::npos) {
        folder.resize(cut);
    }
    platform::CopyGbk(out, static_cast<std::size_t>(size), folder);
}

int ReplaceText(char* text, const char* from, const char* to, int size) {
    if (text == nullptr || from == nullptr || to == nullptr || size <= 0 || from[0] == '\0' ||
        std::strcmp(from, to) == 0) {
        return 0;
    }
    std::string result(text);
    const std::size_t fromLength = std::strlen(from);
    const std::size_t toLength = std::strlen(to);
    int count = 0;
    for (std::size_t at = result.find(from); at != std::string::npos; at = result.find(from, at + toLength)) {
        result.replace(at, fromLength, to);
        ++count;
    }
    platform::CopyGbk(text, static_cast<std::size_t>(size), result);
    return count;
}

} // namespace frame
