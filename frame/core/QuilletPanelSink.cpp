// The core's panel sink: the function buttons, typed chat with its console words, network checks,
// relations, the panel's and the menus' commands and the switches the panel reads.

#include "frame/core/QuilletPanelSink.h"

#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewInterface.h"
#include "frame/core/ClientUserInfo.h"
#include "frame/core/FrameSubCommands.h"
#include "frame/core/GameRoomControlHelper.h"
#include "frame/core/QuilletChat.h"
#include "frame/core/QuilletPanelHost.h"
#include "frame/core/QuilletProps.h"
#include "frame/core/UserList.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "lobby/core/crypto/UrlEncode.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Time.h"
#include "platform/user/WindowState.h"

#include <cstring>

namespace {

// Requests from the right-hand panel come in through a function table and are passed on to the
// host's parts: the user list, chat, props, the room control and the link to the lobby. Most
// entries only translate; the network check, the chat line and the relation change also build
// small byte records, with user indexes low byte first. Commands arrive as a code with untyped
// values whose meaning depends on the code. The sink itself keeps the chat target, while switches
// and options are read from the host or the start values at each request.
constexpr WORD kEverybody = 0xFFFF;
constexpr int kChatRecordSize = 1024;
// The table chat record starts with two bytes of target index and three bytes of colour; the text
// follows at byte 5.
constexpr int kChatRecordHead = 5;
constexpr DWORD kRightDismissLookers = 0x800;
constexpr int kGameKindMemberHome = 86;
// A check the room never answered stops blocking the next after this long.
constexpr DWORD kNetCheckStaleMs = 30000;
constexpr char kPrintSpectators[] = "print spectators";
constexpr char kDismiss[] = "Dismiss";

// The cast is unchecked and holds only because this table is installed by the CQuilletPanelSink
// constructor.
CQuilletPanelSink* Core(IRightViewSink* self) {
    return static_cast<CQuilletPanelSink*>(self);
}

const IRightViewSinkVtbl kPanelSinkTable = {
    .CheckNetwork = [](IRightViewSink* self, WORD userIndex) { return Core(self)->CheckNetwork(userIndex); },
    .SetUserLookon = [](IRightViewSink* self, WORD userIndex,
                        BOOL allow) { Core(self)->Host().SetUserLookon(userIndex, allow); },
    .DoCommand = [](IRightViewSink* self, int code) { Core(self)->DoCommand(code); },
    .SendChatText =
        [](IRightViewSink* self, const char* text, WORD target, const tagChatFormat* format) {
            return Core(self)->SendChatText(text, target, format);
        },
    .FindUserByID = [](IRightViewSink* self, DWORD userId, IClientUserInfo** out) -> BOOL {
        CClientUserInfo* user = nullptr;
        // On failure the caller's pointer is left as it was, so the panel must look at the result
        // before using it.
        if (out == nullptr || !Core(self)->Host().UserList().FindUserByID(userId, &user)) {
            return FALSE;
        }
        *out = user;
        return TRUE;
    },
    .Reserved5 = [](IRightViewSink*) { return 0; },
    .Reserved6 = [](IRightViewSink*) {},
    .SetUserRelation = [](IRightViewSink* self, WORD userIndex,
                          int relation) { return Core(self)->SetUserRelation(userIndex, relation); },
    .DoUserCommand = [](IRightViewSink* self, int code, INT_PTR a,
                        INT_PTR b) { Core(self)->DoUserCommand(code, a, b); },
    .GetOption = [](IRightViewSink* self, int code, void* out) { return Core(self)->GetOption(code, out); },
    .UseChatChannel = [](IRightViewSink*) { return 1; },
    .OpenURL =
        [](IRightViewSink* self, const char* url) {
            if (url != nullptr) {
                // A null address is stopped here and does not reach the host.
                Core(self)->Host().OpenUrlWithShow(url, SW_SHOWMAXIMIZED);
            }
        },
    .Reserved12 = [](IRightViewSink*) { return 0; },
    .GetChatTarget = [](IRightViewSink* self) { return Core(self)->ChatTarget(); },
    .SetChatTarget = [](IRightViewSink* self, WORD userIndex) { Core(self)->SetChatTarget(userIndex); },
    .GetMasterChairUserIndex = [](IRightViewSink* self) { return Core(self)->MasterChairUserIndex(); },
    .GetGameInfo = [](IRightViewSink* self) -> const tagGameInfo* { return &Core(self)->Host().GameInfo(); },
    // A game's own panel asks for the core's user menu; the frame's panel has its own.
    .ShowUserMenu = [](IRightViewSink* self, WORD userIndex) { Core(self)->Host().ShowUserMenu(userIndex); },
    .EnsurePropsClient = [](IRightViewSink* self) { return Core(self)->Host().Props().EnsureClient(FALSE); },
    .GetPropsClient = [](IRightViewSink* self) { return Core(self)->Host().Props().Client(); },
    // A flag of the panel that nothing reads.
    .SetPropertyFlag = [](IRightViewSink*) {},
};

std::string Encoded(const char* text) {
    std::string out;
    UrlEncode(text, out);
    return out;
}

} // namespace

