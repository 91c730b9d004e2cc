/*
 * Keeps one process-wide set of start values, handed out by reference, and loads the service's
 * part of it from an INI file and the installed trust key.
 */
#include "frame/base/FrameStart.h"

#include "lobby/core/trust/TrustCheck.h"

#include "platform/sys/Folders.h"
#include "platform/sys/Profile.h"

namespace frame {

FrameStartValues& StartValues() {
    static FrameStartValues values;
    return values;
}

void LoadServiceSettings() {
    const std::string file = platform::UserDataFolder() + "\\CorvaneRes.ini";
    FrameStartValues& values = StartValues();
    char text[1024];
    const struct {
        const char* key;
        std::string* value;
    } keys[] = {{"DownloadSite", &values.downloadSite},
                {"AdSite", &values.adSite},
                {"CrashSender", &values.crashSender},
                {"CrashRecipient", &values.crashRecipient},
                {"AvatarShowSite", &values.avatarShowSite}};
    for (const auto& key : keys) {
        // The current value is passed as the default, so a missing key reads back unchanged. Text
        // beyond 1023 characters is cut to fit the buffer.
        GetPrivateProfileString("Frame", key.key, key.value->c_str(), text, sizeof text, file.c_str());
        *key.value = text;
    }
    LoadTrustKey();
}

void LoadTrustKey() {
    // Replaces the held key even when the result is empty.
    StartValues().trustKey = InstalledTrustKey();
}

} // namespace frame
