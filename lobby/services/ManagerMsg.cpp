/*
 * Packs an administrator's broadcast into bytes, keeps timed rows as raw structures in an INI
 * file, and converts days between typed text and local midnight. The functions share no state: the
 * row number picks the INI section and the caller may name the file.
 */
#include "lobby/services/ManagerMsg.h"

#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Profile.h"

#include <cstdio>
#include <cstring>

namespace manager {

std::vector<BYTE> BuildAdminMessage(BYTE type, WORD scope, std::string_view text) {
    char cut[kMaxAdminText + 1] = {};
    const std::size_t length = platform::CopyGbk(cut, text);
    std::vector<BYTE> packet(3 + length);
    packet[0] = type;
    // The scope goes low byte first: 0x0102 is sent as 02 01.
    packet[1] = LOBYTE(scope);
    packet[2] = HIBYTE(scope);
    std::memcpy(packet.data() + 3, cut, length);
    return packet;
}

BOOL SaveRow(int row, const tagManagerMsg& message, const char* file) {
    return WritePrivateProfileStruct(platform::FormatString("MSG%d", row).c_str(), "Data", &message,
                                     sizeof(message), file);
}

BOOL LoadRow(int row, tagManagerMsg* message, const char* file) {
    if (GetPrivateProfileStruct(platform::FormatString("MSG%d", row).c_str(), "Data", message,
                                sizeof(*message), file)) {
        // The record comes back as raw bytes, so its text could fill all 256 without a zero.
        message->szMessage[sizeof(message->szMessage) - 1] = '\0';
        return TRUE;
    }
    std::memset(message, 0, sizeof(*message));
    return FALSE;
}

BOOL ParseDay(const char* text, DWORD* midnight) {
    int year = 0;
    int month = 0;
    int day = 0;
    char rest = 0;
    // The trailing %c catches anything after the day: "2020-1-5x" gives four conversions instead
    // of three and is refused.
    if (text == nullptr || std::sscanf(text, "%d-%d-%d%c", &year, &month, &day, &rest) != 3 || year < 2007 ||
        year > 2027 || month < 1 || month > 12 || day < 1 || day > 31) {
        return FALSE;
    }
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    // -1 lets mktime work out whether daylight saving applies on that day.
    date.tm_isdst = -1;
    const std::time_t when = std::mktime(&date);
    // mktime moves 2 月 30 日 to March: such a day does not exist and is refused.
    if (when == -1 || date.tm_mday != day || date.tm_mon != month - 1) {
        return FALSE;
    }
    *midnight = static_cast<DWORD>(when);
    return TRUE;
}

std::string FormatDay(DWORD midnight) {
    const std::time_t when = midnight;
    std::tm date{};
    localtime_r(&when, &date);
    return platform::FormatString("%d-%d-%d", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
}

int ScrollDelta(int before, int after) {
    // Scrolling from 10 to 15 gives -5 * 2400 / 100 = -120, so the rows move up.
    return (before - after) * kScrolledHeight / 100;
}

} // namespace manager
