/*
 * Holds one process-wide table of strings by id, which the LoadString functions read. Registration
 * takes the lock exclusively and lookups share it, so threads can read at the same time.
 */
#include "platform/user/StringTable.h"

#include "platform/base/CString.h"
#include "platform/base/Gbk.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace platform::user {

namespace {

struct Table {
    std::shared_mutex mutex;
    std::unordered_map<UINT, std::string> strings;
};

Table& TheTable() {
    // Built on first use, so static initialisers in other files can register strings in any order.
    static Table table;
    return table;
}

} // namespace

void RegisterStrings(std::initializer_list<std::pair<UINT, const char*>> strings) {
    Table& table = TheTable();
    std::unique_lock lock(table.mutex);
    for (const auto& [id, text] : strings) {
        // A later registration replaces an earlier one. Null text is stored as an empty string, so
        // the id still counts as found.
        table.strings[id] = text ? text : "";
    }
}

void RegisterString(UINT id, const char* text) {
    RegisterStrings({{id, text}});
}

std::optional<std::string> FindString(UINT id) {
    Table& table = TheTable();
    std::shared_lock lock(table.mutex);
    const auto found = table.strings.find(id);
    if (found == table.strings.end()) {
        return std::nullopt;
    }
    // Returned as a copy, because the entry may be replaced once the lock is released.
    return found->second;
}

} // namespace platform::user

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int bufferMax) {
    if (buffer == nullptr || bufferMax <= 0) {
        return 0;
    }
    const std::optional<std::string> text = platform::user::FindString(id);
    if (!text) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int>(platform::CopyGbk(buffer, static_cast<std::size_t>(bufferMax), *text));
}

BOOL CString::LoadString(UINT nID) {
    const std::optional<std::string> text = platform::user::FindString(nID);
    // An unknown id leaves this string as it was, whereas the buffer version above empties its
    // buffer.
    if (!text) {
        return FALSE;
    }
    *this = CString(std::string_view(*text));
    return TRUE;
}
