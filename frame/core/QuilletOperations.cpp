// The frame's plug-in interface: the table of operations the game module calls, and the core's
// operations behind them.

#include "frame/core/QuilletOperations.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"

#include "frame/base/ComponentContextHolder.h"
#include "frame/base/FrameStart.h"
#include "frame/base/RightViewInterface.h"
#include "frame/core/FrameSubCommands.h"
#include "frame/core/Quillet.h"
#include "frame/core/QuilletDlg.h"
#include "frame/core/SkinBitmap.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Profile.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Calls from the game module arrive through a table of plain functions, each of which casts the
// interface pointer back to the core and hands the work to the core or one of its parts. The
// second half holds core operations that the table and the frame use: sending game messages,
// look-on permissions, sound and display switches, and chair status. Look-on changes run from the
// flag through the default to one permission message per looker-on. Switches are stored first and
// announced to the game view, dialog or panel afterwards, because the listeners are told to
// refresh and must find the new state.
constexpr WORD kEverybody = 0xFFFF;
constexpr DWORD kLookonAllowEverybody = 0x80;
constexpr DWORD kLookonDenyEverybody = 0x8000;
constexpr int kGameKindLookonList = 5;
// The most lookers-on that one change of the flag goes through; the array for them lies on the
// stack.
constexpr int kMaxLookers = 512;
using frame::kStatusLookingOn;

using frame::ForwardedMessages;

// The game's timers are the ids the frame hands back to it: an id it would never deliver is
// refused when it is set, and the frame's own (keep-alive, seat effects, ready countdowns) are not
// the game's to set or kill.
bool IsGamesTimer(UINT id) {
    return id <= CQuillet::kLastGameTimer;
}

// The cast is unchecked: the table may only be attached to an IQuillet that is the base of a
// CQuillet.
CQuillet* Core(IQuillet* self) {
    return static_cast<CQuillet*>(self);
}

// A failed lookup sets the caller's pointer to null, so a pointer from an earlier call does not
// survive in it. The table uses this function twice, for any user and for the local one.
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

