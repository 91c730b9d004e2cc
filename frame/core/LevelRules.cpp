/*
 * Turns a score into a level number and a title, either from rule texts or from the shared
 * built-in ladders. The two rule readers share the saturating number parser, and all three entry
 * points write the title through one bounded copy. Output pointers may be null, and some results
 * leave an output untouched, so callers should set their defaults beforehand.
 */
#include "frame/core/LevelRules.h"

#include "lobby/core/levels/LevelLadders.h"
#include "platform/base/Gbk.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frame {
namespace {

// A null buffer or a length of 0 or less means the caller wants no text.
void PutText(char* text, int length, std::string_view name) {
    if (text != nullptr && length > 0) {
        platform::CopyGbk(text, static_cast<std::size_t>(length), std::string(name));
    }
}

// A comma-separated list, each item at most 31 characters; a comma at the very end ends it.
std::vector<std::string> Items(const char* list) {
    std::vector<std::string> items;
    std::string_view rest = list != nullptr ? list : "";
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        // Without a comma, find gives npos, the largest value, so the minimum is still 31 and the
        // last item is cut like the others. Empty items keep their place: "a,,b," gives "a", ""
        // and "b".
        items.emplace_back(rest.substr(0, std::min<std::size_t>(comma, 31)));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return items;
}

// A decimal number of at most 31 digits, with a sign; past 32 bits it saturates.
int SaturatedNumber(std::string_view digits) {
    bool negative = false;
    std::size_t i = 0;
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) {
        negative = digits[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (std::size_t read = 0; i < digits.size() && read < 31 && digits[i] >= '0' && digits[i] <= '9';
         ++i, ++read) {
        // Capping at 2147483648, one past INT_MAX, on every digit keeps the 64-bit value from
        // overflowing and still lets a negative number reach INT_MIN exactly; the clamp below
        // brings a positive one down to INT_MAX.
        value = std::min<std::int64_t>(value * 10 + (digits[i] - '0'), std::int64_t{INT_MAX} + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// A missing item counts as 0, so a short list asks nothing more of the later levels.
int ItemNumber(const std::vector<std::string>& items, std::size_t i) {
    return i < items.size() ? SaturatedNumber(items[i]) : 0;
}

} // namespace

// Walks the brackets from the left, counting a level for each number the score reaches. With
// "Novice[100]Adept[500]Master", a score of 250 passes 100, stops at 500 and gives "Adept" at
// level 1; a score of 500 gives "Master" at level 2.
BOOL GetIniLevelName(const char* rule, int score, int* outLevel, char* text, int length) {
    if (rule == nullptr || rule[0] == '\0') {
        return FALSE;
    }
    std::string_view rest = rule;
    int level = 0;
    for (;;) {
        const std::size_t open = rest.find('[');
        const std::size_t close = open == std::string_view::npos ? open : rest.find(']', open);
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view name = rest.substr(0, open);
        const std::string_view number = rest.substr(open + 1, close - open - 1);
        rest.remove_prefix(close + 1);
        // The name before empty brackets is dropped with them and the level does not rise.
        if (number.empty()) {
            continue;
        }
        if (score < SaturatedNumber(number)) {
            rest = name;
            break;
        }
        ++level;
    }
    if (outLevel != nullptr) {
        *outLevel = level;
    }
    // The last name may still hold a bracket that was never closed; the text is cut there.
    PutText(text, length, rest.substr(0, rest.find('[')));
    return TRUE;
}

BOOL GetIniExtLevelName(const char* names, const char* scores, const char* games, int score,
                        unsigned gamesPlayed, int* outLevel, char* text, int length) {
    if (names == nullptr || std::string_view(names).size() < 2) {
        return FALSE;
    }
    const std::vector<std::string> nameItems = Items(names);
    const std::vector<std::string> scoreItems = Items(scores);
    const std::vector<std::string> gameItems = Items(games);
    // The score list alone decides how many levels there are; surplus names or games are never
    // reached.
    const int count = static_cast<int>(scoreItems.size());
    const auto needs = [&](int i) {
        return std::pair{ItemNumber(scoreItems, static_cast<std::size_t>(i)),
                         static_cast<unsigned>(ItemNumber(gameItems, static_cast<std::size_t>(i)))};
    };
    int level = 0;
    // From 0 up, the highest level whose score and games are both met wins. With scores
    // "0,100,500" and games "0,10,50", a score of 600 after 20 games fails the 50 games of level 2
    // and gets level 1. If none is met, the level becomes -1.
    if (score >= 0) {
        level = count - 1;
        while (level >= 0 && (score < needs(level).first || gamesPlayed < needs(level).second)) {
            --level;
        }
    } else {
        // Below 0 the list is read from the start, for the first score not below the player's:
        // with "-100,0", -150 gives level 0 and -50 gives level 1. Without a match the level stays
        // 0.
        for (int i = 0; i < count; ++i) {
            if (needs(i).first >= score && needs(i).second <= gamesPlayed) {
                level = i;
                break;
            }
        }
    }
    if (outLevel != nullptr) {
        *outLevel = level;
    }
    // At level -1 the text buffer is left as it was, although the result is still TRUE.
    if (level >= 0) {
        PutText(text, length,
                static_cast<std::size_t>(level) < nameItems.size()
                    ? nameItems[static_cast<std::size_t>(level)]
                    : "");
    }
    return TRUE;
}

int GetBuiltinLevelName(int gameKind, int score, char* text, int length, int* outLevel) {
    if (text == nullptr && outLevel == nullptr) {
        return 0;
    }
    const tagLadderStep step = ClimbLevelLadder(LadderReader::Frame, gameKind, score);
    // The title is written even when the step carries no level; in that case outLevel is not
    // touched and the result is 0.
    PutText(text, length, step.strTitle);
    if (!step.bHasLevel) {
        return 0;
    }
    if (outLevel != nullptr) {
        *outLevel = step.nLevel;
    }
    return step.nLevel;
}

} // namespace frame
