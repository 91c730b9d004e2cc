/*
 * Measures the formatted length first, then prints into a string of exactly that size.
 */
#include "platform/base/Format.h"

#include <cstdio>

namespace platform {

std::string FormatStringV(const char* format, va_list args) {
    // Measuring uses up a va_list, so it works on a copy and args stays fresh for the second pass.
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = FormatStringV(format, args);
    va_end(args);
    return out;
}

} // namespace platform
