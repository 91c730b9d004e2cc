// The core's handlers of the room's commands about the table's users: their seats and states, their
// records and scores, their chat, and the end of the table's first user list.

#include "frame/crash/CrashReport.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "frame/base/FrameStart.h"
#include "frame/core/FrameSubCommands.h"
#include "frame/core/HtmlText.h"
#include "frame/core/PayloadFields.h"
#include "frame/core/Quillet.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "frame/core/ScoreParser.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Time.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using frame::kStatusLookingOn;
using frame::kStatusOffline;
using frame::kStatusPlaying;
using frame::kStatusReady;
using frame::kStatusSitting;
using frame::PayloadText;
using frame::ReadDword;
using frame::ReadWord;
constexpr int kUserScoreSize = 22;
constexpr int kNetCheckResultSize = 6;
constexpr int kMaxTableChat = 267;
constexpr int kTableChatTextAt = 7;
constexpr WORD kEverybody = 0xFFFF;
constexpr DWORD kFrameSubVersion = 0x000E001D;
constexpr int kClientInfoSize = 12;
constexpr int kScoreTypeSecond = 17;
constexpr DWORD kLookonAllowBit = 0x80;
constexpr int kOrange[3] = {255, 150, 0};
// The chat manager's block of the local user: 16 bytes 0xFF, then zeros.
constexpr int kChatUserBlockSize = 80;
constexpr int kChatUserBlockMarked = 16;
constexpr int kLookonListKind = 5;

// A user's name as a link in the panel, in orange. The name is the user's own text, so it is
// escaped.
std::string UserLink(const CClientUserInfo& user) {
    return frame::UserLinkHtml(user.GetUserID(), user.GetUserName(nullptr, 0), kOrange[0], kOrange[1],
                               kOrange[2]);
}

} // namespace

bool CQuillet::OnUserCommand(BYTE command, const BYTE* data, int length) {
    switch (command) {
    case IPC_CMD_USER_STATE:
        OnUserState(data, length);
        return true;
    case IPC_CMD_USER_LEFT:
        OnUserLeft(data, length);
        return true;
    case IPC_CMD_USER_OFFLINE:
    case IPC_CMD_USER_BACK:
        OnUserAway(data, length, command == IPC_CMD_USER_OFFLINE);
        return true;
    case IPC_CMD_USER_READY:
        OnUserReady(data, length);
        return true;
    case IPC_CMD_GAME_START:
        SetChairStatus(-1, kStatusPlaying);
        return true;
    case IPC_CMD_USER_SIT:
        OnUserSit(data, length);
        return true;
    case IPC_CMD_USER_SCORE:
        OnUserScore(data, length);
        return true;
    case IPC_CMD_TABLE_CHAT:
        OnTableChat(data, length);
        return true;
    case IPC_CMD_USER_LIST_END:
        OnUserListEnd();
        return true;
    case IPC_CMD_NET_CHECK_RESULT:
        OnNetCheckResult(data, length);
        return true;
    case IPC_CMD_USER_INFO:
        OnUserInfo(data, length);
        return true;
    case IPC_CMD_SCORE_COLUMNS:
        if (length > 0) {
            frame::GameScoreParser().Parse(data, length);
        }
        return true;
    case IPC_CMD_USER_SCORE_DATA:
        OnUserScoreData(data, length);
        return true;
    case IPC_CMD_USER_FACE:
        OnUserFace(data, length);
        return true;
    default:
        return false;
    }
}

void CQuillet::UpdatePanelUser(WORD userIndex) {
    if (m_pPanel != nullptr) {
        m_pPanel->vtbl->UpdateUser(m_pPanel, userIndex);
    }
}

