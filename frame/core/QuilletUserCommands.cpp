// The core's handlers of the room's commands about the table's users: their seats and states, their
// records and scores, their chat, and the end of the table's first user list.

#include "frame/core/QuilletUserCommands.h"

#include "frame/base/FrameStart.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewInterface.h"
#include "frame/core/ClientUserInfo.h"
#include "frame/core/FrameSubCommands.h"
#include "frame/core/HtmlText.h"
#include "frame/core/PayloadFields.h"
#include "frame/core/QuilletChat.h"
#include "frame/core/QuilletProps.h"
#include "frame/core/QuilletUserCommands.h"
#include "frame/core/QuilletUserHost.h"
#include "frame/core/ReadyCountdowns.h"
#include "frame/core/ScoreParser.h"
#include "frame/core/UserList.h"
#include "frame/crash/CrashReport.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Time.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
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
// Two bytes of user index and five 4-byte scores: 2 + 5 * 4 = 22.
constexpr int kUserScoreSize = 22;
// Two bytes of user index and a 4-byte delay.
constexpr int kNetCheckResultSize = 6;
// Seven bytes ahead of the text and at most 260 bytes of text; longer lines are cut to this.
constexpr int kMaxTableChat = 267;
// The text follows the sender's index at 0, the target's index at 2 and the three colour bytes at
// 4 to 6.
constexpr int kTableChatTextAt = 7;
// Stands where a user index is expected: as a chat target it means no single user, and in a
// look-on permission the whole table.
constexpr WORD kEverybody = 0xFFFF;
constexpr DWORD kFrameSubVersion = 0x000E001D;
constexpr int kClientInfoSize = 12;
constexpr int kScoreTypeSecond = 17;
// Read only when the look-on flag is not zero; a zero flag allows looking on without it.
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

