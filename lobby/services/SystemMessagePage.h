#pragma once
// The page the room's system-message strip shows for a notice, and the strip's rule for what its
// browser may load. A notice comes from the server as text with a little markup; the strip shows
// it as one small right-aligned line. Only links to web pages and font colours stay markup: every
// other character that HTML reads as markup is escaped, so a notice can carry no script, no
// element of its own and no attribute beyond those two.

#include <string>
#include <string_view>

// The notice without the tags the strip drops ("<br>", "</br>", "<b>", "</b>") and without the
// "【系统消息】" mark: exact, case-sensitive, each removed everywhere in that order.
std::string CleanSystemMessage(std::string_view text);

// The notice as the body of the strip's page: `<a href="http(s)://...">`, `</a>`,
// `<font color="...">` (a colour name or #hex) and `</font>` are written as such, closers only for
// an open element and every element still open closed at the end; entities (`&nbsp;`, `&#39;`)
// stay; any other '<', '>', '&' and '"' is escaped.
std::string SystemMessageHtml(std::string_view cleaned);

// The whole page of a notice, at most 2047 bytes: cut there at the end of a whole character,
// entity or element (and then without its closing part, as a longer page is cut).
std::string SystemMessagePage(std::string_view text);

// The strip shows only the pages it loads itself, which are the document of "about:blank":
// every other navigation is cancelled.
bool IsStripOwnAddress(std::string_view url);

constexpr std::size_t SYSTEM_MESSAGE_PAGE_LIMIT = 2047;
