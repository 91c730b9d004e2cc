#include "platform/mfc/CmdTarget.h"

#include "platform/base/HotThreadLocal.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

using CodeAndId = CCmdTarget::CodeAndId;

// The code and id a WM_COMMAND or WM_NOTIFY carries; other messages carry none.
CodeAndId CodeAndIdOf(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // Menus and accelerators send no control: they are plain commands.
        return {lParam == 0 ? 0U : HIWORD(wParam), LOWORD(wParam)};
    }
    if (message == WM_NOTIFY && lParam != 0) {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        return {header->code, static_cast<UINT>(header->idFrom)};
    }
    return {0, 0};
}

bool EntryTakes(const AFX_MSGMAP_ENTRY& entry, UINT message, const CodeAndId& codeAndId) {
    const UINT entryMessage = entry.pRegistered != nullptr ? *entry.pRegistered : entry.nMessage;
    if (entryMessage != message || (entry.pRegistered != nullptr && entryMessage == 0)) {
        return false;
    }
    if (message == WM_REFLECT_BASE + WM_COMMAND || message == WM_REFLECT_BASE + WM_NOTIFY) {
        return entry.nCode == codeAndId.code; // a control's own notifications, whatever its id
    }
    if (message != WM_COMMAND && message != WM_NOTIFY) {
        return true;
    }
    return entry.nCode == codeAndId.code && codeAndId.id >= entry.nID && codeAndId.id <= entry.nLastID;
}

// Where a walk of the maps stands: an entry of a map (a null map: the walk found nothing).
struct MapPlace {
    const AFX_MSGMAP* map;
    const AFX_MSGMAP_ENTRY* entry;
};

// The first entry at or after `place`, in its map and then its bases' maps, that takes the message.
MapPlace NextTaking(MapPlace place, UINT message, const CodeAndId& codeAndId) {
    while (place.map != nullptr) {
        for (; place.entry != nullptr && place.entry->pfn != nullptr; ++place.entry) {
            if (EntryTakes(*place.entry, message, codeAndId)) {
                return place;
            }
        }
        place.map = place.map->pfnGetBaseMap != nullptr ? place.map->pfnGetBaseMap() : nullptr;
        place.entry = place.map != nullptr ? place.map->lpEntries : nullptr;
    }
    return {nullptr, nullptr};
}

// Registered messages are numbered from here on; an entry's registered number may be set after a
// first walk, so walks for such numbers are not remembered.
constexpr UINT kFirstRegisteredMessage = 0xC000;

// The maps are fixed tables: the first entry of a class's maps that takes a message with a code and
// an id is always the same one. Each thread remembers the answers of its recent walks, a miss
// among them (most messages, and most notifications a control is asked to handle itself, have no
// entry: the longest walk), so that a notification sent row after row costs no walk.
class FirstEntryCache {
public:
    MapPlace FirstTaking(const AFX_MSGMAP* map, UINT message, const CodeAndId& codeAndId) {
        if (message >= kFirstRegisteredMessage) {
            return NextTaking({map, map->lpEntries}, message, codeAndId);
        }
        Slot& slot = m_slots[SlotOf(map, message, codeAndId)];
        if (slot.map != map || slot.message != message || slot.code != codeAndId.code ||
            slot.id != codeAndId.id) {
            slot = {map, message, codeAndId.code, codeAndId.id,
                    NextTaking({map, map->lpEntries}, message, codeAndId)};
        }
        return slot.first;
    }

private:
    struct Slot {
        const AFX_MSGMAP* map = nullptr;
        UINT message = 0;
        UINT code = 0;
        UINT id = 0;
        MapPlace first{nullptr, nullptr};
    };
    static constexpr std::size_t kSlots = 256;

    static std::size_t SlotOf(const AFX_MSGMAP* map, UINT message, const CodeAndId& codeAndId) {
        const std::uint64_t key = (reinterpret_cast<std::uintptr_t>(map) >> 4) ^ message ^
                                  (static_cast<std::uint64_t>(codeAndId.code) << 16) ^
                                  (static_cast<std::uint64_t>(codeAndId.id) << 40);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 56) % kSlots;
    }

    std::array<Slot, kSlots> m_slots{};
};

// Ten kilobytes, so on the heap: a library's thread-locals lie in one block, and this library's
// block must fit the small static room left to a library that a module's dlopen brings in. Only a
// pointer is read for each message: it needs no destructor, so the read takes no call. A holder
// frees the cache when the thread ends; a message handled after that walks the maps.
PLATFORM_HOT_THREAD_LOCAL FirstEntryCache* t_firstEntries = nullptr;
PLATFORM_HOT_THREAD_LOCAL bool t_firstEntriesEnded = false;

struct FirstEntriesHolder {
    FirstEntriesHolder() = default;
    FirstEntriesHolder(const FirstEntriesHolder&) = delete;
    FirstEntriesHolder& operator=(const FirstEntriesHolder&) = delete;
    ~FirstEntriesHolder() {
        delete t_firstEntries;
        t_firstEntries = nullptr;
        t_firstEntriesEnded = true;
    }
};

MapPlace FirstTaking(const AFX_MSGMAP* map, UINT message, const CodeAndId& codeAndId) {
    if (t_firstEntries == nullptr) [[unlikely]] {
        if (t_firstEntriesEnded) {
            return NextTaking({map, map->lpEntries}, message, codeAndId);
        }
        thread_local FirstEntriesHolder holder;
        t_firstEntries = new FirstEntryCache;
    }
    return t_firstEntries->FirstTaking(map, message, codeAndId);
}

} // namespace

bool CCmdTarget::DispatchToMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return Dispatch(message, CodeAndIdOf(message, wParam, lParam), wParam, lParam, result);
}

bool CCmdTarget::Dispatch(UINT message, CodeAndId codeAndId, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const AFX_MSGMAP* map = GetMessageMap();
    if (map == nullptr) {
        return false;
    }
    // An entry's handler may decline (false): the walk goes on past it.
    for (MapPlace place = FirstTaking(map, message, codeAndId); place.map != nullptr;
         place = NextTaking({place.map, place.entry + 1}, message, codeAndId)) {
        if (place.entry->pfn(this, message, wParam, lParam, result)) {
            return true;
        }
    }
    return false;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    return Dispatch(WM_COMMAND, {static_cast<UINT>(nCode), nID}, wParam, lParam, &result) ? TRUE : FALSE;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