// True means only that the command belongs here: a handler that drops a malformed record or an
// unknown user still counts as having taken it. The handlers check lengths themselves, so nothing
// is checked before the switch.
bool CQuilletUserCommands::OnCommand(BYTE command, const BYTE* data, int length) {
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
    // Nothing is read from the payload, so its length does not matter; -1 addresses all chairs at
    // once.
    case IPC_CMD_GAME_START:
        m_Host.SetChairStatus(-1, kStatusPlaying);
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
        // An empty record counts as handled but leaves the shared score parser as it was.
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

// Without a panel this does nothing, so the handlers call it unchecked after changing a user's
// record.
void CQuilletUserCommands::UpdatePanelUser(WORD userIndex) {
    IRightView* panel = m_Host.RightView();
    if (panel != nullptr) {
        panel->vtbl->UpdateUser(panel, userIndex);
    }
}

// Takes a user's seat and status. Only a record of exactly the expected size is copied out and
// validated; TakeUserState then either seats the user or parks him until his chair is free.
void CQuilletUserCommands::OnUserState(const BYTE* data, int length) {
    tagFrameUserStatus record;
    if (length != static_cast<int>(sizeof(record))) {
        return;
    }
    std::memcpy(&record, data, sizeof(record));
    if (!record.IsValid()) {
        return;
    }
    // His newest state stands; the information that came while he waited stays his.
    std::vector<BYTE> info;
    // The information must be moved out first, because ForgetWaiting destroys the slot that holds
    // it.
    if (WaitingPlayer* waiting = FindWaiting(record.wUserIndex)) {
        info = std::move(waiting->info);
    }
    ForgetWaiting(record.wUserIndex);
    TakeUserState(record);
    // If he was parked again, the information goes back into his new slot. If he was taken into
    // the list, it is replayed now, since OnUserInfo can apply it only to a user the list knows.
    if (WaitingPlayer* waiting = FindWaiting(record.wUserIndex)) {
        waiting->info = std::move(info);
    } else if (!info.empty()) {
        OnUserInfo(info.data(), static_cast<int>(info.size()));
    }
}

// All slots are searched, because the newer record may name another chair than the one he was
// waiting for.
void CQuilletUserCommands::ForgetWaiting(WORD userIndex) {
    for (std::optional<WaitingPlayer>& waiting : m_Waiting) {
        if (waiting.has_value() && waiting->state.wUserIndex == userIndex) {
            waiting.reset();
        }
    }
}

// The pointer leads into m_Waiting and is good only until that slot is reset or refilled, so use
// it at once and do not keep it. Null when the user waits for no chair.
CQuilletUserCommands::WaitingPlayer* CQuilletUserCommands::FindWaiting(WORD userIndex) {
    for (std::optional<WaitingPlayer>& waiting : m_Waiting) {
        if (waiting.has_value() && waiting->state.wUserIndex == userIndex) {
            return &*waiting;
        }
    }
    return nullptr;
}

// Puts the user into the list and tells the game and the panel, or parks a player whose chair is
// held by somebody else. OnUserState calls it for fresh records and OnUserLeft for a parked one
// whose chair has come free.
void CQuilletUserCommands::TakeUserState(const tagFrameUserStatus& record) {
    IModuleGameView* view = m_Host.View();
    const int status = static_cast<int>(record.dwStatus);
    const BOOL player = status != kStatusLookingOn;
    const int chair = record.cbChair;
    CUserList& list = m_Host.UserList();
    // With user 7 on chair 2, a player record of user 9 for chair 2 is parked in m_Waiting[2],
    // while a new record of user 7 himself passes. Lookers-on never wait. A later newcomer for the
    // same chair replaces the one parked before.
    if (player && list.IsValidChair(chair) && list.IsChairOccupied(chair) &&
        list.GetChairUserIndex(chair) != record.wUserIndex) {
        // The holder's leave is still on its way: the game hears of no second player on the
        // chair, and no ready mark or countdown moves, until the chair is free.
        m_Waiting[chair] = WaitingPlayer{record, {}};
        return;
    }
    const bool local = record.wUserIndex == m_Host.LocalUserIndex();
    // Done before the new seat is recorded, so that what belonged to the old seat is dropped
    // before the game hears of the new one.
    if (local) {
        m_Host.OnLocalUserSeated();
    }
    CClientUserInfo user(record);
    user.SetIsPlayer(player);
    m_Host.UserList().AddUser(record.wUserIndex, &user);
    // Goes out on each state record of the local user that is taken, not just the first, and
    // before the game is told of the seat below.
    if (local && view != nullptr) {
        const DWORD version = kFrameSubVersion;
        m_Host.SendGameMessage(FRAME_SUB_FRAME_VERSION, &version, sizeof(version));
        // Three int32 -1 unless the game fills them.
        BYTE info[kClientInfoSize];
        std::memset(info, 0xFF, sizeof(info));
        view->vtbl->GetClientInfo(view, info);
        m_Host.SendGameMessage(FRAME_SUB_CLIENT_INFO, info, sizeof(info));
        m_Host.RequestAttention(m_Host.IsFlashEnabled());
    }
    // A chair beyond the game's (the table has fewer) is kept in the list, as the list keeps it,
    // but never handed to the game, which sizes its seats by its own chair count.
    if (!list.IsValidChair(chair)) {
        return;
    }
    // The game hears of the status first, with 0 as the old one, and then of the seat. OnUserLeft
    // mirrors this with 0 as the new status.
    if (view != nullptr) {
        if (player) {
            view->vtbl->OnUserStatusChange(view, chair, 0, status);
        }
        view->vtbl->OnUserSit(view, chair, record.wUserIndex, player);
    }
    if (player) {
        RefreshPanelUserIcon(chair);
        // Only these two states say anything about the ready mark; any other, such as playing or
        // offline, leaves the mark as it is.
        if (status == kStatusReady || status == kStatusSitting) {
            m_Host.UserList().SetChairReady(chair, status == kStatusReady);
        }
        // The countdowns run towards a start, so a seat record that comes during a game does not
        // start them.
        if (m_Host.IsGameIdle()) {
            m_Host.StartReadyCountdowns();
        }
    }
}

// Takes a user off the table. The panel and the game are told while he is still in the list; only
// then is he removed, and a newcomer parked for his chair is seated last.
void CQuilletUserCommands::OnUserLeft(const BYTE* data, int length) {
    IModuleGameView* view = m_Host.View();
    IRightView* panel = m_Host.RightView();
    CClientUserInfo* user = nullptr;
    if (length < 2) {
        return;
    }
    // A user missing from the list may still be waiting for a chair. His slot is emptied, and
    // neither the panel nor the game is told, as they never heard of him.
    if (!m_Host.UserList().FindUser(ReadWord(data), &user)) {
        ForgetWaiting(ReadWord(data));
        return;
    }
    // Copied out now, because the steps after RemoveUser still need these values and must not read
    // the user's record any more.
    const WORD index = user->GetUserIndex();
    const BOOL wasPlayer = user->IsPlayer();
    const int chair = user->GetChairID();
    const int status = user->GetUserStatus();
    const std::string name = user->GetUserName(nullptr, 0);
    const bool local = index == m_Host.LocalUserIndex();
    if (local) {
        m_Host.OnLocalUserLeaving();
    }
    m_Host.ForgetChatTarget(index);
    if (panel != nullptr) {
        panel->vtbl->RemoveUser(panel, index, wasPlayer);
    }
    if (frame::StartValues().showUserInOut) {
        m_Host.ShowSystemMessage(platform::FormatString("<font color = '#%02x%02x%02x'>%s</font> 离开了",
                                                        kOrange[0], kOrange[1], kOrange[2],
                                                        frame::EscapeHtml(name).c_str())
                                     .c_str());
    }
    if (view != nullptr && m_Host.UserList().IsValidChair(chair)) {
        if (wasPlayer) {
            view->vtbl->OnUserStatusChange(view, chair, status, 0);
        }
        view->vtbl->OnUserLeave(view, chair, index, wasPlayer);
    }
    // A player's leaving ends the countdowns of all chairs, not just his own; seating a newcomer
    // below may start them again.
    if (wasPlayer) {
        RefreshPanelUserIcon(chair);
        for (int each = 0; each < CReadyCountdowns::kSlots; ++each) {
            m_Host.StopReadyCountdown(each);
        }
    }
    m_Host.UserList().RemoveUser(index, !m_Host.IsGameIdle());
    // This comes before the search for a newcomer, so nobody is seated at a table the local user
    // has just left.
    if (local) {
        // A new table: what waited for a chair of the old one is void.
        for (std::optional<WaitingPlayer>& waiting : m_Waiting) {
            waiting.reset();
        }
    }
    // The list is asked again whether the chair is really free after the removal; if it is not,
    // the newcomer stays parked.
    if (wasPlayer && m_Host.UserList().IsValidChair(chair) && m_Waiting[chair].has_value() &&
        !m_Host.UserList().IsChairOccupied(chair)) {
        // The slot is copied and emptied before the call, because TakeUserState may write to
        // m_Waiting itself. If user 7 leaves chair 2 while user 9 waits for it, slot 2 is cleared,
        // 9 is seated, and then his kept information is applied.
        const WaitingPlayer newcomer = *m_Waiting[chair];
        m_Waiting[chair].reset();
        TakeUserState(newcomer.state);
        if (!newcomer.info.empty()) {
            OnUserInfo(newcomer.info.data(), static_cast<int>(newcomer.info.size()));
        }
    }
    // Comes last, so the core resets its state after the list has let the user go, and the game
    // gets this event after its OnUserLeave call.
    if (local) {
        m_Host.OnLocalUserLeft();
        for (int each = 0; each < CReadyCountdowns::kSlots; ++each) {
            m_Host.StopReadyCountdown(each);
        }
        if (view != nullptr) {
            view->vtbl->OnFrameEvent(view, kFrameEventLocalUserLeft, 0, 0);
        }
    }
}

// Handles both the loss of a player's connection and his return; for lookers-on nothing is shown
// or changed. A player who returns is set to playing, whatever his status was before.
void CQuilletUserCommands::OnUserAway(const BYTE* data, int length, bool offline) {
    IRightView* panel = m_Host.RightView();
    CClientUserInfo* user = nullptr;
    if (length < 2 || !m_Host.UserList().FindUser(ReadWord(data), &user) || !user->IsPlayer()) {
        return;
    }
    const int chair = user->GetChairID();
    m_Host.ShowSystemMessage((UserLink(*user) + (offline ? " 断线了" : " 断线回来了")).c_str());
    m_Host.SetChairStatus(chair, offline ? kStatusOffline : kStatusPlaying);
    // Picks one of two panel functions that take the same arguments, then calls it.
    if (panel != nullptr) {
        (offline ? panel->vtbl->SetSeatAway : panel->vtbl->ClearSeatAway)(panel, chair);
    }
}

// The ready mark is set and the player's own countdown stopped before the countdowns are started
// again, so that the start rule already counts him as ready.
void CQuilletUserCommands::OnUserReady(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length != 2 || !m_Host.UserList().FindUser(ReadWord(data), &user) || !user->IsPlayer() ||
        !m_Host.UserList().IsValidChair(user->GetChairID())) {
        return;
    }
    const int chair = user->GetChairID();
    m_Host.SetChairStatus(chair, kStatusReady);
    m_Host.UserList().SetChairReady(chair, TRUE);
    m_Host.StopReadyCountdown(chair);
    m_Host.StartReadyCountdowns();
}

