#pragma once
// Text on its way into HTML: what players typed and user names show as typed and never become
// markup. Both programs' chat views take HTML fragments; only their own markup keeps its meaning.

#include <string>
#include <string_view>

namespace platform {

// '<', '>', '&', '"' and '\'' as entities. GBK trail bytes never take these values, so a GBK text
// is escaped byte by byte.
std::string EscapeHtml(std::string_view text);

} // namespace platform
