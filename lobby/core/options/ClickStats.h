#pragma once
// The click statistics: counts per button in [ClickInfo] of "ClickStat.ini" in the data folder,
// keys "A" and the button number.

#include "platform/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

// Adds 1 to [ClickInfo] key.
void CountClick(LPCSTR key);

// What an upload sends: the address followed by "key:count," for every button counted, and the
// keys that made it into the text (the ones to reset once it is on its way).
struct tagClickReport {
    std::string text;
    std::vector<std::string> keys;
};

class CClickStats {
public:
    // Sending is enabled ([ClickInfo] SendData and TimeSpace of the service options INI) and more
    // than TimeSpace hours passed since the last one.
    static bool Due(std::int64_t nowHours);
    // [ClickInfo] SendUrl followed by the counted buttons 0 to ButtonCount - 1, at most 2047 bytes.
    static tagClickReport Build();
    // Resets the sent keys and stores the hour of sending.
    static void MarkSent(const tagClickReport& report, std::int64_t nowHours);
    static std::int64_t NowHours();
};
