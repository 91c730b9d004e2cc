/*
 * Keeps click counters in a data folder INI and gathers them into one upload text. The service
 * options decide whether and how often to send, while the counters and the last sending hour live
 * in the click file. An upload goes Due, Build, then MarkSent with the same report.
 */
#include "lobby/core/options/ClickStats.h"

#include "lobby/core/options/SettingsFiles.h"
#include "platform/base/Format.h"
#include "platform/sys/Time.h"

namespace {

constexpr const char* kFile = "ClickStat.ini";
constexpr const char* kSection = "ClickInfo";
constexpr std::size_t kMaxText = 2047;

int ReadCount(LPCSTR key) {
    return g_SettingsFiles.ReadDirIniInt(kFile, kSection, key, 0, TRUE);
}

} // namespace

void CountClick(LPCSTR key) {
    if (key != nullptr) {
        g_SettingsFiles.WriteDirIniInt(kFile, kSection, key, ReadCount(key) + 1, TRUE);
    }
}

std::int64_t CClickStats::NowHours() {
    return static_cast<std::int64_t>(platform::WallTime()) / 3600;
}

bool CClickStats::Due(std::int64_t nowHours) {
    const int timeSpace = g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, kSection, "TimeSpace", 0);
    // A missing or zero setting switches sending off.
    if (g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, kSection, "SendData", 0) == 0 || timeSpace <= 0) {
        return false;
    }
    // The comparison is strict: with TimeSpace 24 and a last sending at hour 1000, hour 1025 is
    // the first one due.
    return nowHours - ReadCount("LastSendTime") > timeSpace;
}

tagClickReport CClickStats::Build() {
    tagClickReport report;
    char url[kMaxText + 1]{};
    g_SettingsFiles.ReadIniString(url, sizeof(url), INI_KIND_SERVICE, kSection, "SendUrl", "");
    report.text = url;
    const int buttons = g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, kSection, "ButtonCount", 0);
    for (int i = 0; i < buttons; ++i) {
        const std::string key = platform::FormatString("A%d", i);
        const int count = ReadCount(key.c_str());
        if (count <= 0) {
            continue;
        }
        // Button 3 with 12 clicks adds "A3:12,".
        const std::string pair = platform::FormatString("%s:%d,", key.c_str(), count);
        if (report.text.size() + pair.size() > kMaxText) {
            // Going on instead of stopping lets a shorter pair further down still use the space
            // left.
            continue; // left out, and kept for the next upload
        }
        report.text += pair;
        report.keys.push_back(key);
    }
    return report;
}

void CClickStats::MarkSent(const tagClickReport& report, std::int64_t nowHours) {
    // Only reported keys are zeroed, so a button that did not fit keeps its count.
    for (const std::string& key : report.keys) {
        g_SettingsFiles.WriteDirIniString(kFile, kSection, key.c_str(), "0", TRUE);
    }
    g_SettingsFiles.WriteDirIniInt(kFile, kSection, "LastSendTime", static_cast<int>(nowHours), TRUE);
}