// A looker-on's record changes no chair status, but it still sets the game idle, as a player's
// does. A record of an unknown user does neither.
void CQuilletUserCommands::OnUserSit(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length < 2 || !m_Host.UserList().FindUser(ReadWord(data), &user)) {
        return;
    }
    if (user->IsPlayer() && m_Host.UserList().IsValidChair(user->GetChairID())) {
        m_Host.SetChairStatus(user->GetChairID(), kStatusSitting);
    }
    m_Host.SetGameIdle(TRUE);
}

void CQuilletUserCommands::OnUserScore(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length != kUserScoreSize || !m_Host.UserList().FindUser(ReadWord(data), &user)) {
        return;
    }
    // The scores begin at offset 2, where an int need not be aligned, so they are copied rather
    // than read in place.
    int block[5];
    std::memcpy(block, data + 2, sizeof(block));
    SetUserScoreBlock(*user, block);
    UpdatePanelUser(user->GetUserIndex());
}

// A player's chair may have a record separate from the one in the user list, and both must show
// the same scores. The index is compared so that another user's record on that chair is not
// overwritten.
void CQuilletUserCommands::SetUserScoreBlock(CClientUserInfo& user, const int block[5]) {
    user.SetScoreBlock(block);
    CClientUserInfo* seat = nullptr;
    if (user.IsPlayer() && m_Host.UserList().GetChairUser(user.GetChairID(), &seat) && seat != &user &&
        seat->GetUserIndex() == user.GetUserIndex()) {
        seat->SetScoreBlock(block);
    }
}

