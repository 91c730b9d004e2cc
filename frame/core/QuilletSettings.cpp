/*
 * Reads and writes the game's settings across two ini files, asking the user's copy first and the
 * installed one after it, and writing to the user's copy alone. Load puts some switches in members
 * and others in the shared start values, where the sound code looks up its own. The Keep methods
 * change the value in memory and write it through at once.
 */
#include "frame/core/QuilletSettings.h"

#include "frame/base/FrameStart.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/core/QuilletPartHost.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Profile.h"

#include <cstring>

namespace {

constexpr char kConfigSection[] = "Config";
// What a read of the user's copy gives for a key it lacks: no setting holds this byte alone.
constexpr char kMissing[] = "\x01";

} // namespace

std::string CQuilletSettings::File() const {
    return frame::StartValues().gameFolder + "\\" + m_Host.GameInfo().moduleShortName + ".ini";
}

void CQuilletSettings::Load() {
    frame::FrameStartValues& start = frame::StartValues();
    start.soundOn = ReadInt("EnableSound") > 0;
    IModuleGameView* view = m_Host.View();
    view->vtbl->OnFrameEvent(view, kFrameEventSoundSwitched, start.soundOn ? 1 : 0, 0);
    m_nFlash = ReadInt("FlashWindow") > 0;
    start.showUserInOut = ReadInt("ShowUserIO") > 0;
    m_nLookonFlag = ReadInt("LookonFlag");
}

void CQuilletSettings::KeepFlash(BOOL on) {
    m_nFlash = on;
    Write("FlashWindow", on ? "1" : "0");
}

void CQuilletSettings::KeepLookonFlag(int value) {
    m_nLookonFlag = value;
    Write("LookonFlag", std::to_string(value).c_str());
}

std::string CQuilletSettings::UserFile() const {
    const std::string& module = m_Host.GameInfo().moduleShortName;
    return platform::UserDataFolder() + "\\" + module + "\\" + module + ".ini";
}

BOOL CQuilletSettings::Write(const char* key, const char* value) {
    // To WritePrivateProfileString a null key means deleting the whole section and a null value
    // deleting the key, so neither gets through.
    if (key == nullptr || key[0] == '\0' || value == nullptr) {
        return FALSE;
    }
    const std::string file = UserFile();
    // Windows creates a missing ini file but not its folder.
    platform::CreateFolderTree(file.substr(0, file.rfind('\\')));
    return WritePrivateProfileString(kConfigSection, key, value, file.c_str());
}

int CQuilletSettings::ReadInt(const char* key) {
    if (key == nullptr) {
        return 1;
    }
    // The installed value serves as the default for the user's: with 0 installed, a missing user
    // key gives 0 and a user's 1 gives 1.
    const UINT installed = GetPrivateProfileInt(kConfigSection, key, 1, File().c_str());
    return static_cast<int>(
        GetPrivateProfileInt(kConfigSection, key, static_cast<INT>(installed), UserFile().c_str()));
}

int CQuilletSettings::ReadString(const char* key, char* buffer, int length) {
    if (key == nullptr || buffer == nullptr || length <= 0) {
        return 0;
    }
    const DWORD size = static_cast<DWORD>(length);
    const DWORD own =
        GetPrivateProfileString(kConfigSection, key, kMissing, buffer, size, UserFile().c_str());
    // The marker tells a missing key from an empty one, so a user's empty value still wins over
    // the installed text.
    if (std::strcmp(buffer, kMissing) != 0) {
        return static_cast<int>(own);
    }
    return static_cast<int>(GetPrivateProfileString(kConfigSection, key, "", buffer, size, File().c_str()));
}