void CQuillet::OnUserState(const BYTE* data, int length) {
    tagFrameUserStatus record;
    if (length != static_cast<int>(sizeof(record))) {
        return;
    }
    std::memcpy(&record, data, sizeof(record));
    if (!record.IsValid()) {
        return;
    }
    const int status = static_cast<int>(record.dwStatus);
    const BOOL player = status != kStatusLookingOn;
    const int chair = record.cbChair;
    const bool local = record.wUserIndex == m_wLocalUserIndex;
    if (local) {
        m_HostProposalPending = FALSE;
        m_ReadyAllowed = TRUE;
        m_ReadyPending = FALSE;
        // A new seat: whom the player let watch at the old one is asked again.
        m_cbLookonExceptionCount = 0;
    }
    CClientUserInfo user(record);
    user.SetIsPlayer(player);
    m_UserList.AddUser(record.wUserIndex, &user);
    if (local && m_View != nullptr) {
        const DWORD version = kFrameSubVersion;
        SendGameMessage(FRAME_SUB_FRAME_VERSION, &version, sizeof(version));
        // Three int32 -1 unless the game fills them.
        BYTE info[kClientInfoSize];
        std::memset(info, 0xFF, sizeof(info));
        m_View->vtbl->GetClientInfo(m_View, info);
        SendGameMessage(FRAME_SUB_CLIENT_INFO, info, sizeof(info));
        RequestAttention(m_nFlash);
    }
    if (m_View != nullptr) {
        if (player) {
            m_View->vtbl->OnUserStatusChange(m_View, chair, 0, status);
        }
        m_View->vtbl->OnUserSit(m_View, chair, record.wUserIndex, player);
    }
    if (player) {
        RefreshPanelUserIcon(chair);
        if (status == kStatusReady || status == kStatusSitting) {
            m_UserList.SetChairReady(chair, status == kStatusReady);
        }
        if (m_GameIdle) {
            StartReadyCountdowns();
        }
    }
}

void CQuillet::OnUserLeft(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length < 2 || !m_UserList.FindUser(ReadWord(data), &user)) {
        return;
    }
    const WORD index = user->GetUserIndex();
    const BOOL wasPlayer = user->IsPlayer();
    const int chair = user->GetChairID();
    const int status = user->GetUserStatus();
    const std::string name = user->GetUserName(nullptr, 0);
    const bool local = index == m_wLocalUserIndex;
    if (local) {
        // Only the game's own timers end: the keep-alive goes on for the frame's life.
        for (UINT id = 0; id <= kLastGameTimer; ++id) {
            KillGameTimer(id);
        }
        // The board is shown again, empty: the table the player left no longer stands for it.
        m_cbMessageBoard[frame_msg_board::kPhraseAt] = 0;
        if (m_DialogWindow != nullptr) {
            SendMessage(m_DialogWindow, WM_USER + 102, 0, 0);
        }
    }
    if (m_wChatTarget == index) {
        m_wChatTarget = kEverybody;
    }
    if (m_pPanel != nullptr) {
        m_pPanel->vtbl->RemoveUser(m_pPanel, index, wasPlayer);
    }
    if (frame::StartValues().showUserInOut) {
        ShowSystemMessage(platform::FormatString("<font color = '#%02x%02x%02x'>%s</font> 离开了", kOrange[0],
                                                 kOrange[1], kOrange[2], frame::EscapeHtml(name).c_str())
                              .c_str());
    }
    if (m_View != nullptr) {
        if (wasPlayer) {
            m_View->vtbl->OnUserStatusChange(m_View, chair, status, 0);
        }
        m_View->vtbl->OnUserLeave(m_View, chair, index, wasPlayer);
    }
    if (wasPlayer) {
        RefreshPanelUserIcon(chair);
        for (int each = 0; each < CReadyCountdowns::kSlots; ++each) {
            StopReadyCountdown(each);
        }
    }
    m_UserList.RemoveUser(index, !m_GameIdle);
    if (local) {
        OnLocalUserLeft();
        for (int each = 0; each < CReadyCountdowns::kSlots; ++each) {
            StopReadyCountdown(each);
        }
        if (m_View != nullptr) {
            m_View->vtbl->OnFrameEvent(m_View, kFrameEventLocalUserLeft, 0, 0);
        }
    }
}

void CQuillet::OnUserAway(const BYTE* data, int length, bool offline) {
    CClientUserInfo* user = nullptr;
    if (length < 2 || !m_UserList.FindUser(ReadWord(data), &user) || !user->IsPlayer()) {
        return;
    }
    const int chair = user->GetChairID();
    ShowSystemMessage((UserLink(*user) + (offline ? " 断线了" : " 断线回来了")).c_str());
    SetChairStatus(chair, offline ? kStatusOffline : kStatusPlaying);
    if (m_pPanel != nullptr) {
        (offline ? m_pPanel->vtbl->SetSeatAway : m_pPanel->vtbl->ClearSeatAway)(m_pPanel, chair);
    }
}