CQuilletPanelSink::CQuilletPanelSink(IQuilletPanelHost& host)
    : IRightViewSink{&kPanelSinkTable}, m_Host(host) {}

// Only the current target is reset: a user who is not being written to leaves the choice alone.
// 0xFFFF addresses everybody again.
void CQuilletPanelSink::ForgetChatTarget(WORD userIndex) {
    if (m_wChatTarget == userIndex) {
        m_wChatTarget = kEverybody;
    }
}

// Starts a network check for one user, or gives the start tick of the one still running. The
// result 0 therefore covers both a check just sent and a request that was refused for everybody or
// an unknown user.
int CQuilletPanelSink::CheckNetwork(WORD userIndex) {
    CClientUserInfo* user = nullptr;
    if (userIndex == kEverybody || !m_Host.UserList().FindUser(userIndex, &user)) {
        return 0;
    }
    const DWORD now = GetTickCount();
    // A tick of 0 means no check is running. The unsigned difference stays right when the tick
    // counter wraps: started at 0xFFFFFF00 and asked at 0x100, it is 0x200, or 512 ms, so the
    // check still blocks the next.
    if (const DWORD running = user->GetNetCheckTick(); running != 0 && now - running < kNetCheckStaleMs) {
        return static_cast<int>(running);
    }
    user->SetNetCheckTick(now);
    // The local record is marked with the same tick, so it shows a running check too.
    if (CClientUserInfo* local = m_Host.LocalUser()) {
        local->SetNetCheckTick(now);
    }
    const BYTE record[2] = {LOBYTE(userIndex), HIBYTE(userIndex)};
    m_Host.SendCmd(IPC_CMD_NET_CHECK, record, sizeof(record));
    return 0;
}