// The initializers name their members, and C++ requires them in the order in which IQuilletVtbl
// declares them. The lambdas capture nothing, which is what lets them convert to plain function
// pointers; whatever they need has to come through self or from the frame's start values.
const IQuilletVtbl kQuilletTable = {
    .SendGameMessage = [](IQuillet* self, BYTE sub, const void* data,
                          int length) { return Core(self)->SendGameMessage(sub, data, length); },
    .SendReady = [](IQuillet* self) { return Core(self)->Play().SendReady(); },
    .RequestAttention = [](IQuillet* self) { Core(self)->RequestAttention(Core(self)->IsFlashEnabled()); },
    .SetGameTimer = [](IQuillet* self, UINT id, UINT ms) -> BOOL {
        // The id is tested first, so a refused id never reaches the core's timers and the game
        // gets FALSE.
        return IsGamesTimer(id) && Core(self)->SetGameTimer(id, ms);
    },
    .KillGameTimer = [](IQuillet* self, UINT id) -> BOOL {
        return IsGamesTimer(id) && Core(self)->KillGameTimer(id);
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
            // The local user goes through the same lookup as anyone else, so before the local
            // record is in the list the game gets FALSE and a null pointer.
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
            return Core(self)->Play().SendHostProposal(data, length, pendingReady);
        },
    .CancelHostProposal = [](IQuillet* self) { return Core(self)->Play().CancelHostProposal(); },
    .DownloadFile = [](IQuillet* self, const char* url, const char* name, int mode,
                       BOOL run) { return Core(self)->Downloads().DownloadFile(url, name, mode, run); },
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
        // The ids form a set: adding one twice still answers TRUE but keeps one entry, so a single
        // removal ends the forwarding.
        ForwardedMessages().insert(message);
        return TRUE;
    },
    .RemoveForwardedMessage = [](IQuillet*, UINT message) -> BOOL {
        // Erase gives the number of entries removed, so FALSE means the id was not being
        // forwarded.
        return ForwardedMessages().erase(message) > 0;
    },
    .WriteConfigString = [](IQuillet* self, const char* key,
                            const char* value) { return Core(self)->Settings().Write(key, value); },
    .ReadConfigInt = [](IQuillet* self, const char* key) { return Core(self)->Settings().ReadInt(key); },
    .ReadConfigString = [](IQuillet* self, const char* key, char* buffer,
                           int length) { return Core(self)->Settings().ReadString(key, buffer, length); },
    .GetLevelName = [](IQuillet* self, UINT index) { return Core(self)->GetLevelName(index); },
    .SetReadyCountdown = [](IQuillet* self, int seconds) { Core(self)->SetReadyCountdownStart(seconds); },
    .PlayMusic = [](IQuillet* self, const char* file,
                    BOOL loop) { return Core(self)->Sound().PlayMusic(file, loop); },
    .GetUserLevelName = [](IQuillet* self, WORD userIndex, char* buffer, int length) -> BOOL {
        CClientUserInfo* user = nullptr;
        // The buffer is checked before the lookup, and length must be positive because it is
        // turned into an unsigned size below.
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
        // The first two ints of the block are overwritten with score fields 0 and 5, and only
        // these two go into the query together with the user's index.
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
            // The client is used only after EnsureClient has succeeded; without one the answer is
            // 0, the same as for a count of nothing.
            return Core(self)->Props().EnsureClient() ? Core(self)->Props().Client()->Query(code) : 0;
        },
    .UseProperty = [](IQuillet* self, int propId, WORD userIndex) -> int {
        CClientUserInfo* user = nullptr;
        if (!Core(self)->UserList().FindUser(userIndex, &user)) {
            return 0;
        }
        // The props part takes the target by name, so the index has to be resolved to a user
        // first; an unknown index uses no prop and gives 0.
        return Core(self)->Props().UseProperty(propId, user->GetUserName(nullptr, 0), 0, 0, nullptr);
    },
    .PlaySoundEx = [](IQuillet* self, const char* file, int volume,
                      int pan) { return Core(self)->Sound().PlaySoundEx(file, volume, pan); },
    .RequestNewSeat = [](IQuillet* self) { return Core(self)->Play().RequestNewSeat(); },
};

} // namespace

namespace frame {

// The table has static storage, so the reference stays good for the life of the program.
const IQuilletVtbl& QuilletOperations() {
    return kQuilletTable;
}

} // namespace frame

CClientUserInfo* CQuillet::LocalUser() {
    CClientUserInfo* user = nullptr;
    // Looked up at each call rather than kept, so the result is null whenever the local index is
    // not in the user list, and callers have to test it.
    return m_UserList.FindUser(m_wLocalUserIndex, &user) ? user : nullptr;
}

void CQuillet::OnLocalUserSeated() {
    m_Play.OnSeated();
    // A new seat: whom the player let watch at the old one is asked again.
    m_Lookon.ClearExceptions();
}

void CQuillet::OnLocalUserLeaving() {
    // Every timer the game set ends with the table; the keep-alive goes on for the frame's life.
    KillGameTimersUpTo(kLastGameTimer);
    // The board is shown again, empty: the table the player left no longer stands for it.
    m_cbMessageBoard[frame_msg_board::kPhraseAt] = 0;
    // SendMessage returns only after the dialog has handled the message, so the phrase byte must
    // be cleared before this call for the emptied board to be shown.
    if (m_DialogWindow != nullptr) {
        SendMessage(m_DialogWindow, CQuilletDlg::WM_SHOW_NOTICE, 0, 0);
    }
}

void CQuillet::OnLocalUserLeft() {
    m_UserList.Clear();
    m_Play.OnLeft();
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
    // The sub byte is counted in the length: a message without data goes out as 1 byte, one with
    // 10 bytes of data as 11. Send answers 0 for success, which is turned into TRUE here.
    return m_Link.Send(IPC_CMD_SEND_GAME_DATA, packet, length + 1) == 0;
}

