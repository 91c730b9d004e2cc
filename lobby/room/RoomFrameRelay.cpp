// The room's side of its frame: starting it when the own user takes a seat, the start-up records and
// the users of the own table, the status changes at that table, and the server's table messages
// relayed to it.

#include "lobby/room/RoomFrameLink.h"

#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/link/SocketLine.h"
#include "lobby/core/options/GameRuleOption.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/LobbyStrings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/DlgUserList.h"
#include "lobby/room/FrameUserIndex.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomChatLines.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/TableFrameView.h"
#include "platform/base/Format.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/Wnd.h"
#include "platform/sys/Time.h"
#include "platform/user/StringTable.h"

#include <cstring>

namespace {

// Sleep between two looks at the channel while a frame starts: at most about 400 looks in the 20 s
// allowed.
constexpr int kWaitStepMs = 50;

} // namespace

// The callers in this part don't look at the result, so a status change or relayed message that
// arrives while no frame is connected is simply dropped.
int CRoomFrameLink::SendFrameCommand(BYTE command, const void* data, int length) {
    return m_Channel.Send(command, data, length);
}

// OnOwnStatus calls this on each status of the seated own user, so a connected channel must return
// 1 at once, without a second process or a second set of start-up records. The wait blocks the
// calling thread. On 0 the caller has to give up the seat.
int CRoomFrameLink::StartGameFrame() {
    if (m_Channel.IsConnected()) {
        return 1;
    }
    // A frame that cannot start is told once, and the player stands up at once.
    if (!m_FrameProcess.Start(g_GlobalSettings.m_szProgramFolder, m_Context.szModuleName, m_szChannelName,
                              m_Room.m_hWnd)) {
        m_Host.ShowRoomMessage("启动游戏客户端出错!", MB_ICONERROR);
        return 0;
    }
    // The frame has 20 s to open the channel and 4 s more for its key words; a frame that ended
    // meanwhile is not waited for.
    const DWORD start = GetTickCount();
    // The unsigned tick difference stays right when GetTickCount wraps past zero. The loop also
    // ends when the process does, so a frame that crashes at its start costs one step and not 20
    // s.
    while (!m_Channel.IsConnected() && m_FrameProcess.IsRunning() &&
           GetTickCount() - start < ROOM_FRAME_OPEN_MS) {
        Sleep(kWaitStepMs);
    }
    // The order matters: the peer must be the process started above before the wait for its key
    // words begins, and a channel that nobody opened skips that wait altogether.
    if (!m_Channel.IsConnected() || !IsOwnFrameConnected() ||
        !m_Channel.WaitKeyExchange(ROOM_FRAME_KEYS_MS)) {
        // A peer may still be connected here, either a foreign process or a frame that was late
        // with its keys, so it is cut off before the process is stopped and the channel reset.
        if (m_Channel.IsConnected()) {
            m_Channel.Disconnect();
        }
        m_FrameProcess.Stop();
        m_Channel.Reset();
        char text[1024]{};
        LoadString(nullptr, IDS_FRAME_NO_ANSWER, text, sizeof(text));
        m_Host.ShowRoomMessage(text, MB_ICONERROR);
        return 0;
    }
    // Reached only for a newly connected frame, and before the caller sends the table's users.
    SendStartUpRecords();
    return 1;
}

