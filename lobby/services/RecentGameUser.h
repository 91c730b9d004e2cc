#pragma once
// One recent game partner, and its stored form in [RecentGameUser] of the user options INI: key
// "Item%d" = "game ID,game name,room name,time" and "ItemName%d" = the user name.

#include "platform/base/Types.h"

#include <optional>
#include <string>

#pragma pack(push, 1)
struct tagRecentGameUser {
    DWORD dwUserID; // the game ID
    char szName[32];
    char szKindName[16];
    char szRoomName[32];
    char szTime[32]; // "%Y-%m-%d %H:%M:%S"
};
#pragma pack(pop)
static_assert(sizeof(tagRecentGameUser) == 116);

namespace recent_rows {

// The "Item%d" value, at most 255 characters. A comma or a percent sign inside the game or room
// name is written as "%2C" or "%25", so that the four parts split back whole; rows written before
// hold neither and read the same.
std::string FormatItem(const tagRecentGameUser& row);
// An item cut to at most `limit` bytes at a whole character: never inside a GBK character's two
// bytes nor inside a "%2C" or "%25" escape.
std::string CutItem(const std::string& item, std::size_t limit);
// The row of an "Item%d" and "ItemName%d" pair; nothing for fewer than four parts, a game ID that
// is 0 or no number, or an empty part or name. Texts are cut to their fields.
std::optional<tagRecentGameUser> ParseItem(const std::string& item, const std::string& name);

} // namespace recent_rows