void CQuillet::OnUserReady(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length != 2 || !m_UserList.FindUser(ReadWord(data), &user) || !user->IsPlayer() ||
        !m_UserList.IsValidChair(user->GetChairID())) {
        return;
    }
    const int chair = user->GetChairID();
    SetChairStatus(chair, kStatusReady);
    m_UserList.SetChairReady(chair, TRUE);
    StopReadyCountdown(chair);
    StartReadyCountdowns();
}

void CQuillet::OnUserSit(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length < 2 || !m_UserList.FindUser(ReadWord(data), &user)) {
        return;
    }
    if (user->IsPlayer() && m_UserList.IsValidChair(user->GetChairID())) {
        SetChairStatus(user->GetChairID(), kStatusSitting);
    }
    m_GameIdle = TRUE;
}

void CQuillet::OnUserScore(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length != kUserScoreSize || !m_UserList.FindUser(ReadWord(data), &user)) {
        return;
    }
    int block[5];
    std::memcpy(block, data + 2, sizeof(block));
    SetUserScoreBlock(*user, block);
    UpdatePanelUser(user->GetUserIndex());
}

void CQuillet::SetUserScoreBlock(CClientUserInfo& user, const int block[5]) {
    user.SetScoreBlock(block);
    CClientUserInfo* seat = nullptr;
    if (user.IsPlayer() && m_UserList.GetChairUser(user.GetChairID(), &seat) && seat != &user &&
        seat->GetUserIndex() == user.GetUserIndex()) {
        seat->SetScoreBlock(block);
    }
}

void CQuillet::OnTableChat(const BYTE* data, int length) {
    if (length <= 5) {
        return;
    }
    if (m_pPanel == nullptr) {
        return;
    }
    // Without a chat channel the panel takes the line as it came.
    if (m_Chat.Channel() == nullptr) {
        m_pPanel->vtbl->OnChatData(m_pPanel, data, std::min(length, kMaxTableChat));
        return;
    }
    BYTE line[kMaxTableChat + 1] = {};
    std::memcpy(line, data, static_cast<std::size_t>(std::min(length, kMaxTableChat)));
    CClientUserInfo* sender = nullptr;
    if (!m_UserList.FindUser(ReadWord(line), &sender)) {
        return;
    }
    const WORD targetIndex = ReadWord(line + 2);
    CClientUserInfo* target = nullptr;
    if (targetIndex != kEverybody && !m_UserList.FindUser(targetIndex, &target)) {
        return;
    }
    const std::string typed =
        PayloadText(line + kTableChatTextAt, std::min(length, kMaxTableChat) - kTableChatTextAt, 260);
    if (typed.starts_with('/')) {
        if (const std::string emotion = EmotionLine(*sender, target, typed); !emotion.empty()) {
            m_pPanel->vtbl->AppendChatHtml(m_pPanel, emotion.c_str());
            return;
        }
    }
    // What the player typed shows as typed, never as markup.
    const std::string text = frame::EscapeHtml(typed);
    std::string html;
    if (target != nullptr) {
        html = platform::FormatString(
            "<font style='font-size:9pt' color = '#%02x%02x%02x'>%s 对 %s 说:<font color = "
            "#%02x%02x%02x>%s</font></font>",
            190, 220, 240, UserLink(*sender).c_str(), UserLink(*target).c_str(), line[4], line[5], line[6],
            text.c_str());
    } else {
        html = platform::FormatString("<font style='font-size:9pt' color = '#%02x%02x%02x'>%s 说:<font color "
                                      "= #%02x%02x%02x>%s</font></font>",
                                      190, 220, 240, UserLink(*sender).c_str(), line[4], line[5], line[6],
                                      text.c_str());
    }
    m_pPanel->vtbl->AppendChatHtml(m_pPanel, html.c_str());
}

std::string CQuillet::EmotionLine(CClientUserInfo& sender, CClientUserInfo* target, const std::string& typed) {
    CClientUserInfo* local = LocalUser();
    m_Emotion.SetMyName(local != nullptr ? local->GetUserName(nullptr, 0) : "");
    const std::string line = target != nullptr ? typed + " " + target->GetUserName(nullptr, 0) : typed;
    char sentence[512] = {};
    if (!m_Emotion.GetEmotion(sender.GetUserName(nullptr, 0), line.c_str(), sentence, sizeof(sentence))) {
        return {};
    }
    // The names in it are the players' own: text, never markup.
    return platform::FormatString("<font style='font-size:9pt' color = #%02x%02x%02x>%s</font>", 0, 0, 255,
                                  frame::EscapeHtml(sentence).c_str());
}

