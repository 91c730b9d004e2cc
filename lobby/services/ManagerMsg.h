#pragma once
// The administrator's broadcast records: the message a room link carries as GR_OLD_ADMIN (type,
// scope, text), and one timed row of the message-publishing form (tagManagerMsg), kept in
// "ManagerMsg.ini" with the system's structure-in-INI functions, section "MSG%d", key "Data".

#include "platform/base/Types.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#pragma pack(push, 1)
struct tagManagerMsg {
    char szMessage[256];
    DWORD dwReserved1;
    int nInterval;
    int nScope;
    BOOL bAdvert;
    DWORD dwReserved2;
    DWORD dwFirstDay;
    DWORD dwLastDay;
    DWORD dwLastRepeat;
};
#pragma pack(pop)
static_assert(sizeof(tagManagerMsg) == 288);

namespace manager {

// The text is cut to 255 bytes of whole characters, so the packet is at most 258 bytes.
constexpr std::size_t kMaxAdminText = 255;
std::vector<BYTE> BuildAdminMessage(BYTE type, WORD scope, std::string_view text);

constexpr int kRows = 20;
BOOL SaveRow(int row, const tagManagerMsg& message, const char* file = "ManagerMsg.ini");
// A missing or damaged row reads as all zero and gives FALSE.
BOOL LoadRow(int row, tagManagerMsg* message, const char* file = "ManagerMsg.ini");

// A day typed as "%d-%d-%d": its local midnight; FALSE for text that is not three numbers or a
// date outside 2007..2027 (refused, never moved to another day).
BOOL ParseDay(const char* text, DWORD* midnight);
std::string FormatDay(DWORD midnight);

// The rows move by this many pixels when the scroll position goes from `before` to `after`.
constexpr int kScrolledHeight = 2400;
int ScrollDelta(int before, int after);

} // namespace manager
