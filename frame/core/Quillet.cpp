#include "frame/core/Quillet.h"

#include "frame/core/FrameStart.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Folders.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowApi.h"

#include <algorithm>
#include <cstring>

namespace {

CQuillet* Core(IQuillet* self) {
    return static_cast<CQuillet*>(self);
}

// The operations of the frame's interface. Until the users of the table arrive over the channel
// the table is empty: no chair is taken, no user is known and nothing is sent.
const IQuilletVtbl kQuilletTable = {
    .SendGameMessage = [](IQuillet*, BYTE, const void*, int) -> BOOL { return FALSE; },
    .SendReady = [](IQuillet*) -> BOOL { return FALSE; },
    .RequestAttention = [](IQuillet*) {},
    .SetGameTimer = [](IQuillet* self, UINT id, UINT ms) { return Core(self)->SetGameTimer(id, ms); },
    .KillGameTimer = [](IQuillet* self, UINT id) { return Core(self)->KillGameTimer(id); },
    .GetMasterChair = [](IQuillet*) { return 0; },
    .IsGameIdle = [](IQuillet*) -> BOOL { return TRUE; },
    .GetChairUserIndex = [](IQuillet*, int) -> WORD { return 0xFFFF; },
    .GetChairUser = [](IQuillet*, int, IClientUserInfo** out) -> BOOL {
        if (out != nullptr) {
            *out = nullptr;
        }
        return FALSE;
    },
    .GetUserInfo = [](IQuillet*, WORD, IClientUserInfo**) -> BOOL { return FALSE; },
    .GetReservedValue = [](IQuillet*, int* out) -> BOOL {
        if (out != nullptr) {
            *out = 0;
        }
        return TRUE;
    },
    .EnableSound = [](IQuillet*, BOOL) {},
    .PlaySound = [](IQuillet*, const char*, BOOL, BOOL) -> BOOL { return FALSE; },
    .GetGameDirectory = [](IQuillet*, char* buffer, int size) -> BOOL {
        if (buffer == nullptr || size <= 0) {
            return FALSE;
        }
        platform::CopyGbk(buffer, static_cast<std::size_t>(size), frame::StartValues().gameFolder);
        return TRUE;
    },
    .SendCmd = [](IQuillet*, BYTE, const void*, int) { return 1; },
    .SetLookonPermission = [](IQuillet*, BOOL, WORD) {},
    .GetLevelText = [](IQuillet*, const tagLevelQuery*, int*, char*, int) -> const char* { return nullptr; },
    .GetMyUserInfo = [](IQuillet*, IClientUserInfo** out) -> BOOL {
        if (out != nullptr) {
            *out = nullptr;
        }
        return FALSE;
    },
    .ShowSystemMessage = [](IQuillet*, const char*) {},
    .Release = [](IQuillet*) {},
    .EnableFlashWindow = [](IQuillet*, BOOL) {},
    .CloseFrame = [](IQuillet* self) { Core(self)->CloseFrameWindow(); },
};

} // namespace

CQuillet::CQuillet() : IQuillet{&kQuilletTable} {}

CQuillet::~CQuillet() {
    CloseLink();
}

BOOL CQuillet::Init(IModuleGameView* view, const tagGameInfo* info, HWND frameWindow,
                    const char* moduleName) {
    if (view == nullptr || info == nullptr) {
        return FALSE;
    }
    m_View = view;
    std::memcpy(&m_GameInfo, info, sizeof(m_GameInfo));
    m_FrameWindow = frameWindow;
    if (m_GameInfo.window.skinFolder[0] == '\0') {
        platform::CopyGbk(m_GameInfo.window.skinFolder, sizeof(m_GameInfo.window.skinFolder), "framedefault");
    }
    m_GameInfo.moduleShortName[sizeof(m_GameInfo.moduleShortName) - 1] = '\0';
    m_GameInfo.windowTitle[sizeof(m_GameInfo.windowTitle) - 1] = '\0';
    m_FrameStartMode = m_View->vtbl->OnFrameEvent(m_View, kFrameEventUsesFrameStart, 0, 0);
    m_ModuleName = moduleName != nullptr ? std::string(moduleName).substr(0, 259) : std::string();
    m_ChairCount = std::clamp(m_View->vtbl->GetChairCount(m_View), 1, 6);

    frame::FrameStartValues& start = frame::StartValues();
    start.programFolder = platform::ProgramFolder();
    start.gameFolder = start.programFolder + "\\" + m_GameInfo.moduleShortName;
    SetCurrentDirectory(start.gameFolder.c_str());
    // The game's settings file is not read yet: every switch keeps its default, 1.
    m_View->vtbl->OnFrameEvent(m_View, kFrameEventSoundSwitched, m_SoundOn, 0);
    return TRUE;
}

BOOL CQuillet::Connect(const char* channelName, HWND window) {
    if (channelName == nullptr || window == nullptr) {
        return FALSE;
    }
    return FALSE;
}

BOOL CQuillet::SetGameTimer(UINT id, UINT ms) {
    if (SetTimer(m_FrameWindow, id, ms, nullptr) == 0) {
        return FALSE;
    }
    m_GameTimers.insert(id);
    return TRUE;
}

BOOL CQuillet::KillGameTimer(UINT id) {
    m_GameTimers.erase(id);
    return KillTimer(m_FrameWindow, id);
}

void CQuillet::KillAllGameTimers() {
    for (UINT id : m_GameTimers) {
        KillTimer(m_FrameWindow, id);
    }
    m_GameTimers.clear();
}

void CQuillet::OnTimer(UINT id) {
    if (id <= kLastGameTimer && m_View != nullptr) {
        m_View->vtbl->OnTimer(m_View, id, 0);
    }
}

BOOL CQuillet::CanClose() {
    if (!IsConnected()) {
        return TRUE;
    }
    return m_View != nullptr ? m_View->vtbl->CanClose(m_View, 0, 0) : FALSE;
}

void CQuillet::CloseLink() {}

void CQuillet::CloseFrameWindow() {
    if (m_FrameWindow != nullptr && IsWindow(m_FrameWindow)) {
        PostMessage(m_FrameWindow, WM_CLOSE, 0, 0);
    }
}
