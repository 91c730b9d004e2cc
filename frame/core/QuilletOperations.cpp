// The frame's plug-in interface: the table of operations the game module calls, and the core's
// operations behind them.

#include "frame/core/QuilletOperations.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"

#include "frame/base/ComponentContextHolder.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "frame/base/FrameStart.h"
#include "frame/core/FrameSubCommands.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "frame/core/Quillet.h"
#include "frame/base/RightViewInterface.h"
#include "frame/core/SkinBitmap.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Profile.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr char kConfigSection[] = "Config";
constexpr WORD kEverybody = 0xFFFF;
constexpr DWORD kLookonAllowEverybody = 0x80;
constexpr DWORD kLookonDenyEverybody = 0x8000;
constexpr int kGameKindLookonList = 5;
using frame::kStatusLookingOn;
using frame::kStatusPlaying;
using frame::kStatusSitting;

using frame::ForwardedMessages;

bool IsFramesOwnTimer(UINT id) {
    return id >= CQuillet::kKeepAliveTimer && id <= CReadyCountdowns::kLastTimer;
}

CQuillet* Core(IQuillet* self) {
    return static_cast<CQuillet*>(self);
}

BOOL GetUserInfo(IQuillet* self, WORD userIndex, IClientUserInfo** out) {
    if (out == nullptr) {
        return FALSE;
    }
    CClientUserInfo* user = nullptr;
    if (!Core(self)->UserList().FindUser(userIndex, &user)) {
        *out = nullptr;
        return FALSE;
    }
    *out = user;
    return TRUE;
}