void CQuilletPanelSink::DoCommand(int code) {
    const frame::FrameStartValues& start = frame::StartValues();
    IModuleGameView* view = m_Host.View();
    switch (code) {
    case kSinkMemberPage:
        // The game view is asked first, and a nonzero answer means that it has dealt with the
        // request; the web page opens only without a view or on an answer of 0.
        if (view == nullptr || view->vtbl->OnFrameEvent(view, 11, 0, 0) == 0) {
            m_Host.OpenWebPage(
                (start.memberSite + "/MyGames/" + Encoded(m_Host.GameInfo().moduleShortName)).c_str());
        }
        return;
    case kSinkGameSettings: {
        int sound = start.soundOn ? 1 : 0;
        int flash = m_Host.IsFlashEnabled() ? 1 : 0;
        int showUserIO = start.showUserInOut ? 1 : 0;
        int extra = 0;
        // The values go in as the current state and come back as the player's choice. All three
        // switches are applied when the view answers nonzero, even those that did not change; on 0
        // none is touched. The fourth value is not used afterwards.
        if (view != nullptr && view->vtbl->ShowSettings(view, &sound, &flash, &showUserIO, &extra)) {
            m_Host.EnableSound(sound);
            m_Host.EnableFlashWindow(flash);
            m_Host.ShowUserInOut(showUserIO);
        }
        return;
    }
    case kSinkClose:
        m_Host.CloseFrameWindow();
        return;
    case kSinkShowLobby:
        // The lobby can be asked only over a live link; without one the command does nothing.
        if (m_Host.IsConnected()) {
            m_Host.SendCmd(IPC_CMD_SHOW_LOBBY, nullptr, 0);
        }
        return;
    case kSinkInvite:
        if (m_Host.GameInfo().gameKind == kGameKindMemberHome) {
            m_Host.OpenWebPage(start.memberHome.c_str());
        } else if (IRoomGameControl* control = m_Host.RoomControl()) {
            // A positive result counts as an invitation sent, and anything else brings up the
            // failure box. Without a room control neither box appears.
            if (control->Invite(1) > 0) {
                frame::ShowMessageBox(nullptr, "您的邀请已发出,请耐心等待!", "提示",
                                      frame::BoxKind::Information);
            } else {
                frame::ShowMessageBox(nullptr, "对不起,没有找到符合条件的邀请对象,此次邀请失败!",
                                      frame::kErrorCaption, frame::BoxKind::Error);
            }
        }
        return;
    case kSinkCallAdmin:
        m_Host.SendCmd(IPC_CMD_CALL_ADMIN, nullptr, 0);
        return;
    case kSinkVisitStatistics: {
        int userId = -1;
        char roomName[33] = {};
        CClientUserInfo* local = m_Host.LocalUser();
        // Both the local user and the room control are needed: if either is missing, the page is
        // opened with user id -1 and an empty room name.
        if (IRoomGameControl* control = m_Host.RoomControl(); local != nullptr && control != nullptr) {
            userId = static_cast<int>(local->GetUserID());
            tagRoomGameInfo info{};
            if (control->GetRoomInfo(&info)) {
                // The whole field is copied, so it has to fit in the 33 bytes of roomName and
                // leave a zero at which the encoding can stop.
                std::memcpy(roomName, info.szRoomName, sizeof(info.szRoomName));
            }
        }
        // Names go into the address percent-encoded, so that they stay one parameter each.
        m_Host.OpenWebPage(
            platform::FormatString(
                "%s/visitstat/gameroomlinkcount.aspx?linkid=2&userid=%dID&gamename=%s&roomname=%s",
                start.statisticsSite.c_str(), userId, Encoded(m_Host.GameInfo().moduleShortName).c_str(),
                Encoded(roomName).c_str())
                .c_str());
        return;
    }
    default:
        return;
    }
}

int CQuilletPanelSink::SendChatText(const char* text, WORD target, const tagChatFormat* format) {
    if (!m_Host.IsConnected() || text == nullptr) {
        return 0;
    }
    const std::size_t length = std::strlen(text);
    // The longest line is 1018 bytes: 1018 + 5 is 1023 and passes, 1019 + 5 is 1024 and is
    // refused. The line is refused whole, so no double-byte character is cut.
    if (length + kChatRecordHead >= kChatRecordSize) {
        return 0;
    }
    // The console words are acted on here (1); a line goes out through the chat channel or as
    // table chat (1 once written to the channel); 0 when nothing was done.
    if (std::strcmp(text, kPrintSpectators) == 0) {
        m_Host.ListSpectators();
        return 1;
    }
    if (std::strcmp(text, kDismiss) == 0) {
        // Without the right the word is not swallowed: control leaves this block and the text goes
        // out as an ordinary chat line.
        if (CClientUserInfo* local = m_Host.LocalUser();
            local != nullptr && (local->GetUserRight() & kRightDismissLookers) != 0) {
            const BYTE none[4] = {};
            m_Host.SendGameMessage(FRAME_SUB_DISMISS_LOOKERS, none, sizeof(none));
            return 1;
        }
    }
    // The channel answers 0 for a line it took; the panel hears nonzero for a line that went, and
    // keeps what was typed otherwise.
    if (IChatChannel* channel = m_Host.Chat().Channel(); channel != nullptr) {
        // The channel takes everybody as -1. The WORD 0xFFFF would widen to 65535, so it has to be
        // translated here.
        return channel->SendText(target == kEverybody ? -1 : target, text, format) == 0 ? 1 : 0;
    }
    // The remaining bytes start as zero, so a line without a format goes out with colour 0.
    BYTE record[kChatRecordSize] = {LOBYTE(target), HIBYTE(target)};
    if (format != nullptr) {
        // Only the low three bytes of the colour are copied, which are its red, green and blue
        // parts; the fourth would run into the text.
        std::memcpy(record + 2, &format->crColor, 3);
    }
    std::memcpy(record + kChatRecordHead, text, length);
    // The length covers the head and the text without a closing zero, so "hi" is sent as 7 bytes.
    return m_Host.SendCmd(IPC_CMD_SEND_TABLE_CHAT, record, static_cast<int>(length) + kChatRecordHead) == 0
               ? 1
               : 0;
}