void CQuillet::OnUserListEnd() {
    CClientUserInfo* local = LocalUser();
    if (m_nLookonFlag != 0) {
        m_LookonAllowed = (static_cast<DWORD>(m_nLookonFlag) & kLookonAllowBit) != 0;
        if (!m_LookonAllowed) {
            SetLookonPermission(FALSE, kEverybody);
        }
    } else {
        m_LookonAllowed = TRUE;
    }
    if (local == nullptr) {
        return;
    }
    frame::g_CrashReport.SetUserId(static_cast<int>(local->GetUserID()));
    frame::g_CrashReport.SetGameId(m_GameInfo.gameKind);
    frame::g_CrashReport.SetUserName(local->GetUserName(nullptr, 0));
    frame::g_CrashReport.SetGameName(m_GameInfo.moduleShortName);
    LearnRoomName();
    if (m_FrameWindow != nullptr) {
        SetWindowText(
            m_FrameWindow,
            platform::FormatString("%s  --  房间:%s", m_GameInfo.windowTitle, m_szRoomName).c_str());
    }
    m_Props.EnsureClient();
    SendCmd(IPC_CMD_ROOM_READY, nullptr, 0);
    if (m_Props.Client() != nullptr && m_pPanel != nullptr && m_Props.IsModuleRecentEnough()) {
        m_Props.Client()->AttachPropertyBar(PropSink(), m_pPanel->vtbl->GetPropertyBarWindow(m_pPanel));
    }
    if (m_pPanel != nullptr) {
        m_pPanel->vtbl->OnRoomEntered(m_pPanel);
    }
    if (m_View != nullptr) {
        m_View->vtbl->OnFrameEvent(m_View, kFrameEventRoomEntered, 0, 0);
    }
    RequestAttention(FALSE);
}

void CQuillet::LearnRoomName() {
    const HWND room = reinterpret_cast<HWND>(static_cast<INT_PTR>(frame::StartValues().roomWindow));
    if (!m_RoomControl.IsLoaded() && !m_RoomControl.Create(room)) {
        return;
    }
    tagRoomGameInfo info{};
    if (m_RoomControl.GetInterface()->GetRoomInfo(&info)) {
        const std::string name = PayloadText(reinterpret_cast<const BYTE*>(info.szRoomName),
                                             sizeof(info.szRoomName), sizeof(m_szRoomName) - 1);
        if (!name.empty()) {
            platform::CopyGbk(m_szRoomName, name);
        }
    }
}

void CQuillet::OnNetCheckResult(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length != kNetCheckResultSize || !m_UserList.FindUser(ReadWord(data), &user)) {
        return;
    }
    const DWORD delay = ReadDword(data + 2);
    CClientUserInfo* local = LocalUser();
    if (user == local) {
        ShowSystemMessage(platform::FormatString("我的网络是连通的，网络延时 = %u", delay).c_str());
        SetUserNetDelay(*user, static_cast<int>(delay));
    } else {
        ShowSystemMessage(
            platform::FormatString("%s 的网络是连通的，网络延时 = %u", UserLink(*user).c_str(), delay)
                .c_str());
        SetUserNetDelay(*user, static_cast<int>(delay));
        if (local != nullptr) {
            const DWORD own = (GetTickCount() - local->GetNetCheckTick()) / 2 - delay;
            ShowSystemMessage(platform::FormatString("我的网络也是连通的，网络延时 = %u", own).c_str());
            SetUserNetDelay(*local, static_cast<int>(own));
            UpdatePanelUser(local->GetUserIndex());
            local->SetNetCheckTick(0);
        }
    }
    UpdatePanelUser(user->GetUserIndex());
    user->SetNetCheckTick(0);
}