void CQuillet::SetLookonFlag(int value) {
    // An unchanged value is normally dropped, but in a room with the score flag it goes through
    // again, so the lookers-on are sent their permissions once more.
    if (value == LookonFlag() && !frame::StartValues().roomScoreFlag) {
        return;
    }
    // The exclusive or leaves the bits that differ. Going from 0x80 to 0x8000 gives 0x8080, which
    // contains 0x80, so the default changed; going from 0x81 to 0x82 gives 0x03, so it did not.
    // The comparison has to come before the new value is kept, while LookonFlag() still gives the
    // old one.
    const bool defaultChanged =
        ((static_cast<DWORD>(value) ^ static_cast<DWORD>(LookonFlag())) & kLookonAllowEverybody) != 0;
    m_Settings.KeepLookonFlag(value);
    if (defaultChanged) {
        // Stored here as well, because SetUserLookon returns before storing it when the local user
        // is not a player.
        m_LookonAllowed = (static_cast<DWORD>(value) & kLookonAllowEverybody) != 0;
        SetUserLookon(kEverybody, m_LookonAllowed);
    }
    CClientUserInfo* local = LocalUser();
    if (local == nullptr || !local->IsPlayer()) {
        return;
    }
    WORD lookers[kMaxLookers];
    // The message to everybody does not settle the single kinds, so each looker-on at the local
    // chair is judged again under the new flag and told the result. This runs even when the
    // default stayed the same.
    const int count = m_UserList.ListLookers(local->GetChairID(), lookers, kMaxLookers);
    for (int i = 0; i < count; ++i) {
        SetUserLookon(lookers[i], IsLookonAllowed(lookers[i]));
    }
}

void CQuillet::SetLookonPermission(BOOL allow, WORD userIndex) {
    if (userIndex == kEverybody) {
        // Both everybody bits are cleared before one is set, so they never stand together, and the
        // bits of the other kinds stay. With flag 0x8001 and allow TRUE, 0x8001 becomes 0x0001 and
        // then 0x0081.
        const DWORD flag =
            (static_cast<DWORD>(LookonFlag()) & ~(kLookonAllowEverybody | kLookonDenyEverybody)) |
            (allow ? kLookonAllowEverybody : kLookonDenyEverybody);
        m_Settings.KeepLookonFlag(static_cast<int>(flag));
        m_LookonAllowed = allow;
    }
    // For a single user only the permission is sent; the kept flag and the default stay as they
    // were.
    SetUserLookon(userIndex, allow);
}

// Sends a permission either to the whole table or to one looker-on. Nothing is sent unless the
// local user is a player, since only a player has a hand of permissions to give.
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
    // The looker's target is kept as a name, so it is compared with the local user's name and not
    // with an index or a chair.
    if (!m_UserList.FindUser(userIndex, &looker) || looker->GetUserStatus() != kStatusLookingOn ||
        std::strcmp(looker->GetLookonTarget(nullptr, 0), local->GetUserName(nullptr, 0)) != 0) {
        return;
    }
    // Games of kind 5 keep who was allowed, to grant it again at each game's start.
    if (m_GameInfo.gameKind == kGameKindLookonList) {
        // The list changes only after the checks above, so it takes in only users who were
        // watching the local player at that moment.
        allow ? m_Lookon.AddException(userIndex) : m_Lookon.RemoveException(userIndex);
    }
    // The index goes low byte first: user 0x0123 is written as 0x23, 0x01. After it come the
    // sub-command and a five-byte body that starts with the allow byte, as in the record for
    // everybody, but has 1 in its second byte.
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
    // The value takes bytes 0 to 3, the name field bytes 4 to 35, and the text starts at 36 with
    // its closing zero; the text "Hi" makes 39 bytes. The vector starts zeroed, so a null name
    // leaves an empty field.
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