int CQuilletPanelSink::SetUserRelation(WORD userIndex, int relation) {
    CClientUserInfo* user = nullptr;
    // Setting the relation a user already has sends nothing and answers 0, the same as for an
    // unknown user.
    if (!m_Host.UserList().FindUser(userIndex, &user) || user->GetRelation() == relation) {
        return 0;
    }
    BYTE record[6] = {LOBYTE(userIndex), HIBYTE(userIndex)};
    // The relation takes four bytes after the index, which fills the record of six exactly.
    std::memcpy(record + 2, &relation, sizeof(relation));
    m_Host.SendCmd(IPC_CMD_SET_RELATION, record, sizeof(record));
    // The record changes at once, without waiting for an answer to the command.
    user->SetRelation(relation);
    CClientUserInfo* seat = nullptr;
    // The chair may hold a different record for the same seat than the one found by index; both
    // get the relation, so that lookups by chair and by index agree.
    if (user->IsPlayer() && m_Host.UserList().GetChairUser(user->GetChairID(), &seat) && seat != user) {
        seat->SetRelation(relation);
    }
    // The panel is told last, when the records it may read already have the new relation.
    if (IRightView* panel = m_Host.RightView(); panel != nullptr) {
        panel->vtbl->UpdateUser(panel, userIndex);
    }
    return 1;
}

void CQuilletPanelSink::DoUserCommand(int code, INT_PTR a, INT_PTR b) {
    const frame::FrameStartValues& start = frame::StartValues();
    // Meaningful only for the codes where a is a user index. Elsewhere a is a switch, a number or
    // a pointer, and those cases read a itself, since this copy keeps just its low 16 bits.
    const WORD userIndex = static_cast<WORD>(a);
    switch (code) {
    case kUserShowInOut:
        m_Host.ShowUserInOut(a != 0);
        return;
    case kUserSound:
        m_Host.EnableSound(a != 0);
        return;
    case kUserFlash:
        m_Host.EnableFlashWindow(a != 0);
        return;
    case kUserOpenPage:
        if (a != 0) {
            // The address travels as a pointer inside a, so the text must stay valid until the
            // call returns.
            m_Host.OpenUrlWithShow(reinterpret_cast<const char*>(a), SW_SHOWMAXIMIZED);
        }
        return;
    case kUserOpenForum:
        m_Host.SendCmd(IPC_CMD_OPEN_FORUM, nullptr, 0);
        return;
    case kUserLookonFlag:
        m_Host.SetLookonFlag(static_cast<int>(a));
        return;
    case kUserGoldPage:
        m_Host.OpenWebPage(start.goldPage.c_str());
        return;
    case kUserVoiceCall:
        // A missing room control and an invitation that failed end in the same failure box.
        if (IRoomGameControl* control = m_Host.RoomControl();
            control != nullptr && control->InviteToCall(userIndex)) {
            frame::ShowMessageBox(m_Host.FrameWindow(), "发送Tellisk邀请成功,请耐心等待对方回应!", "提示",
                                  frame::BoxKind::Information);
        } else {
            frame::ShowMessageBox(m_Host.FrameWindow(), "发送Tellisk邀请失败!", frame::kErrorCaption,
                                  frame::BoxKind::Error);
        }
        return;
    case kUserShowProps:
        m_Host.Props().OpenForUser(userIndex);
        return;
    case kUserRepaintGame:
        m_Host.RepaintGameWindow();
        return;
    case kUserShowPropsByName:
        // Works only with a client that already exists; unlike the shop commands it does not
        // create one.
        if (m_Host.Props().Client() != nullptr && a != 0) {
            m_Host.Props().Client()->SetTarget(reinterpret_cast<const char*>(a), 0);
        }
        return;
    case kUserLoudspeaker:
        // The notice answers the client's refusal only: without a local user or a client (its
        // upgrade question already asked) there is nothing to announce.
        if (m_Host.LocalUser() != nullptr && m_Host.Props().EnsureClient(TRUE) &&
            !m_Host.Props().Client()->Loudspeaker(&m_Host.Props(), m_Host.LocalUserName())) {
            frame::ShowMessageBox(m_Host.FrameWindow(), "该道具马上推出！敬请期待", "提示",
                                  frame::BoxKind::Information);
        }
        return;
    case kUserSpecialProp:
        // EnsureClient has to succeed before Client() is used. The prop is selected before the
        // shop opens, so the selection is in place by then.
        if (m_Host.Props().EnsureClient(TRUE)) {
            m_Host.Props().Client()->SelectSpecialProp(static_cast<int>(a));
            m_Host.Props().Client()->OpenShop(&m_Host.Props());
        }
        return;
    case kUserGameShowsProps:
        m_Host.Props().SetGameShowsProps(TRUE);
        return;
    case kUserKick: {
        const BYTE record[2] = {LOBYTE(userIndex), HIBYTE(userIndex)};
        m_Host.SendCmd(IPC_CMD_KICK_USER, record, sizeof(record));
        return;
    }
    case kUserShowPropsPage:
        m_Host.OpenWebPage(start.showPropsPage.c_str());
        return;
    case kUserPaymentPage:
        m_Host.OpenWebPage(start.paymentPage.c_str());
        return;
    case kUserUseProp:
        // Here a is the prop and b the user index, the reverse of the codes that carry the user in
        // a.
        m_Host.Props().UseFromList(static_cast<int>(a), static_cast<WORD>(b));
        return;
    case kUserMyProps:
        if (m_Host.Props().Client() == nullptr) {
            return;
        }
        // Once the game has announced that it shows props itself, the client's own list is called
        // up; otherwise the shop opens.
        if (m_Host.Props().GameShowsProps()) {
            m_Host.Props().Client()->ShowMyProps(0);
        } else {
            m_Host.Props().Client()->OpenShop(&m_Host.Props());
        }
        return;
    default:
        return;
    }
}