// Shows a line of table chat: as an emotion when it starts with '/' and names one, otherwise as
// escaped text with links to the speaker and, if there is one, the person spoken to.
void CQuilletUserCommands::OnTableChat(const BYTE* data, int length) {
    IRightView* panel = m_Host.RightView();
    if (length <= 5) {
        return;
    }
    if (panel == nullptr) {
        return;
    }
    // Without a chat channel the panel takes the line as it came.
    if (m_Host.Chat().Channel() == nullptr) {
        // The panel gets the raw record, still cut to the limit: of 300 bytes, 267 are passed on.
        panel->vtbl->OnChatData(panel, data, std::min(length, kMaxTableChat));
        return;
    }
    // The spare byte stays zero, so the text is terminated even when the record fills all 267
    // bytes.
    BYTE line[kMaxTableChat + 1] = {};
    std::memcpy(line, data, static_cast<std::size_t>(std::min(length, kMaxTableChat)));
    CClientUserInfo* sender = nullptr;
    if (!m_Host.UserList().FindUser(ReadWord(line), &sender)) {
        return;
    }
    const WORD targetIndex = ReadWord(line + 2);
    CClientUserInfo* target = nullptr;
    // A line for a named user who is not in the list is dropped rather than shown as if said to
    // everybody. For everybody, target stays null.
    if (targetIndex != kEverybody && !m_Host.UserList().FindUser(targetIndex, &target)) {
        return;
    }
    // Only the bytes after the header are text: a record of 20 bytes holds 13.
    const std::string typed =
        PayloadText(line + kTableChatTextAt, std::min(length, kMaxTableChat) - kTableChatTextAt, 260);
    // A '/' line that names no emotion falls through and is shown as ordinary chat.
    if (typed.starts_with('/')) {
        if (const std::string emotion = EmotionLine(*sender, target, typed); !emotion.empty()) {
            panel->vtbl->AppendChatHtml(panel, emotion.c_str());
            return;
        }
    }
    // What the player typed shows as typed, never as markup.
    const std::string text = frame::EscapeHtml(typed);
    // The last three colour values come from the record, so the speaker's own colour applies to
    // his text: bytes 255, 0 and 16 give #ff0010.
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
    panel->vtbl->AppendChatHtml(panel, html.c_str());
}

