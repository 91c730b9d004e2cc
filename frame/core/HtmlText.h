#pragma once
// Text placed into the panel's HTML: what players typed and user names are escaped, so that they
// show as typed and never become markup.

#include "platform/base/HtmlEscape.h"

#include <string>
#include <string_view>

namespace frame {

using platform::EscapeHtml;

// A user's name as a link of the chat view ("chatsink://user:<id>") in the colour given; the name
// is escaped.
std::string UserLinkHtml(unsigned long userId, std::string_view name, int red, int green, int blue);

// EscapeHtml cut to at most `maxBytes`, never inside a character or an entity.
std::string EscapeHtmlWithin(std::string_view text, std::size_t maxBytes);

} // namespace frame
