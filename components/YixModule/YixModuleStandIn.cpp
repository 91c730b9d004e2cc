#include "components/YixModule/YixModuleStandIn.h"

#include "platform/base/Format.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Profile.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/VirtualKeys.h"

#include <algorithm>
#include <sstream>

namespace {

std::vector<DWORD> ParseIds(const std::string& text) {
    std::vector<DWORD> ids;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        try {
            ids.push_back(static_cast<DWORD>(std::stoul(item)));
        } catch (...) {
        }
    }
    return ids;
}

} // namespace

CYixModuleStandIn::CYixModuleStandIn() : m_strFolder(platform::UserDataFolder() + "\\") {}

CYixModuleStandIn::~CYixModuleStandIn() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bStopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CYixModuleStandIn::Release() {
    delete this;
}

std::string CYixModuleStandIn::Setting(const char* section, const char* key) const {
    char value[512]{};
    GetPrivateProfileString(section, key, "", value, sizeof(value), (m_strFolder + "YixModule.ini").c_str());
    return value;
}

void CYixModuleStandIn::Note(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> guard(m_lock);
    WritePrivateProfileString("Seen", key.c_str(), value.c_str(), (m_strFolder + "YixModuleSeen.ini").c_str());
}

BOOL CYixModuleStandIn::Logon(DWORD userID, LPCSTR, IYixModuleNotify* notify) {
    if (notify == nullptr || m_thread.joinable()) {
        return FALSE;
    }
    Note("Logon", std::to_string(userID));
    m_thread = std::thread([this, notify] { Run(notify); });
    return TRUE;
}

void CYixModuleStandIn::Run(IYixModuleNotify* notify) {
    const bool refuse = Setting("Logon", "Refuse") == "1";
    notify->OnLogonResult(refuse ? 1 : 0);
    if (refuse) {
        return;
    }
    const std::string line = Setting("Club", "Line");
    if (!line.empty()) {
        notify->OnClubMessage(1, Setting("Club", "Sender").c_str(), line.c_str(), 0);
    }
    const std::string declaration = Setting("Club", "Declaration");
    if (!declaration.empty()) {
        notify->OnClubDeclaration(0, declaration.c_str());
    }
    std::unique_lock<std::mutex> guard(m_lock);
    m_wake.wait(guard, [this] { return m_bStopping; });
}

void CYixModuleStandIn::SetStatus(const tagYixOwnStatus* status) {
    if (status != nullptr) {
        Note("Status", platform::FormatString("%u,%u,%u,%u,%u,%u,%u,%u", status->dwUserID, status->wGloryID,
                                              status->dwGloryScore, status->dwSpecialFlag, status->cbMember,
                                              status->cbMemberClass, status->cbGloryLevel, status->dwGrowValue));
    }
}

void CYixModuleStandIn::GetList(DWORD* buffer, int* count, int list) {
    if (buffer == nullptr || count == nullptr || *count <= 0) {
        return;
    }
    const std::vector<DWORD> ids = ParseIds(Setting("Lists", list == YIX_LIST_BLACK ? "Black" : "Friends"));
    int filled = 0;
    for (DWORD id : ids) {
        if (filled >= *count || id == 0) {
            break;
        }
        buffer[filled++] = id;
    }
    if (filled < *count) {
        buffer[filled] = 0;
    }
    *count = filled;
}

void CYixModuleStandIn::ShowWaitingMessage() {
    Note("Waiting", "1");
}

void CYixModuleStandIn::MoveFriendWindow(int x, int y, int width, int height, BOOL layoutOnly) {
    Note("Move", layoutOnly ? std::string("layout") : platform::FormatString("%d,%d,%d,%d", x, y, width, height));
}

void CYixModuleStandIn::AddFriend(DWORD userID, int, LPCSTR note) {
    Note("AddFriend", platform::FormatString("%u,%s", userID, note != nullptr ? note : ""));
}

void CYixModuleStandIn::OpenChat(DWORD userID, LPCSTR userName) {
    Note("OpenChat", platform::FormatString("%u,%s", userID, userName != nullptr ? userName : ""));
}

BOOL CYixModuleStandIn::IsFriend(DWORD userID) {
    const std::vector<DWORD> ids = ParseIds(Setting("Lists", "Friends"));
    return userID != 0 && std::find(ids.begin(), ids.end(), userID) != ids.end() ? TRUE : FALSE;
}

// The stand-in takes no message; it notes the Enter keys its host hands it.
extern "C" BOOL DllPreTranslateMessage(MSG* message) {
    if (message != nullptr && message->message == WM_KEYDOWN && message->wParam == VK_RETURN) {
        WritePrivateProfileString("Seen", "Enter", "1", (platform::UserDataFolder() + "\\YixModuleSeen.ini").c_str());
    }
    return FALSE;
}

extern "C" IYixModuleCtrl* CreateYixModule(DWORD version) {
    if ((version >> 24) != (YIX_MODULE_VERSION >> 24)) {
        return nullptr;
    }
    return new CYixModuleStandIn();
}