void CRoomFrameLink::SendStartUpRecords() {
    const auto version = CFrameCommands::EncodeLobbyVersion();
    SendFrameCommand(IPC_CMD_LOBBY_VERSION, version.data(), static_cast<int>(version.size()));
    const CMD_GR_ScoreColumn* columns = nullptr;
    int count = 0;
    if (m_Users.GetScoreColumns(&columns, &count) && count > 0) {
        SendFrameCommand(IPC_CMD_SCORE_COLUMNS, columns,
                         count * static_cast<int>(sizeof(CMD_GR_ScoreColumn)));
    }
    if (CUserItem* own = m_Context.pOwnUser) {
        // The frame is told its own number from the frame index, the same numbering the later user
        // records and status commands use.
        const auto self = CFrameCommands::EncodeSelfInfo(m_Index.IndexOf(*own), own->m_szName);
        SendFrameCommand(IPC_CMD_SELF_INFO, self.data(), static_cast<int>(self.size()));
    }
    if (const CMD_GR_RoomInfo& info = m_Host.GetRoomInfo(); info.cbRuleLength != 0) {
        SendFrameCommand(IPC_CMD_ROOM_RULE, info.cbRule, info.cbRuleLength);
    }
    const BYTE notices[2] = {IPC_CMD_ROOM_NOTICE, IPC_CMD_ROOM_NOTICE2};
    for (int i = 0; i < 2; ++i) {
        if (const std::string& notice = m_ChatLines.GetNotice(i); !notice.empty()) {
            // The text goes without a terminating zero; its length is the record's length.
            SendFrameCommand(notices[i], notice.data(), static_cast<int>(notice.size()));
        }
    }
    // The mode is told by the command's presence: a room without seat allocation sends nothing,
    // and the four bytes carry no value.
    if (m_bSeatAllocation) {
        const BYTE zeros[4] = {};
        SendFrameCommand(IPC_CMD_AUTO_SEAT_MODE, zeros, sizeof(zeros));
    }
}

// True for the own user himself while he has a table. The test against 0xFFFF keeps two users who
// both have no table from counting as table mates.
bool CRoomFrameLink::IsOwnTableUser(const CUserItem& user) const {
    const CUserItem* own = m_Context.pOwnUser;
    return own != nullptr && own->m_wTableID != 0xFFFF && user.m_wTableID == own->m_wTableID;
}

// Sends nothing and returns FALSE unless the own user is at this very table. The end command
// closes the list even when he is there alone.
BOOL CRoomFrameLink::SendTableUsers(WORD table) {
    CUserItem* own = m_Context.pOwnUser;
    if (table == 0xFFFF || own == nullptr || own->m_wTableID != table) {
        return FALSE;
    }
    std::vector<CUserItem*> users;
    m_Users.GetTableUsers(table, users);
    SendUserToFrame(*own);
    // Two passes over the same list, players first and lookers-on second. With the list looker L,
    // player B and own user A, the frame receives A, B, L and then the end command.
    for (const bool lookers : {false, true}) {
        for (CUserItem* user : users) {
            if (user != own && (user->m_cbStatus == US_LOOKON) == lookers) {
                SendUserToFrame(*user);
            }
        }
    }
    SendFrameCommand(IPC_CMD_USER_LIST_END, nullptr, 0);
    return TRUE;
}