// Answers one option by its code. The result is an INT_PTR because the chat manager's interface is
// returned as a pointer in the same place where other codes give a number or a switch. An unknown
// code gives 0, which cannot be told from a switch that is off.
INT_PTR CQuilletPanelSink::GetOption(int code, void* out) {
    const frame::FrameStartValues& start = frame::StartValues();
    switch (code) {
    case kOptionShowUserInOut:
        return start.showUserInOut ? 1 : 0;
    case kOptionSound:
        return start.soundOn ? 1 : 0;
    case kOptionFlash:
        return m_Host.IsFlashEnabled() ? 1 : 0;
    case kOptionLookonFlag:
        return m_Host.LookonFlag();
    case kOptionLookonAllowed:
        return m_Host.LookonAllowed();
    case kOptionLevelTable:
        return m_Host.IsLevelTablePresent();
    case kOptionChatManager:
        return reinterpret_cast<INT_PTR>(m_Host.Chat().Manager().GetInterface());
    case kOptionAutoSeat:
        return m_Host.IsAutoSeatMode();
    case kOptionPropList:
        // The caller's buffer must hold one count byte plus kMaxProps items, because the whole
        // array is copied whatever the count is. The list comes back through out alone, and the
        // result is 0 either way.
        if (out != nullptr) {
            BYTE* bytes = static_cast<BYTE*>(out);
            bytes[0] = static_cast<BYTE>(m_Host.Props().PropCount());
            std::memcpy(bytes + 1, m_Host.Props().PropList(),
                        sizeof(tagPropertyItem) * CQuilletProps::kMaxProps);
        }
        return 0;
    default:
        return 0;
    }
}

WORD CQuilletPanelSink::MasterChairUserIndex() {
    CClientUserInfo* user = nullptr;
    // When no user is found at the master chair the answer is 0xFFFF, so callers must not take the
    // result for a real user without testing it.
    return m_Host.UserList().GetChairUser(m_Host.MasterChair(), &user) ? user->GetUserIndex() : kEverybody;
}