BOOL CQuillet::AttachRightView(IRightView* view) {
    // Only panel mode 2 takes a panel from the game; in other modes the view is refused and
    // nothing is changed.
    if (m_GameInfo.panelMode != 2 || view == nullptr) {
        return FALSE;
    }
    // Set before Initialize, so that a call the panel makes back into the core during its start
    // already finds it here.
    m_pPanel = view;
    // The game view's own chair count comes first; the core's count stands in while there is no
    // view.
    view->vtbl->Initialize(view, this, PanelSink(), 0,
                           m_View != nullptr ? m_View->vtbl->GetChairCount(m_View) : m_ChairCount);
    void* context = nullptr;
    // A panel need not offer a component context; the holder is touched only when the call
    // succeeds and the pointer is not null.
    if (view->vtbl->GetComponentContext(view, &context) && context != nullptr) {
        g_ComponentContext.Attach(static_cast<IComponentContext*>(context));
    }
    SetRightView(view);
    return TRUE;
}

void CQuillet::EnableSound(BOOL on) {
    // The null files are handed to the sound part while the switch still has its earlier value;
    // soundOn changes only afterwards.
    if (!on) {
        m_Sound.PlaySound(nullptr, FALSE, FALSE);
        m_Sound.PlayMusic(nullptr, FALSE);
    }
    frame::StartValues().soundOn = on != FALSE;
    m_Settings.Write("EnableSound", on ? "1" : "0");
    if (m_View != nullptr) {
        m_View->vtbl->OnFrameEvent(m_View, kFrameEventSoundSwitched, on, 0);
    }
    // Comes last, so that the buttons are redrawn from the value stored above.
    RefreshDialogButtons();
}

void CQuillet::EnableFlashWindow(BOOL on) {
    m_Settings.KeepFlash(on);
}

void CQuillet::ShowUserInOut(BOOL on) {
    // A game of kind 41 sets it only once the local user's record is in.
    if (m_GameInfo.gameKind == 41 && LocalUser() == nullptr) {
        return;
    }
    frame::StartValues().showUserInOut = on != FALSE;
    m_Settings.Write("ShowUserIO", on ? "1" : "0");
    RefreshDialogButtons();
}

void CQuillet::RefreshDialogButtons() {
    if (m_DialogWindow != nullptr) {
        SendMessage(m_DialogWindow, CQuilletDlg::WM_REFRESH_BUTTONS, 0, 0);
    }
    // The panel's own pair of each switch shows the same state as the title bar's.
    if (m_pPanel != nullptr && m_pPanel->vtbl->Command != nullptr) {
        // The Command entry may be missing from a panel's table, so it is tested as well as the
        // panel itself.
        m_pPanel->vtbl->Command(m_pPanel, kRightViewShowSwitches, 0, nullptr);
    }
}

// Chair -1 stands for the whole table: with 4 chairs the loop runs from 0 to 3. Any other value
// runs the loop once, and a chair that is invalid or empty is passed over without a word to the
// view.
void CQuillet::SetChairStatus(int chair, int status) {
    const int first = chair == -1 ? 0 : chair;
    const int last = chair == -1 ? m_UserList.GetChairCount() - 1 : chair;
    for (int each = first; each <= last; ++each) {
        CClientUserInfo* user = nullptr;
        if (!m_UserList.IsValidChair(each) || !m_UserList.IsChairOccupied(each) ||
            !m_UserList.GetChairUser(each, &user)) {
            continue;
        }
        // Read before the list is changed, because the view is told both the old and the new
        // status and the record may hold only the new one afterwards.
        const int old = user->GetUserStatus();
        m_UserList.SetChairStatus(status, each);
        if (m_View != nullptr) {
            m_View->vtbl->OnUserStatusChange(m_View, each, old, status);
        }
        m_UserCommands.RefreshPanelUserIcon(each);
    }
}

std::set<UINT>& frame::ForwardedMessages() {
    // One set serves the whole program and is created at the first call. It belongs to no core
    // object, so ids stay in it until they are removed.
    static std::set<UINT> messages;
    return messages;
}
