#pragma once
// Maps the name of a Windows kernel object to the name of the shared-memory file that holds it.
// Any byte may stand in a Windows name; the file name keeps letters, digits, '_' and '-' and writes
// every other byte as %XX, so no name can reach outside the shared-memory folder or collide with
// another. Names without a prefix or with "Local\" are the session's (platform/sys/Session.h),
// those with "Global\" the user's across sessions; in the default session the two are one
// namespace. A name whose file name would be too long keeps its start and ends in a hash of the
// whole name (the object also stores the whole name, so a hash collision is caught).

#include "platform/base/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::synch {

// Windows' limit for an object name, in bytes.
constexpr std::size_t kMaxObjectName = MAX_PATH;

// The name without its namespace prefix.
std::string_view StripNamespace(std::string_view name);

// The file name (without folder) for an object name: "zb.<uid>.<encoded>", in a named session
// "zb.<uid>.s-<session>.<encoded>". Nothing when the name is longer than Windows allows.
std::optional<std::string> SharedFileName(std::string_view name);

} // namespace platform::synch