// Sends all that the frame needs to know of one user: status, info and score data under one frame
// number, then the table's message board and a kept prop avatar if there are any.
BOOL CRoomFrameLink::SendUserToFrame(CUserItem& user) {
    // A looker-on's record names the player in the chair he watches.
    const char* watched = nullptr;
    if (user.m_cbStatus == US_LOOKON) {
        std::vector<CUserItem*> users;
        m_Users.GetTableUsers(user.m_wTableID, users);
        for (const CUserItem* player : users) {
            if (player->m_cbChairID == user.m_cbChairID && player->m_cbStatus != US_LOOKON) {
                // The pointer leads into the user item and not into the local list, so it is still
                // valid when the status is encoded below.
                watched = player->m_szName;
            }
        }
    }
    const WORD frameIndex = m_Index.IndexOf(user);
    tagFrameUserStatus status = CFrameCommands::EncodeUserStatus(user, watched);
    // The frame's number replaces whatever index the encoder wrote; the info and score records
    // below are patched in the same way, so that the three records agree.
    status.wUserIndex = frameIndex;
    SendFrameCommand(IPC_CMD_USER_STATE, &status, sizeof(status));

    char gloryName[32]{};
    const std::string section = platform::FormatString("Glory-%u", static_cast<unsigned>(user.m_dwGloryID));
    // The name is looked up by number: glory ID 7 reads the entry "Name" of section "Glory-7".
    g_GlobalSettings.ReadIniString(gloryName, sizeof(gloryName), 2, section.c_str(), "Name", "");
    tagFrameUserInfo info =
        CFrameCommands::EncodeUserInfo(user, m_Users.GetColumnCaption(user.m_cbMemberLevel), gloryName,
                                       static_cast<WORD>(m_Lists.OnlineList().GetFaceIcon(user, FALSE)));
    info.wUserIndex = frameIndex;
    SendFrameCommand(IPC_CMD_USER_INFO, &info, sizeof(info));

    const CMD_GR_ScoreColumn* columns = nullptr;
    int count = 0;
    m_Users.GetScoreColumns(&columns, &count);
    std::vector<BYTE> score = CFrameCommands::EncodeUserScoreData(user, count);
    // The number takes the first two bytes of the encoded record, which must therefore be at least
    // that long.
    std::memcpy(score.data(), &frameIndex, sizeof(frameIndex));
    SendFrameCommand(IPC_CMD_USER_SCORE_DATA, score.data(), static_cast<int>(score.size()));

    if (const auto board = m_MsgBoards.find(user.m_wTableID); board != m_MsgBoards.end()) {
        BYTE kept[FRAME_MSG_BOARD_SIZE];
        std::memcpy(kept, board->second.first.data(), sizeof(kept));
        // The board is sent with its age in whole seconds: received at tick 10000 and sent at
        // 75500, it is 65 s old. The kept copy stays unchanged, so each later sending counts from
        // the receipt again.
        const auto aged =
            CFrameCommands::EncodeMsgBoard(kept, (GetTickCount() - board->second.second) / 1000);
        SendFrameCommand(IPC_CMD_MSG_BOARD, aged.data(), static_cast<int>(aged.size()));
    }
    // Waits for a safe channel, as OnPropAvatar does. Clearing the record keeps it from being
    // repeated with the next user's records.
    if (m_PendingPropAvatar && m_Channel.IsSafe()) {
        SendFrameCommand(IPC_CMD_PROP_AVATAR, m_PendingPropAvatar->data(),
                         static_cast<int>(m_PendingPropAvatar->size()));
        m_PendingPropAvatar.reset();
    }
    return TRUE;
}

void CRoomFrameLink::SendIndexCommand(BYTE command, WORD userIndex) {
    const auto index = CFrameCommands::EncodeUserIndex(userIndex);
    SendFrameCommand(command, index.data(), static_cast<int>(index.size()));
}

// The own user is told apart by address, not by ID. Changes of other users matter only while he
// has a table, and OnTableUserStatus relies on that check.
void CRoomFrameLink::OnUserStatus(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus) {
    if (&user == m_Context.pOwnUser) {
        OnOwnStatus(user, oldTable, oldChair, oldStatus);
    } else if (m_Context.pOwnUser != nullptr && m_Context.pOwnUser->m_wTableID != 0xFFFF) {
        OnTableUserStatus(user, oldTable, oldChair, oldStatus);
    }
}

// The order is fixed: leaving is handled first, then a seat already being given up, then the
// frame's start, then the table's users, and last the command for the new status, which names a
// user the frame must already know.
void CRoomFrameLink::OnOwnStatus(CUserItem& own, WORD oldTable, BYTE oldChair, BYTE oldStatus) {
    const BYTE status = own.m_cbStatus;
    if (status < US_SIT) {
        // He is up, so the wait for the stand-up is over and the next seat may start a frame, even
        // at the same table.
        m_wLeavingTable = 0xFFFF;
        // The frame knew him by the seat he leaves.
        const WORD frameIndex = m_Index.IndexAt(own, oldChair, oldStatus);
        if (m_bSeatAllocation) {
            m_Host.OnAllocatedSeatLeft(own);
        }
        SendIndexCommand(IPC_CMD_USER_LEFT, frameIndex);
        return;
    }
    if (m_bSeatAllocation) {
        m_Host.OnAllocatedSeat();
    }
    if (IsLeavingSeat(own.m_wTableID)) {
        return;
    }
    if (StartGameFrame() == 0) {
        // Without a frame he cannot play, so the server is asked to stand him up. The table is
        // noted as well, or the next status for this seat would start the frame and show the error
        // again.
        m_Link.SendCommandOnly(GR_MAIN_USER, GR_SUB_STAND_UP, 0);
        LeaveFramelessSeat(own.m_wTableID);
        return;
    }
    // The full list goes out on a change of table or a return from offline. From ready to playing
    // at table 5, old and new table are both 5, and only the status command follows.
    if (own.m_wTableID != oldTable || oldStatus == US_OFFLINE) {
        SendTableUsers(own.m_wTableID);
    }
    switch (status) {
    case US_SIT:
        // From playing back to sitting, the game is over and the frame is told. For a seat just
        // taken, the user list above has already carried the status.
        if (oldStatus == US_PLAYING) {
            SendIndexCommand(IPC_CMD_USER_SIT, m_Index.IndexOf(own));
        }
        break;
    case US_READY:
        SendIndexCommand(IPC_CMD_USER_READY, m_Index.IndexOf(own));
        break;
    case US_PLAYING:
        SendIndexCommand(oldStatus == US_OFFLINE ? IPC_CMD_USER_BACK : IPC_CMD_GAME_START,
                         m_Index.IndexOf(own));
        // A return to a running game is not a new one, so the partners are recorded only at a real
        // start.
        if (oldStatus != US_OFFLINE) {
            m_Host.RecordGamePartners();
        }
        break;
    default:
        break;
    }
}