const IQuilletVtbl kQuilletTable = {
    .SendGameMessage = [](IQuillet* self, BYTE sub, const void* data,
                          int length) { return Core(self)->SendGameMessage(sub, data, length); },
    .SendReady = [](IQuillet* self) { return Core(self)->SendReady(); },
    .RequestAttention = [](IQuillet* self) { Core(self)->RequestAttention(Core(self)->IsFlashEnabled()); },
    // The frame's own timers (keep-alive, seat effects, ready countdowns) are not the game's to
    // set or kill.
    .SetGameTimer = [](IQuillet* self, UINT id, UINT ms) -> BOOL {
        return !IsFramesOwnTimer(id) && Core(self)->SetGameTimer(id, ms);
    },
    .KillGameTimer = [](IQuillet* self, UINT id) -> BOOL {
        return !IsFramesOwnTimer(id) && Core(self)->KillGameTimer(id);
    },
    .GetMasterChair = [](IQuillet* self) { return Core(self)->MasterChair(); },
    .IsGameIdle = [](IQuillet* self) { return Core(self)->IsGameIdle(); },
    .GetChairUserIndex = [](IQuillet* self,
                            int chair) { return Core(self)->UserList().GetChairUserIndex(chair); },
    .GetChairUser = [](IQuillet* self, int chair, IClientUserInfo** out) -> BOOL {
        if (out == nullptr) {
            return FALSE;
        }
        CClientUserInfo* user = nullptr;
        if (!Core(self)->UserList().GetChairUser(chair, &user)) {
            *out = nullptr;
            return FALSE;
        }
        *out = user;
        return TRUE;
    },
    .GetUserInfo = GetUserInfo,
    .GetReservedValue = [](IQuillet*, int* out) -> BOOL {
        if (out != nullptr) {
            *out = 0;
        }
        return TRUE;
    },
    .EnableSound = [](IQuillet* self, BOOL on) { Core(self)->EnableSound(on); },
    .PlaySound = [](IQuillet* self, const char* file, BOOL async, BOOL loop) -> BOOL {
        return Core(self)->PlaySound(file, async, loop);
    },
    .GetGameDirectory = [](IQuillet*, char* buffer, int size) -> BOOL {
        if (buffer == nullptr || size <= 0) {
            return FALSE;
        }
        platform::CopyGbk(buffer, static_cast<std::size_t>(size), frame::StartValues().gameFolder);
        return TRUE;
    },
    .SendCmd = [](IQuillet* self, BYTE command, const void* data,
                  int length) { return Core(self)->SendCmd(command, data, length); },
    .SetLookonPermission = [](IQuillet* self, BOOL allow,
                              WORD userIndex) { Core(self)->SetLookonPermission(allow, userIndex); },
    .GetLevelText = [](IQuillet* self, const tagLevelQuery* query, int* outLevel, char* buffer,
                       int length) { return Core(self)->GetLevelText(query, outLevel, buffer, length); },
    .GetMyUserInfo =
        [](IQuillet* self, IClientUserInfo** out) {
            return GetUserInfo(self, Core(self)->LocalUserIndex(), out);
        },
    .ShowSystemMessage = [](IQuillet* self, const char* text) { Core(self)->ShowSystemMessage(text); },
    .Release = [](IQuillet*) {},
    .EnableFlashWindow = [](IQuillet* self, BOOL on) { Core(self)->EnableFlashWindow(on); },
    .CloseFrame = [](IQuillet* self) { Core(self)->CloseFrameWindow(); },
    .GetSeatedCount = [](IQuillet* self) { return Core(self)->UserList().CountOccupiedChairs(); },
    .ShowUserInOut = [](IQuillet* self, BOOL on) { Core(self)->ShowUserInOut(on); },
    .SendFloatMessage = [](IQuillet* self, const char* name, const char* text,
                           DWORD value) { Core(self)->SendFloatMessage(name, text, value); },
    .GetRoomScoreFlag = [](IQuillet*) -> int { return frame::StartValues().roomScoreFlag ? 1 : 0; },
    .SendTableRequest =
        [](IQuillet* self) { Core(self)->SendGameMessage(FRAME_SUB_TABLE_REQUEST, nullptr, 0); },
    .SendHostProposal =
        [](IQuillet* self, const void* data, int length, BOOL pendingReady) {
            return Core(self)->SendHostProposal(data, length, pendingReady);
        },
    .CancelHostProposal = [](IQuillet* self) { return Core(self)->CancelHostProposal(); },
    .DownloadFile = [](IQuillet* self, const char* url, const char* name, int mode, BOOL run) {
        return Core(self)->Downloads().DownloadFile(url, name, mode, run);
    },
    .IsLookonAllowed = [](IQuillet* self) { return Core(self)->LookonAllowed(); },
    .OpenURL = [](IQuillet* self, const char* url) -> BOOL {
        if (url == nullptr) {
            return FALSE;
        }
        Core(self)->PanelSink()->vtbl->OpenURL(Core(self)->PanelSink(), url);
        return TRUE;
    },
    .SetRightView = [](IQuillet* self, IRightView* view) { return Core(self)->AttachRightView(view); },
    .LoadSkinBitmap = [](IQuillet*, UINT id) { return frame::LoadSkinBitmap(id); },
    .AddForwardedMessage = [](IQuillet*, UINT message) -> BOOL {
        ForwardedMessages().insert(message);
        return TRUE;
    },
    .RemoveForwardedMessage = [](IQuillet*, UINT message) -> BOOL {
        return ForwardedMessages().erase(message) > 0;
    },
    .WriteConfigString = [](IQuillet* self, const char* key,
                            const char* value) { return Core(self)->WriteConfigString(key, value); },
    .ReadConfigInt = [](IQuillet* self, const char* key) { return Core(self)->ReadConfigInt(key); },
    .ReadConfigString = [](IQuillet* self, const char* key, char* buffer,
                           int length) { return Core(self)->ReadConfigString(key, buffer, length); },
    .GetLevelName = [](IQuillet* self, UINT index) { return Core(self)->GetLevelName(index); },
    .SetReadyCountdown = [](IQuillet* self, int seconds) { Core(self)->SetReadyCountdownStart(seconds); },
    .PlayMusic = [](IQuillet* self, const char* file, BOOL loop) { return Core(self)->Sound().PlayMusic(file, loop); },
    .GetUserLevelName = [](IQuillet* self, WORD userIndex, char* buffer, int length) -> BOOL {
        CClientUserInfo* user = nullptr;
        if (buffer == nullptr || length <= 0 || !Core(self)->UserList().FindUser(userIndex, &user)) {
            return FALSE;
        }
        if (const char* title = user->GetLevelTitle(); title != nullptr && title[0] != '\0') {
            platform::CopyGbk(buffer, static_cast<std::size_t>(length), title);
            return TRUE;
        }
        // Without a title from the lobby the level comes from the score and the games.
        int block[5] = {};
        user->GetScoreBlock(block, sizeof(block));
        user->GetScore(0, &block[0], sizeof(int));
        user->GetScore(5, &block[1], sizeof(int));
        tagLevelQuery query{block[0], block[1], userIndex};
        int level = 0;
        Core(self)->GetLevelText(&query, &level, buffer, length);
        return TRUE;
    },
    // Using a prop waits for the core's props sink.
    .IsPropertyEnabled = [](IQuillet* self) -> BOOL { return Core(self)->Props().EnsureClient(); },
    .QueryProperty =
        [](IQuillet* self, int code) {
            return Core(self)->Props().EnsureClient() ? Core(self)->Props().Client()->Query(code) : 0;
        },
    .UseProperty = [](IQuillet* self, int propId, WORD userIndex) -> int {
        CClientUserInfo* user = nullptr;
        if (!Core(self)->UserList().FindUser(userIndex, &user)) {
            return 0;
        }
        return Core(self)->Props().UseProperty(propId, user->GetUserName(nullptr, 0), 0, 0, nullptr);
    },
    .PlaySoundEx = [](IQuillet* self, const char* file, int volume, int pan) {
        return Core(self)->Sound().PlaySoundEx(file, volume, pan);
    },
    .RequestNewSeat = [](IQuillet* self) { return Core(self)->RequestNewSeat(); },
};

} // namespace

