/*
 * Turns a recent partner's row into one comma-separated INI value and back. FormatItem escapes the
 * two names and cuts the result at a whole character; ParseItem splits, unescapes and refuses
 * incomplete rows. The user name is not part of the item, so ParseItem takes it separately.
 */
#include "lobby/services/RecentGameUser.h"

#include "platform/base/Format.h"
#include "platform/base/Gbk.h"

#include <cstdlib>
#include <vector>

namespace recent_rows {

namespace {

constexpr size_t kItemLimit = 255;

// '%' and ',' are single bytes that never occur inside a GBK character, so escaping them byte by
// byte is safe.
std::string Escape(const char* text) {
    std::string escaped;
    for (const char* c = text; *c != 0; ++c) {
        if (*c == ',') {
            escaped += "%2C";
        } else if (*c == '%') {
            escaped += "%25";
        } else {
            escaped += *c;
        }
    }
    return escaped;
}

// One pass from left to right, so nothing is unescaped twice: "%252C" becomes "%2C", not a comma.
// Any other percent sign is kept as it stands.
std::string Unescape(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "%2C") == 0 || text.compare(i, 3, "%2c") == 0) {
            plain += ',';
            i += 2;
        } else if (text.compare(i, 3, "%25") == 0) {
            plain += '%';
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

} // namespace

std::string FormatItem(const tagRecentGameUser& row) {
    std::string item =
        platform::FormatString("%lu,%s,%s,%s", static_cast<unsigned long>(row.dwUserID),
                               Escape(row.szKindName).c_str(), Escape(row.szRoomName).c_str(), row.szTime);
    return CutItem(item, kItemLimit);
}

std::string CutItem(const std::string& item, std::size_t limit) {
    std::size_t end = 0;
    while (end < item.size()) {
        const auto lead = static_cast<unsigned char>(item[end]);
        std::size_t step = 1;
        if (lead == '%' && end + 2 < item.size()) {
            step = 3; // an escape stays whole
        } else if (lead >= 0x81 && lead <= 0xFE && end + 1 < item.size()) {
            step = 2; // a GBK character's two bytes
        }
        // With limit 4, "ab%2C" stops after "ab", because the escape would end at 5.
        if (end + step > limit) {
            break;
        }
        end += step;
    }
    return item.substr(0, end);
}

std::optional<tagRecentGameUser> ParseItem(const std::string& item, const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Only the first three commas split; later ones stay in the time part.
    for (size_t comma; parts.size() < 3 && (comma = item.find(',', start)) != std::string::npos;
         start = comma + 1) {
        parts.push_back(item.substr(start, comma - start));
    }
    parts.push_back(item.substr(start));
    // An item cut before its third comma ends here.
    if (parts.size() < 4) {
        return std::nullopt;
    }
    tagRecentGameUser row{};
    // atol gives 0 for text that is no number, and the check below refuses that.
    row.dwUserID = static_cast<DWORD>(std::atol(parts[0].substr(0, 15).c_str()));
    platform::CopyGbk(row.szName, name);
    platform::CopyGbk(row.szKindName, Unescape(parts[1]));
    platform::CopyGbk(row.szRoomName, Unescape(parts[2]));
    platform::CopyGbk(row.szTime, parts[3]);
    // The fields are tested after copying, so what counts is the text that was really stored.
    if (row.dwUserID == 0 || row.szName[0] == 0 || row.szKindName[0] == 0 || row.szRoomName[0] == 0 ||
        row.szTime[0] == 0) {
        return std::nullopt;
    }
    return row;
}

} // namespace recent_rows