void CRoomFrameLink::LeaveFramelessSeat(WORD table) {
    m_wLeavingTable = table;
    m_dwLeavingTick = GetTickCount();
}

// The mark runs out after ROOM_FRAME_LEAVE_MS, so an unanswered stand-up cannot block the table
// for good. The unsigned difference survives the tick counter's wrap: from 0xFFFFFF00 to
// 0x00000100 is 512 ms.
bool CRoomFrameLink::IsLeavingSeat(WORD table) const {
    // A game that ended meanwhile still sets the seat's status before the stand-up is answered:
    // a frame started for it would stay open beside a room that stood up.
    return table != 0xFFFF && table == m_wLeavingTable &&
           GetTickCount() - m_dwLeavingTick < ROOM_FRAME_LEAVE_MS;
}

// Needs an own user who has a table. A user who is now elsewhere concerns the frame only if he
// came from the own table.
void CRoomFrameLink::OnTableUserStatus(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus) {
    const WORD ownTable = m_Context.pOwnUser->m_wTableID;
    if (user.m_wTableID != ownTable) {
        if (oldTable == ownTable) {
            // His present table and chair no longer lead to the number the frame knows, so it is
            // looked up by the old chair and status.
            SendIndexCommand(IPC_CMD_USER_LEFT, m_Index.IndexAt(user, oldChair, oldStatus));
        }
        return;
    }
    const WORD frameIndex = m_Index.IndexOf(user);
    // A newcomer's records go first, because the commands below name him by number only.
    if (oldTable != ownTable) {
        SendUserToFrame(user);
    }
    switch (user.m_cbStatus) {
    case US_SIT:
        if (oldTable == ownTable) {
            SendIndexCommand(IPC_CMD_USER_SIT, frameIndex);
        }
        // Someone who sits again after a game was already at the table and is not tested anew.
        if (oldStatus != US_PLAYING) {
            ApplyDislikeRule(user);
        }
        break;
    case US_READY:
        SendIndexCommand(IPC_CMD_USER_READY, frameIndex);
        break;
    case US_PLAYING:
        SendIndexCommand(oldStatus == US_OFFLINE ? IPC_CMD_USER_BACK : IPC_CMD_GAME_START, frameIndex);
        break;
    case US_OFFLINE:
        SendIndexCommand(IPC_CMD_USER_OFFLINE, frameIndex);
        break;
    case US_LOOKON:
        ApplyDislikeRule(user);
        break;
    default:
        break;
    }
}

// Asks the server to remove a disliked user from the own table. It takes all of these: the
// relation, the rule switched on, and a room without seat allocation. The request names him by the
// server's user key, not by the frame's number.
void CRoomFrameLink::ApplyDislikeRule(CUserItem& user) {
    if (user.m_cbRelation == USER_RELATION_DISLIKED && !m_bSeatAllocation &&
        m_Context.pRuleOptions != nullptr && m_Context.pRuleOptions->m_Rules.bLimitDetest) {
        SendOld(CRoomCodec::EncodeKick(user.GetUserKey(), 1));
    }
}

// ---- From the server to the frame ----

