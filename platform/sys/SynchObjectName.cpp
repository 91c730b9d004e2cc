/*
 * Turns an object name into the file name under which processes of one user find the same object.
 * The namespace prefix is stripped, the rest is escaped and, if too long, cut and hashed; user id
 * and session then go in front. Each process must compute the same result, so a change to any step
 * separates programs built before and after it.
 */
#include "platform/sys/SynchObjectName.h"

#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Session.h"

#include <unistd.h>

namespace platform::synch {
namespace {

// Far below NAME_MAX (255), leaving room for the prefix and the suffix of a file being created.
constexpr std::size_t kMaxEncoded = 180;
constexpr std::size_t kKeptBeforeHash = 100;

bool IsPlain(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && GbkEqualsNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

// At most one prefix is removed: "Global\Local\x" gives "Local\x".
std::string_view StripNamespace(std::string_view name) {
    for (std::string_view prefix : {std::string_view("Local\\"), std::string_view("Global\\")}) {
        if (StartsWithNoCase(name, prefix)) {
            return name.substr(prefix.size());
        }
    }
    return name;
}

std::optional<std::string> SharedFileName(std::string_view name) {
    if (name.size() > kMaxObjectName) {
        return std::nullopt;
    }
    std::string_view bare = StripNamespace(name);
    std::string encoded;
    std::size_t cut = std::string::npos;
    for (unsigned char c : bare) {
        // The cut is noted between characters, so a %XX escape is never split. It falls at 101 to
        // 103, since one character adds at most three.
        if (cut == std::string::npos && encoded.size() > kKeptBeforeHash) {
            cut = encoded.size();
        }
        if (IsPlain(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += FormatString("%%%02X", c);
        }
    }
    if (encoded.size() > kMaxEncoded) {
        encoded.resize(cut);
        // 200 letters become the first 101, a '+' and 16 hex digits, 118 in all. A plain '+' in a
        // name is written %2B, so a short name cannot imitate a hashed one.
        encoded += FormatString("+%016llx", static_cast<unsigned long long>(Fnv1a64(bare)));
    }
    // "Global\" names are the user's across sessions; the others belong to the process's session.
    const std::string session = StartsWithNoCase(name, "Global\\") ? std::string() : SessionName();
    // A dot inside an object name is written %2E, so a name cannot pass for a session part.
    if (!session.empty()) {
        return FormatString("zb.%u.s-%s.%s", static_cast<unsigned>(::getuid()), session.c_str(),
                            encoded.c_str());
    }
    return FormatString("zb.%u.%s", static_cast<unsigned>(::getuid()), encoded.c_str());
}

} // namespace platform::synch