namespace frame {

const IQuilletVtbl& QuilletOperations() {
    return kQuilletTable;
}

} // namespace frame

CClientUserInfo* CQuillet::LocalUser() {
    CClientUserInfo* user = nullptr;
    return m_UserList.FindUser(m_wLocalUserIndex, &user) ? user : nullptr;
}

void CQuillet::OnLocalUserLeft() {
    m_UserList.Clear();
    m_HostProposalPending = FALSE;
    m_ReadyAllowed = TRUE;
    m_ReadyPending = FALSE;
    m_GameIdle = TRUE;
    m_PlainReady = TRUE;
    m_MasterChair = 0;
}

BOOL CQuillet::SendGameMessage(BYTE sub, const void* data, int length) {
    // A game message is refused, never cut, when the channel cannot carry it.
    if (length < 0 || length > kMaxCommandData || (length > 0 && data == nullptr)) {
        return FALSE;
    }
    // The sub byte comes on top of what a raw command may carry: 1024 bytes in all.
    BYTE packet[kMaxCommandData + 1];
    packet[0] = sub;
    if (length > 0) {
        std::memcpy(packet + 1, data, static_cast<std::size_t>(length));
    }
    return m_Link.Send(IPC_CMD_SEND_GAME_DATA, packet, length + 1) == 0;
}

BOOL CQuillet::SendReady() {
    CClientUserInfo* local = LocalUser();
    if (local == nullptr || !local->IsPlayer()) {
        return FALSE;
    }
    if (!m_ReadyAllowed) {
        m_ReadyPending = TRUE;
        return FALSE;
    }
    m_ReadyPending = FALSE;
    if (m_FrameStartMode != 0 && !m_PlainReady) {
        return SendGameMessage(FRAME_SUB_READY_STARTED, nullptr, 0);
    }
    return SendCmd(IPC_CMD_READY, nullptr, 0) == 0;
}