void CRoomFrameLink::SetRoomMode(bool seatAllocation, bool readyByGameData) {
    // The flag acts on the next start-up records, on later seat changes of the own user and on the
    // dislike rule; this call itself sends nothing to a connected frame.
    m_bSeatAllocation = seatAllocation;
    m_bReadyByGameData = readyByGameData;
}

// One score goes out twice, in the newer record and then in the older one, both under the same
// frame number.
void CRoomFrameLink::OnUserScore(CUserItem& user, const std::vector<BYTE>& score) {
    if (IsOwnTableUser(user)) {
        const WORD frameIndex = m_Index.IndexOf(user);
        std::vector<BYTE> record = CFrameCommands::EncodeUserScore(user, score);
        std::memcpy(record.data(), &frameIndex, sizeof(frameIndex));
        SendFrameCommand(IPC_CMD_USER_SCORE_DATA, record.data(), static_cast<int>(record.size()));
        const auto first =
            CFrameCommands::EncodeOldUserScore(frameIndex, score.data(), static_cast<int>(score.size()));
        SendFrameCommand(IPC_CMD_USER_SCORE, first.data(), static_cast<int>(first.size()));
    }
}

void CRoomFrameLink::OnUserFace(const CUserItem& user) {
    if (IsOwnTableUser(user)) {
        const WORD frameIndex = m_Index.IndexOf(user);
        // Both numbers are written low byte first: face 300, which is 0x012C, becomes 2C 01.
        const BYTE record[4] = {static_cast<BYTE>(frameIndex), static_cast<BYTE>(frameIndex >> 8),
                                static_cast<BYTE>(user.m_wFace), static_cast<BYTE>(user.m_wFace >> 8)};
        SendFrameCommand(IPC_CMD_USER_FACE, record, sizeof(record));
    }
}

void CRoomFrameLink::OnTableRecord(BYTE subCmdID, const void* data, WORD size) {
    // A shorter record is dropped before the copy below reads the full board size; bytes beyond
    // that size are ignored.
    if (subCmdID != GR_SUB_MSG_BOARD || size < FRAME_MSG_BOARD_SIZE) {
        return;
    }
    // The board names its table at 2.
    std::array<BYTE, FRAME_MSG_BOARD_SIZE> board{};
    std::memcpy(board.data(), data, board.size());
    // Low byte first: 05 at offset 2 and 01 at offset 3 give table 261.
    const WORD table = static_cast<WORD>(board[2] | board[3] << 8);
    // The room keeps a board only for a table it has, and as long as the table view keeps it (the
    // record's operation adds, replaces or takes it away); its copy holds the server's time at 109,
    // which the view's copy replaced by its receipt time.
    if (table >= m_Host.GetRoomInfo().wTableCount) {
        return;
    }
    // The view is asked for the outcome of this record, so it must have handled the record before
    // this call.
    if (m_Tables.FindMsgBoard(table) == nullptr) {
        m_MsgBoards.erase(table);
        return;
    }
    // A newer board replaces the table's older one. The tick is what SendUserToFrame later reckons
    // the age from.
    m_MsgBoards[table] = {board, GetTickCount()};
    if (m_Context.pOwnUser != nullptr && m_Context.pOwnUser->m_wTableID == table) {
        SendFrameCommand(IPC_CMD_MSG_BOARD, board.data(), static_cast<int>(board.size()));
    }
}

void CRoomFrameLink::OnPropList(const tagPropList& list) {
    if (m_Channel.IsSafe()) {
        const std::vector<BYTE> entries = CFrameCommands::EncodePropList(list);
        SendFrameCommand(IPC_CMD_PROP_LIST, entries.data(), static_cast<int>(entries.size()));
    }
}