// The local name is set anew for each line, as the local user may have changed or gone. A target's
// name is added after a space, so "/smile" said to Ann is looked up as "/smile Ann".
std::string CQuilletUserCommands::EmotionLine(CClientUserInfo& sender, CClientUserInfo* target,
                                              const std::string& typed) {
    CClientUserInfo* local = m_Host.LocalUser();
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

// Ends the entry to a table: settles the look-on rule, then introduces the local user to the crash
// report, the window title, the props, the room, the panel and the game. The look-on part needs no
// local user and so is done even when he is not in the list.
void CQuilletUserCommands::OnUserListEnd() {
    CClientUserInfo* local = m_Host.LocalUser();
    // A flag of 0 allows looking on. Otherwise the one bit decides: 0x80 allows it, while 0x01
    // forbids it and the refusal is sent for everybody.
    if (m_Host.LookonFlag() != 0) {
        const BOOL allowed = (static_cast<DWORD>(m_Host.LookonFlag()) & kLookonAllowBit) != 0;
        m_Host.SetLookonAllowed(allowed);
        if (!allowed) {
            m_Host.SetLookonPermission(FALSE, kEverybody);
        }
    } else {
        m_Host.SetLookonAllowed(TRUE);
    }
    if (local == nullptr) {
        return;
    }
    frame::g_CrashReport.SetUserId(static_cast<int>(local->GetUserID()));
    frame::g_CrashReport.SetGameId(m_Host.GameInfo().gameKind);
    frame::g_CrashReport.SetUserName(local->GetUserName(nullptr, 0));
    frame::g_CrashReport.SetGameName(m_Host.GameInfo().moduleShortName);
    const char* roomName = m_Host.LearnRoomName();
    if (m_Host.FrameWindow() != nullptr) {
        SetWindowText(
            m_Host.FrameWindow(),
            platform::FormatString("%s  --  房间:%s", m_Host.GameInfo().windowTitle, roomName).c_str());
    }
    // Must come before the property bar is attached below, which takes the client from Props().
    // The client is still tested there, since it may not have been created.
    m_Host.Props().EnsureClient();
    m_Host.SendCmd(IPC_CMD_ROOM_READY, nullptr, 0);
    IRightView* panel = m_Host.RightView();
    IModuleGameView* view = m_Host.View();
    if (m_Host.Props().Client() != nullptr && panel != nullptr && m_Host.Props().IsModuleRecentEnough()) {
        m_Host.Props().Client()->AttachPropertyBar(&m_Host.Props(), panel->vtbl->GetPropertyBarWindow(panel));
    }
    // The panel hears of the entry before the game does, and both only after the room has been
    // sent the ready command.
    if (panel != nullptr) {
        panel->vtbl->OnRoomEntered(panel);
    }
    if (view != nullptr) {
        view->vtbl->OnFrameEvent(view, kFrameEventRoomEntered, 0, 0);
    }
    m_Host.RequestAttention(FALSE);
}

// Shows the delay a user reported. An answer from another user also yields the local user's own
// delay, provided a check of his is under way.
void CQuilletUserCommands::OnNetCheckResult(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length != kNetCheckResultSize || !m_Host.UserList().FindUser(ReadWord(data), &user)) {
        return;
    }
    const DWORD delay = ReadDword(data + 2);
    CClientUserInfo* local = m_Host.LocalUser();
    if (user == local) {
        m_Host.ShowSystemMessage(platform::FormatString("我的网络是连通的，网络延时 = %u", delay).c_str());
        SetUserNetDelay(*user, static_cast<int>(delay));
    } else {
        m_Host.ShowSystemMessage(
            platform::FormatString("%s 的网络是连通的，网络延时 = %u", UserLink(*user).c_str(), delay)
                .c_str());
        SetUserNetDelay(*user, static_cast<int>(delay));
        // The own delay is half the round trip of the check, less the other's share. A round trip
        // shorter than the other's delay (his clock, not ours, measured it) is no delay at all, and
        // without a check of ours under way there is no round trip to take: nothing wraps around.
        if (local != nullptr && local->GetNetCheckTick() != 0) {
            // With the check begun at tick 1000, the answer at 1300 and a reported delay of 60,
            // half is 150 and the own delay 90; a reported 200 gives 0. The unsigned subtraction
            // stays right when the tick counter wraps between the two readings.
            const DWORD half = (GetTickCount() - local->GetNetCheckTick()) / 2;
            const DWORD own = half > delay ? half - delay : 0;
            m_Host.ShowSystemMessage(
                platform::FormatString("我的网络也是连通的，网络延时 = %u", own).c_str());
            SetUserNetDelay(*local, static_cast<int>(own));
            UpdatePanelUser(local->GetUserIndex());
            // One check gives one own delay: a further answer finds 0 here and leaves the figure
            // alone.
            local->SetNetCheckTick(0);
        }
    }
    UpdatePanelUser(user->GetUserIndex());
    user->SetNetCheckTick(0);
}

