#include "frame/base/FrameStart.h"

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
        GetPrivateProfileString("Frame", key.key, key.value->c_str(), text, sizeof text, file.c_str());
        *key.value = text;
    }
    LoadTrustKey();
}

void LoadTrustKey() {
    // Not from the service options INI: the lobby writes that file and a server's orders reach it,
    // and a key named there would let whoever can plant a file run code.
    const std::string folder = platform::ProgramFolder() + "\\" + kTrustFolder;
    FrameStartValues& values = StartValues();
    char key[1024];
    GetPrivateProfileString("Frame", "TrustKey", "", key, sizeof key, (folder + "\\" + kTrustSettings).c_str());
    const std::string name = key;
    if (name.empty()) {
        values.trustKey.clear();
    } else if (name.find_first_of("\\/:") == std::string::npos) {
        values.trustKey = folder + "\\" + name;
    } else {
        values.trustKey = name;
    }
}

} // namespace frame