void CQuillet::SetLookonPermission(BOOL allow, WORD userIndex) {
    if (userIndex == kEverybody) {
        const DWORD flag =
            (static_cast<DWORD>(m_nLookonFlag) & ~(kLookonAllowEverybody | kLookonDenyEverybody)) |
            (allow ? kLookonAllowEverybody : kLookonDenyEverybody);
        m_nLookonFlag = static_cast<int>(flag);
        m_LookonAllowed = allow;
        WriteConfigString("LookonFlag", std::to_string(flag).c_str());
    }
    SetUserLookon(userIndex, allow);
}

void CQuillet::SetUserLookon(WORD userIndex, BOOL allow) {
    CClientUserInfo* local = LocalUser();
    if (local == nullptr || !local->IsPlayer()) {
        return;
    }
    if (userIndex == kEverybody) {
        const BYTE record[5] = {static_cast<BYTE>(allow ? 1 : 0), 0, 0, 0, 0};
        m_LookonAllowed = allow;
        SendGameMessage(FRAME_SUB_LOOKON_PERMISSION, record, sizeof(record));
        return;
    }
    // One looker-on, and only one who watches the local player.
    CClientUserInfo* looker = nullptr;
    if (!m_UserList.FindUser(userIndex, &looker) || looker->GetUserStatus() != kStatusLookingOn ||
        std::strcmp(looker->GetLookonTarget(nullptr, 0), local->GetUserName(nullptr, 0)) != 0) {
        return;
    }
    // Games of kind 5 keep who was allowed, to grant it again at each game's start.
    if (m_GameInfo.gameKind == kGameKindLookonList) {
        allow ? AddLookonException(userIndex) : RemoveLookonException(userIndex);
    }
    const BYTE record[10] = {1,
                             0,
                             LOBYTE(userIndex),
                             HIBYTE(userIndex),
                             FRAME_SUB_LOOKON_PERMISSION,
                             static_cast<BYTE>(allow ? 1 : 0),
                             1,
                             0,
                             0,
                             0};
    SendCmd(IPC_CMD_GAME_DATA_TO_USERS, record, sizeof(record));
}

void CQuillet::SendFloatMessage(const char* name, const char* text, DWORD value) {
    if (text == nullptr) {
        return;
    }
    std::vector<BYTE> record(4 + 32 + std::strlen(text) + 1, 0);
    std::memcpy(record.data(), &value, 4);
    if (name != nullptr) {
        platform::CopyGbk(reinterpret_cast<char*>(record.data() + 4), 32, name);
    }
    std::memcpy(record.data() + 36, text, std::strlen(text) + 1);
    // A record longer than a command may carry is refused whole.
    SendCmd(IPC_CMD_FLOAT_MESSAGE, record.data(),
            static_cast<int>(std::min<std::size_t>(record.size(), 4096)));
}

// The host's proposals come only from a sitting player on the master chair.
static bool IsSittingMaster(CClientUserInfo* local, int masterChair) {
    return local != nullptr && local->IsPlayer() && local->GetChairID() == masterChair &&
           local->GetUserStatus() == kStatusSitting;
}

BOOL CQuillet::SendHostProposal(const void* data, int length, BOOL pendingReady) {
    if (data == nullptr || length <= 0 || m_HostProposalPending ||
        !IsSittingMaster(LocalUser(), MasterChair())) {
        return FALSE;
    }
    m_ReadyPending = pendingReady;
    m_ReadyAllowed = FALSE;
    m_HostProposalPending = TRUE;
    return SendGameMessage(FRAME_SUB_HOST_PROPOSAL, data, length);
}

BOOL CQuillet::CancelHostProposal() {
    if (!m_HostProposalPending || !IsSittingMaster(LocalUser(), MasterChair())) {
        return FALSE;
    }
    m_HostProposalPending = FALSE;
    return SendGameMessage(FRAME_SUB_HOST_CANCEL, nullptr, 0);
}

BOOL CQuillet::RequestNewSeat() {
    CClientUserInfo* local = LocalUser();
    if (local == nullptr || local->GetUserStatus() == kStatusPlaying) {
        return FALSE;
    }
    SendCmd(IPC_CMD_FIND_SEAT, nullptr, 0);
    return TRUE;
}