// Fills in a listed user's details and announces him. The state record must have put him into the
// list first; for a player still waiting for a chair, the bytes are kept and come through here
// again later.
void CQuilletUserCommands::OnUserInfo(const BYTE* data, int length) {
    IRightView* panel = m_Host.RightView();
    tagFrameUserInfo info{};
    // Both defaults are set before the copy, so they stand only where the record is too short to
    // bring its own values.
    info.wSize = sizeof(info);
    info.wListIcon = 0xFFFF;
    // A short record (even an empty one) is read as far as it goes over the cleared one.
    if (data != nullptr && length > 0) {
        std::memcpy(&info, data, std::min(static_cast<std::size_t>(length), sizeof(info)));
    }
    CClientUserInfo* user = nullptr;
    if (!m_Host.UserList().FindUser(info.wUserIndex, &user)) {
        // A newcomer waiting for his chair gets his information when he takes it.
        if (WaitingPlayer* waiting = FindWaiting(info.wUserIndex);
            waiting != nullptr && data != nullptr && length > 0) {
            // At most one record's worth of bytes is kept, which is all the later replay would
            // read.
            const BYTE* bytes = data;
            waiting->info.assign(bytes, bytes + std::min(static_cast<std::size_t>(length), sizeof(info)));
        }
        return;
    }
    user->SetFromUserInfo(info);
    // A player's chair gets the information too, so the chair's record does not lag behind the
    // user's.
    if (user->IsPlayer()) {
        m_Host.UserList().SetChairUserInfo(user->GetChairID(), &info);
    }
    m_Host.UserList().MapUserID(info.dwUserID, info.wUserIndex);
    if (panel != nullptr) {
        panel->vtbl->AddUser(panel, info.wUserIndex);
    }
    if (frame::StartValues().showUserInOut) {
        m_Host.ShowSystemMessage((UserLink(*user) + " 进来了").c_str());
    }
    CClientUserInfo* local = m_Host.LocalUser();
    // The user ID, second score and member level arrive with this record, so this is where the
    // chat and the props learn who the local user is.
    if (info.wUserIndex == m_Host.LocalUserIndex()) {
        BYTE block[kChatUserBlockSize] = {};
        std::memset(block, 0xFF, kChatUserBlockMarked);
        m_Host.Chat().Manager().SetLocalUser(m_Host.LocalUserIndex(), m_Host.LocalUserName(), block,
                                             info.dwUserID);
        if (m_Host.Props().EnsureClient()) {
            m_Host.Props().Client()->SetLocalUser(info.dwUserID, m_Host.LocalUserName(), info.nSecondScore, 0,
                                                  info.cbMemberLevel);
        }
    }
    // A looker-on of the local player's chair hears at once whether he may watch.
    if (local != nullptr && local->IsPlayer() && user != local && !user->IsPlayer() &&
        user->GetChairID() == local->GetChairID()) {
        const BOOL allowed = m_Host.IsLookonAllowed(info.wUserIndex);
        // Only an exception is sent: when his permission equals the table's general one, there is
        // nothing to tell him.
        if (allowed != m_Host.LookonAllowed()) {
            m_Host.SetLookonPermission(allowed, info.wUserIndex);
        }
        if (m_Host.GameInfo().gameKind == kLookonListKind && allowed) {
            m_Host.SetUserLookon(info.wUserIndex, TRUE);
        }
    }
}

