#include "frame/core/QuilletSettings.h"

#include "frame/base/FrameStart.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/core/QuilletPartHost.h"
#include "platform/sys/Profile.h"

namespace {

constexpr char kConfigSection[] = "Config";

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

BOOL CQuilletSettings::Write(const char* key, const char* value) {
    if (key == nullptr || key[0] == '\0' || value == nullptr) {
        return FALSE;
    }
    return WritePrivateProfileString(kConfigSection, key, value, File().c_str());
}

int CQuilletSettings::ReadInt(const char* key) {
    if (key == nullptr) {
        return 1;
    }
    return static_cast<int>(GetPrivateProfileInt(kConfigSection, key, 1, File().c_str()));
}

int CQuilletSettings::ReadString(const char* key, char* buffer, int length) {
    if (key == nullptr || buffer == nullptr || length <= 0) {
        return 0;
    }
    return static_cast<int>(
        GetPrivateProfileString(kConfigSection, key, "", buffer, static_cast<DWORD>(length), File().c_str()));
}