void CRoomFrameLink::OnPropAvatar(BYTE subCmdID, const tagPropAvatarRecord& record, CUserItem& source,
                                  CUserItem& target) {
    // Works on a copy, as the caller's record keeps the server's indexes. A user outside the own
    // table has no number the frame would know, so his server index stays.
    tagPropAvatarRecord named = record;
    named.wSourceUserIndex = IsOwnTableUser(source) ? m_Index.IndexOf(source) : source.m_wUserIndex;
    named.wTargetUserIndex = IsOwnTableUser(target) ? m_Index.IndexOf(target) : target.m_wUserIndex;
    std::array<BYTE, 72> bytes{};
    std::memcpy(bytes.data(), &named, bytes.size());
    // An animation between two others plays only for a player who accepts every prop.
    const CUserItem* own = m_Context.pOwnUser;
    const bool ownIsOne = own != nullptr && (&source == own || &target == own);
    // An animation the own user sends or receives passes whatever the option says.
    if (subCmdID == GR_SUB_PROP_ANIMATION && !ownIsOne && !g_GlobalSettings.m_bAcceptAllProp) {
        return;
    }
    if (subCmdID == GR_SUB_PROP_AVATAR && !m_Channel.IsSafe()) {
        // Delivered with the next frame's first user records.
        m_PendingPropAvatar = bytes;
        return;
    }
    SendFrameCommand(subCmdID == GR_SUB_PROP_AVATAR ? IPC_CMD_PROP_AVATAR : IPC_CMD_PROP_ANIMATION,
                     bytes.data(), static_cast<int>(bytes.size()));
}

void CRoomFrameLink::OnFrameCloseText(const void* data, WORD size) {
    // The frame gets at most 256 bytes of the text: 300 become 256, while 40 stay 40.
    SendFrameCommand(IPC_CMD_CLOSE_WITH_TEXT, data, std::min<int>(size, 256));
}

// Only the command number is translated; the data passes through unchanged. A command without a
// counterpart on the channel is dropped.
void CRoomFrameLink::OnFrameRelay(BYTE command, const void* data, WORD size) {
    BYTE channelCommand = 0;
    switch (command) {
    case GR_OLD_GAME_DATA:
        channelCommand = IPC_CMD_GAME_DATA;
        break;
    case GR_OLD_TABLE_CHAT:
        channelCommand = IPC_CMD_TABLE_CHAT;
        break;
    case GR_OLD_MSG8:
        channelCommand = IPC_CMD_TABLE_MSG8;
        break;
    case GR_OLD_GAME_DATA_TO_USERS:
        channelCommand = IPC_CMD_USER_GAME_DATA;
        break;
    case GR_OLD_FRAME_CHANNEL:
        channelCommand = IPC_CMD_CHANNEL_DATA;
        break;
    default:
        return;
    }
    SendFrameCommand(channelCommand, data, size);
}

void CRoomFrameLink::OnOldUserRelay(BYTE type, CUserItem* user, const void* data, WORD size) {
    switch (type) {
    case GR_OLD_USER_TYPE12:
        SendFrameCommand(IPC_CMD_OLD_USER12, data, size);
        break;
    case GR_OLD_USER_SCORE:
        // Only a score of the own table reaches the frame.
        if (user != nullptr && IsOwnTableUser(*user)) {
            // The old score is encoded anew under the frame's number, while the two other types
            // pass on the server's bytes as they came.
            const auto score = CFrameCommands::EncodeOldUserScore(m_Index.IndexOf(*user), data, size);
            SendFrameCommand(IPC_CMD_USER_SCORE, score.data(), static_cast<int>(score.size()));
        }
        break;
    case GR_OLD_USER_KICKED:
        SendFrameCommand(IPC_CMD_SEAT_REFUSED, data, size);
        break;
    default:
        break;
    }
}

void CRoomFrameLink::OnNetCheckResult(WORD userIndex, DWORD delay) {
    // The server names the user by his index, the frame a player of the own table by its own number.
    if (const CUserItem* user = m_Users.FindUserByIndex(userIndex);
        user != nullptr && IsOwnTableUser(*user)) {
        // A user who is unknown or not at the own table keeps the server's index in the answer.
        userIndex = m_Index.IndexOf(*user);
    }
    // Six bytes without padding: the index low byte first, then the delay from offset 2. Index 3
    // with a delay of 45 gives 03 00 2D 00 00 00.
    BYTE record[6] = {static_cast<BYTE>(userIndex), static_cast<BYTE>(userIndex >> 8)};
    std::memcpy(record + 2, &delay, sizeof(delay));
    SendFrameCommand(IPC_CMD_NET_CHECK_RESULT, record, sizeof(record));
}
