/*
 * Reads and validates the session name afresh from the environment at each call.
 */
#include "platform/sys/Session.h"

#include <cstdlib>
#include <cstring>

namespace platform {

std::string SessionName() {
    const char* name = std::getenv("PLATFORM_SESSION");
    if (name == nullptr) {
        return {};
    }
    static constexpr char kAllowed[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    const std::size_t length = std::strlen(name);
    // strspn gives the length of the allowed prefix: "a.b" yields 1 against a length of 3 and is
    // refused.
    if (length == 0 || length > 32 || std::strspn(name, kAllowed) != length) {
        return {};
    }
    return name;
}

} // namespace platform
