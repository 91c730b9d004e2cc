/*
 * Edits GBK text by stepping from one whole character to the next. CharacterLength sets the step
 * and FindWhole searches with it; the three public functions are built on these, so a match never
 * begins at a trail byte.
 */
#include "frame/core/TextHelpers.h"

#include "platform/base/Gbk.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace frame {

namespace {

// The byte length of the character at `at`: 2 for a lead byte with its trail, else 1.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    // A lead byte that is the last byte of the text counts as 1, which keeps the walk from
    // stepping past the end.
    return platform::IsGbkLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// The first `what` in `text` from `from` on that starts on a character boundary; `from` is one.
std::size_t FindWhole(std::string_view text, std::string_view what, std::size_t from) {
    for (std::size_t at = from; at + what.size() <= text.size(); at += CharacterLength(text, at)) {
        if (text.compare(at, what.size(), what) == 0) {
            return at;
        }
    }
    return std::string_view::npos;
}

constexpr std::size_t kTagLimit = 3999;

} // namespace

void GetDirectoryPart(const char* path, char* out, int size) {
    if (path == nullptr || out == nullptr || size <= 0) {
        return;
    }
    const std::string_view text(path);
    std::size_t cut = std::string_view::npos;
    for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) {
        if (text[at] == '\\') {
            cut = at;
        }
    }
    // With no backslash found, cut is still npos and substr yields the whole path.
    platform::CopyGbk(out, static_cast<std::size_t>(size), text.substr(0, cut));
}

int ReplaceText(char* text, const char* from, const char* to, int size) {
    // An empty from has to be refused, since it would match at every position.
    if (text == nullptr || from == nullptr || to == nullptr || size <= 0 || from[0] == '\0' ||
        std::strcmp(from, to) == 0) {
        return 0;
    }
    std::string result(text);
    const std::size_t fromLength = std::strlen(from);
    const std::size_t toLength = std::strlen(to);
    std::vector<std::size_t> ends;
    for (std::size_t at = FindWhole(result, from, 0); at != std::string::npos;
         at = FindWhole(result, from, at + toLength)) {
        result.replace(at, fromLength, to);
        // Later replacements happen further right, so the end positions already noted stay correct
        // in the final text.
        ends.push_back(at + toLength);
    }
    const std::size_t kept = platform::CopyGbk(text, static_cast<std::size_t>(size), result);
    int count = 0;
    // Counts the replacements that lie wholly inside the kept bytes. Replacing "," by "--" in
    // "a,b,c" gives "a--b--c" with ends 3 and 6; if 5 bytes are kept, the count is 1.
    for (const std::size_t end : ends) {
        count += end <= kept ? 1 : 0;
    }
    return count;
}

void StripTags(std::string& text) {
    for (;;) {
        const std::size_t open = FindWhole(text, "<", 0);
        const std::size_t close = open == std::string::npos ? open : FindWhole(text, ">", open);
        if (close == std::string::npos) {
            return;
        }
        const std::string tag = text.substr(open, std::min(close - open + 1, kTagLimit));
        // Searches again from the same position, because the erase has moved the following text
        // there. For "<b>x<b>y" one round removes both copies and leaves "xy"; a different tag is
        // taken by the next round of the outer loop.
        for (std::size_t at = FindWhole(text, tag, 0); at != std::string::npos;
             at = FindWhole(text, tag, at)) {
            text.erase(at, tag.size());
        }
    }
}

} // namespace frame