void CQuillet::OnUserInfo(const BYTE* data, int length) {
    tagFrameUserInfo info{};
    info.wSize = sizeof(info);
    info.wListIcon = 0xFFFF;
    // A short record (even an empty one) is read as far as it goes over the cleared one.
    if (data != nullptr && length > 0) {
        std::memcpy(&info, data, std::min(static_cast<std::size_t>(length), sizeof(info)));
    }
    CClientUserInfo* user = nullptr;
    if (!m_UserList.FindUser(info.wUserIndex, &user)) {
        return;
    }
    user->SetFromUserInfo(info);
    if (user->IsPlayer()) {
        m_UserList.SetChairUserInfo(user->GetChairID(), &info);
    }
    m_UserList.MapUserID(info.dwUserID, info.wUserIndex);
    if (m_pPanel != nullptr) {
        m_pPanel->vtbl->AddUser(m_pPanel, info.wUserIndex);
    }
    if (frame::StartValues().showUserInOut) {
        ShowSystemMessage((UserLink(*user) + " 进来了").c_str());
    }
    CClientUserInfo* local = LocalUser();
    if (info.wUserIndex == m_wLocalUserIndex) {
        BYTE block[kChatUserBlockSize] = {};
        std::memset(block, 0xFF, kChatUserBlockMarked);
        m_Chat.Manager().SetLocalUser(m_wLocalUserIndex, m_szLocalName, block, info.dwUserID);
        if (m_Props.EnsureClient()) {
            m_Props.Client()->SetLocalUser(info.dwUserID, m_szLocalName, info.nSecondScore, 0, info.cbMemberLevel);
        }
    }
    // A looker-on of the local player's chair hears at once whether he may watch.
    if (local != nullptr && local->IsPlayer() && user != local && !user->IsPlayer() &&
        user->GetChairID() == local->GetChairID()) {
        const BOOL allowed = IsLookonAllowed(info.wUserIndex);
        if (allowed != m_LookonAllowed) {
            SetLookonPermission(allowed, info.wUserIndex);
        }
        if (m_GameInfo.gameKind == kLookonListKind && allowed) {
            SetUserLookon(info.wUserIndex, TRUE);
        }
    }
}

void CQuillet::SetUserNetDelay(CClientUserInfo& user, int delay) {
    user.SetNetDelay(delay);
    CClientUserInfo* seat = nullptr;
    if (user.IsPlayer() && m_UserList.GetChairUser(user.GetChairID(), &seat) && seat != &user &&
        seat->GetUserIndex() == user.GetUserIndex()) {
        seat->SetNetDelay(delay);
    }
}

void CQuillet::OnUserScoreData(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length < 2 || !m_UserList.FindUser(ReadWord(data), &user)) {
        return;
    }
    // A buffer longer than the record holds is refused whole.
    if (!user->SetScoreBuffer(data + 2, length - 2)) {
        return;
    }
    static const int kTypesByMode[3][4] = {{1, 2, 0, 0}, {1, 2, 3, 4}, {5, 4, 0, 0}};
    const int mode = frame::StartValues().scoreMode;
    int block[5] = {};
    user->GetScore(frame::StartValues().roomScoreFlag ? kScoreTypeSecond : 0, &block[0], sizeof(int));
    if (mode >= 0 && mode <= 2) {
        for (int i = 0; i < 4 && kTypesByMode[mode][i] != 0; ++i) {
            user->GetScore(kTypesByMode[mode][i], &block[i + 1], sizeof(int));
        }
    }
    SetUserScoreBlock(*user, block);
    CClientUserInfo* seat = nullptr;
    if (user->IsPlayer() && m_UserList.GetChairUser(user->GetChairID(), &seat) && seat != user) {
        seat->SetScoreBuffer(data + 2, length - 2);
    }
    UpdatePanelUser(user->GetUserIndex());
}

void CQuillet::OnUserFace(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length < 4 || !m_UserList.FindUser(ReadWord(data), &user)) {
        return;
    }
    user->SetFaceID(ReadWord(data + 2));
    UpdatePanelUser(user->GetUserIndex());
}

void CQuillet::StartReadyCountdowns() {
    int count = 0;
    int chairs[CUserList::kMaxChairs] = {};
    if (m_UserList.CheckStartRule(&count, chairs)) {
        StartReadyCountdowns(std::span<const int>(chairs, static_cast<std::size_t>(std::clamp(count, 0, 6))));
    }
}

void CQuillet::RefreshPanelUserIcon(int chair) {
    // Games of these kinds, and modules too old for props, keep their icons.
    if (m_pPanel == nullptr || m_GameInfo.gameKind == 66 || m_GameInfo.gameKind == 55 ||
        m_GameInfo.gameKind == 30 || !m_bPropsEnabled || !m_Props.IsModuleRecentEnough()) {
        return;
    }
    m_pPanel->vtbl->RefreshUserIcon(m_pPanel, chair);
}