// Writes to both records for the same reason as SetUserScoreBlock, with the same check that the
// chair's record is this user's.
void CQuilletUserCommands::SetUserNetDelay(CClientUserInfo& user, int delay) {
    user.SetNetDelay(delay);
    CClientUserInfo* seat = nullptr;
    if (user.IsPlayer() && m_Host.UserList().GetChairUser(user.GetChairID(), &seat) && seat != &user &&
        seat->GetUserIndex() == user.GetUserIndex()) {
        seat->SetNetDelay(delay);
    }
}

// Stores a user's raw score record and derives from it the five figures the panel shows. The
// buffer has to be stored first, because the figures are then taken from the user's record.
void CQuilletUserCommands::OnUserScoreData(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length < 2 || !m_Host.UserList().FindUser(ReadWord(data), &user)) {
        return;
    }
    // A buffer longer than the record holds is refused whole.
    if (!user->SetScoreBuffer(data + 2, length - 2)) {
        return;
    }
    // Each row lists the score types for one mode, and a 0 ends it. Mode 2 puts type 5 into
    // block[1] and type 4 into block[2]; the rest of the block stays 0.
    static const int kTypesByMode[3][4] = {{1, 2, 0, 0}, {1, 2, 3, 4}, {5, 4, 0, 0}};
    const int mode = frame::StartValues().scoreMode;
    int block[5] = {};
    // The first figure does not depend on the mode; the room's flag chooses between its two score
    // types.
    user->GetScore(frame::StartValues().roomScoreFlag ? kScoreTypeSecond : 0, &block[0], sizeof(int));
    // Any other mode would index past the table, so then only the first figure is filled.
    if (mode >= 0 && mode <= 2) {
        for (int i = 0; i < 4 && kTypesByMode[mode][i] != 0; ++i) {
            user->GetScore(kTypesByMode[mode][i], &block[i + 1], sizeof(int));
        }
    }
    SetUserScoreBlock(*user, block);
    CClientUserInfo* seat = nullptr;
    if (user->IsPlayer() && m_Host.UserList().GetChairUser(user->GetChairID(), &seat) && seat != user) {
        seat->SetScoreBuffer(data + 2, length - 2);
    }
    UpdatePanelUser(user->GetUserIndex());
}

// The record needs four bytes, the user's index and then his new face, each a 2-byte word.
void CQuilletUserCommands::OnUserFace(const BYTE* data, int length) {
    CClientUserInfo* user = nullptr;
    if (length < 4 || !m_Host.UserList().FindUser(ReadWord(data), &user)) {
        return;
    }
    user->SetFaceID(ReadWord(data + 2));
    UpdatePanelUser(user->GetUserIndex());
}

// Returns quietly without a panel, so TakeUserState and OnUserLeft call it unchecked.
void CQuilletUserCommands::RefreshPanelUserIcon(int chair) {
    IRightView* panel = m_Host.RightView();
    // Games of these kinds, and modules too old for props, keep their icons; whether props are
    // on does not matter: the icon shows the user's status.
    if (panel == nullptr || m_Host.GameInfo().gameKind == 66 || m_Host.GameInfo().gameKind == 55 ||
        m_Host.GameInfo().gameKind == 30 || !m_Host.Props().IsModuleRecentEnough()) {
        return;
    }
    panel->vtbl->RefreshUserIcon(panel, chair);
}