BOOL CQuillet::AttachRightView(IRightView* view) {
    if (m_GameInfo.panelMode != 2 || view == nullptr) {
        return FALSE;
    }
    m_pPanel = view;
    view->vtbl->Initialize(view, this, PanelSink(), 0,
                           m_View != nullptr ? m_View->vtbl->GetChairCount(m_View) : m_ChairCount);
    void* context = nullptr;
    if (view->vtbl->GetComponentContext(view, &context) && context != nullptr) {
        g_ComponentContext.Attach(static_cast<IComponentContext*>(context));
    }
    SetRightView(view);
    return TRUE;
}

void CQuillet::EnableSound(BOOL on) {
    if (!on) {
        m_Sound.PlaySound(nullptr, FALSE, FALSE);
        m_Sound.PlayMusic(nullptr, FALSE);
    }
    frame::StartValues().soundOn = on != FALSE;
    WriteConfigString("EnableSound", on ? "1" : "0");
    if (m_View != nullptr) {
        m_View->vtbl->OnFrameEvent(m_View, kFrameEventSoundSwitched, on, 0);
    }
    RefreshDialogButtons();
}

void CQuillet::EnableFlashWindow(BOOL on) {
    m_nFlash = on;
    WriteConfigString("FlashWindow", on ? "1" : "0");
}

void CQuillet::ShowUserInOut(BOOL on) {
    // A game of kind 41 sets it only once the local user's record is in.
    if (m_GameInfo.gameKind == 41 && LocalUser() == nullptr) {
        return;
    }
    frame::StartValues().showUserInOut = on != FALSE;
    WriteConfigString("ShowUserIO", on ? "1" : "0");
    RefreshDialogButtons();
}

void CQuillet::RefreshDialogButtons() {
    if (m_DialogWindow != nullptr) {
        SendMessage(m_DialogWindow, WM_USER + 101, 0, 0);
    }
}

std::string CQuillet::ConfigFile() const {
    return frame::StartValues().gameFolder + "\\" + m_GameInfo.moduleShortName + ".ini";
}

BOOL CQuillet::WriteConfigString(const char* key, const char* value) {
    if (key == nullptr || key[0] == '\0' || value == nullptr) {
        return FALSE;
    }
    return WritePrivateProfileString(kConfigSection, key, value, ConfigFile().c_str());
}

int CQuillet::ReadConfigInt(const char* key) {
    if (key == nullptr) {
        return 1;
    }
    return static_cast<int>(GetPrivateProfileInt(kConfigSection, key, 1, ConfigFile().c_str()));
}

int CQuillet::ReadConfigString(const char* key, char* buffer, int length) {
    if (key == nullptr || buffer == nullptr || length <= 0) {
        return 0;
    }
    return static_cast<int>(GetPrivateProfileString(kConfigSection, key, "", buffer,
                                                    static_cast<DWORD>(length), ConfigFile().c_str()));
}

const char* CQuillet::GetLevelName(UINT index) const {
    return index < m_LevelCount ? m_Levels[index].name : nullptr;
}

void CQuillet::SetChairStatus(int chair, int status) {
    const int first = chair == -1 ? 0 : chair;
    const int last = chair == -1 ? m_UserList.GetChairCount() - 1 : chair;
    for (int each = first; each <= last; ++each) {
        CClientUserInfo* user = nullptr;
        if (!m_UserList.IsValidChair(each) || !m_UserList.IsChairOccupied(each) ||
            !m_UserList.GetChairUser(each, &user)) {
            continue;
        }
        const int old = user->GetUserStatus();
        m_UserList.SetChairStatus(status, each);
        if (m_View != nullptr) {
            m_View->vtbl->OnUserStatusChange(m_View, each, old, status);
        }
        RefreshPanelUserIcon(each);
    }
}

std::set<UINT>& frame::ForwardedMessages() {
    static std::set<UINT> messages;
    return messages;
}
