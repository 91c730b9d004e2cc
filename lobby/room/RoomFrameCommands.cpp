// The commands from the room's frame: game traffic and table requests go to the server, with the
// frame's 16-bit user indexes rewritten into the server's 32-bit user keys; the rest, the lobby's
// own actions, go to the room. The channel, its peer check and its end, and the keep-alive echo
// are here too.

#include "lobby/room/RoomFrameLink.h"

#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/link/SocketLine.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/FrameBytes.h"
#include "lobby/room/FrameCommands.h"
#include "lobby/room/FrameUserIndex.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomPlugIns.h"
#include "lobby/room/RoomProps.h"
#include "lobby/services/ConnectionManage.h"
#include "platform/base/Gbk.h"
#include "platform/ipc/IpcProtocol.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/Wnd.h"

#include <cstring>
#include <string>

namespace {

// The bound is inclusive: a message of 256 bytes still goes to the server, one of 257 is dropped.
constexpr int kMsg8Most = 256;
// The first byte that makes a block of game data count as a ready as well, while
// m_bReadyByGameData is set.
constexpr BYTE kReadyGameData = 0xC4;
constexpr LPCSTR kPropCaption = "Vanto道具";
// A prop used in the game: more than this many bytes (target index at 2, prop at 4, 50 bytes at 8).
constexpr int kPropUseLeast = 71;
constexpr char kLookOnPropNotice[] = "【系统消息】旁观者不能使用传情类道具，也不能对旁观者使用。";

} // namespace

using frame_bytes::ReadDword;
using frame_bytes::ReadWord;
using frame_bytes::TextAt;

// Needs the room's window, since its handle is given to the channel, which posts its notifications
// there. The name is made first; if that fails, Create is not tried and the result is false.
bool CRoomFrameLink::CreateChannel() {
    return CServerSafeIPC::MakeChannelName(m_szChannelName, sizeof(m_szChannelName)) &&
           m_Channel.Create(m_szChannelName, m_Room.m_hWnd);
}

// Only the local side ends here: unlike OnFrameClosed, no stand-up goes to the server.
void CRoomFrameLink::End() {
    m_Channel.Close();
    m_FrameProcess.Release();
}

// The peer is checked on connecting and again before each read, so nothing a foreign process
// queued gets as far as the command handlers. A close is not checked here, because OnFrameClosed
// sorts out whose end it was. Other notifications are ignored.
void CRoomFrameLink::OnChannelNotify(LPARAM notification) {
    if (notification == IPC_NOTIFY_CONNECTED) {
        RefuseForeignPeer();
    } else if (notification == IPC_NOTIFY_CLOSED) {
        OnFrameClosed();
    } else if (notification == IPC_NOTIFY_DATA && !RefuseForeignPeer()) {
        ReadFrameCommands();
    }
}

// The test for 0 matters: with no frame started, a client process reported as 0 would otherwise
// compare equal and pass as the room's own.
bool CRoomFrameLink::IsOwnFrameConnected() const {
    const DWORD frame = m_FrameProcess.GetProcessId();
    return frame != 0 && m_Channel.GetClientProcess() == frame;
}

// True means a peer was just turned away and the caller must not read. False does not prove that
// the own frame is there: a channel with no peer at all gives false too.
bool CRoomFrameLink::RefuseForeignPeer() {
    if (!m_Channel.IsConnected() || IsOwnFrameConnected()) {
        return false;
    }
    // Only the frame this room started may speak on its channel: another process that opened it is
    // told to close, and the channel waits for the room's own frame again.
    m_Channel.Disconnect();
    m_Channel.Reset();
    return true;
}

void CRoomFrameLink::OnFrameClosed() {
    // The room's frame went away: the player stands up, and the channel waits for the next frame.
    // The end of a refused peer's conversation stands nobody up.
    const bool ownFrame = m_FrameProcess.GetProcessId() != 0;
    // Standing up applies to a status of US_SIT or above; below that there is no seat to give
    // back, and the server is told nothing.
    if (const CUserItem* own = m_Context.pOwnUser; ownFrame && own != nullptr && own->m_cbStatus >= US_SIT) {
        SendOld(CRoomCodec::EncodeOldUser(GR_OLD_USER_STAND_UP));
        LeaveFramelessSeat(own->m_wTableID);
    }
    // A frame that closed the channel but still runs keeps its process entry. It can then connect
    // again and pass the check in IsOwnFrameConnected, which compares against that entry.
    if (ownFrame && !m_FrameProcess.IsRunning()) {
        m_FrameProcess.Release();
    }
    m_Channel.Reset();
}

// One notification can stand for several waiting commands, so the queue is read until Receive
// returns something other than 0.
void CRoomFrameLink::ReadFrameCommands() {
    BYTE command = 0;
    // One buffer serves the whole loop, so a handler has to use or copy its data before it
    // returns; the next Receive writes over it.
    BYTE data[IPC_RECEIVE_BUFFER];
    int size = 0;
    while (m_Channel.Receive(&command, data, &size) == 0) {
        if (!OnFrameCommand(command, data, size)) {
            return;
        }
    }
}

// An index without a user gives no value instead of a zero key, so callers can drop the command
// rather than address the server with a key that names nobody.
std::optional<DWORD> CRoomFrameLink::UserKeyOf(WORD userIndex) {
    if (const CUserItem* user = m_Index.UserOf(userIndex)) {
        return user->GetUserKey();
    }
    return std::nullopt;
}

void CRoomFrameLink::SendOld(const tagOldPacket& packet) {
    SendOld(packet.cbCommand, packet.Payload.data(), static_cast<int>(packet.Payload.size()));
}

// The link takes a 16-bit size. Without the check 0x10000 bytes would be cut to 0 and go out as an
// empty command; such a block is dropped silently. Size 0 is valid and sends the command alone.
void CRoomFrameLink::SendOld(BYTE command, const void* data, int size) {
    if (size >= 0 && size <= 0xFFFF) {
        m_Link.SendShort(command, data, static_cast<WORD>(size));
    }
}

// Exactly US_SIT is required, so a player who is already playing or only looking on sends no
// ready. Both callers in OnFrameCommand ignore the result.
bool CRoomFrameLink::SendReady() {
    const CUserItem* own = m_Context.pOwnUser;
    if (own == nullptr || own->m_cbStatus != US_SIT) {
        return false;
    }
    SendOld(CRoomCodec::EncodeOldUser(GR_OLD_USER_READY));
    return true;
}

// First of three chained switches: what is not handled here goes to OnFrameUserCommand, then
// OnFramePropCommand, and at last to the host. A refused command still returns true, as false
// would end the loop in ReadFrameCommands.
bool CRoomFrameLink::OnFrameCommand(BYTE command, const BYTE* data, int size) {
    const auto key = [this](WORD index) { return UserKeyOf(index); };
    switch (command) {
    case IPC_CMD_KEEP_ALIVE:
        SendFrameCommand(IPC_CMD_KEEP_ALIVE, data, size);
        return true;
    // A command the room refuses (a ready while not seated, a message 8 too long) is dropped: the
    // commands behind it, keep-alives among them, are read all the same.
    case IPC_CMD_READY:
        SendReady();
        return true;
    case IPC_CMD_SEND_GAME_DATA:
        SendOld(GR_OLD_GAME_DATA, data, size);
        // The data was sent just before, so the server gets it ahead of the ready. The size is
        // tested first because an empty block has no data[0].
        if (m_bReadyByGameData && size > 0 && data[0] == kReadyGameData) {
            SendReady();
        }
        return true;
    case IPC_CMD_SEND_MSG8:
        if (size <= kMsg8Most) {
            SendOld(GR_OLD_MSG8, data, size);
        }
        return true;
    case IPC_CMD_SEND_TABLE_CHAT:
        SendOld(GR_OLD_TABLE_CHAT, data, size);
        return true;
    case IPC_CMD_SEND_MSG16:
        SendOld(GR_OLD_MSG16, data, size);
        return true;
    case IPC_CMD_SEND_MSG27:
        SendOld(GR_OLD_MSG27, data, size);
        return true;
    case IPC_CMD_SEND_CHANNEL_DATA:
        SendOld(GR_OLD_FRAME_CHANNEL, data, size);
        return true;
    case IPC_CMD_FRAME_VERSION: {
        const tagFrameVersionPacket packet = CRoomCodec::EncodeFrameVersion(data, static_cast<WORD>(size));
        m_Link.SendCommand(packet.Payload.data(), static_cast<WORD>(packet.Payload.size()), packet.cbMain,
                           packet.cbSub, packet.cbFlag);
        return true;
    }
    case IPC_CMD_GAME_DATA_TO_USERS:
        // The helper asks `key` for each user it has to translate; when it yields no list, nothing
        // is sent.
        if (const auto rewritten = CFrameCommands::RewriteUserList(data, size, key)) {
            SendOld(GR_OLD_GAME_DATA_TO_USERS, rewritten->data(), static_cast<int>(rewritten->size()));
        }
        return true;
    case IPC_CMD_SEND_MSG20:
        if (const auto packet = CRoomCodec::EncodeMsg20(data, static_cast<WORD>(size), key)) {
            SendOld(*packet);
        }
        return true;
    case IPC_CMD_FRAME_ENTER:
        m_Link.SendCommandOnly(GR_MAIN_FRAME, GR_SUB_FRAME_ENTER, 0);
        return true;
    case IPC_CMD_DIALOG_REPLY:
        // The host sees the reply first, then the same bytes go to the server unchanged.
        m_Host.OnFrameDialogReply(data, size);
        m_Link.SendCommand(data, static_cast<WORD>(size), GR_MAIN_FRAME, GR_SUB_FRAME_DIALOG_REPLY, 0);
        return true;
    default:
        return OnFrameUserCommand(command, data, size);
    }
}

bool CRoomFrameLink::OnFrameUserCommand(BYTE command, const BYTE* data, int size) {
    // Taken once for the commands below that count only during a game; outside one they are
    // dropped without an answer to the frame.
    const bool playing = m_Context.pOwnUser != nullptr && m_Context.pOwnUser->m_cbStatus == US_PLAYING;
    const auto key = [this](WORD index) { return UserKeyOf(index); };
    switch (command) {
    case IPC_CMD_SEND_USER6:
        SendOld(CRoomCodec::EncodeOldUser(GR_OLD_USER_TYPE6, data, static_cast<WORD>(size)));
        return true;
    case IPC_CMD_SEND_USER20:
        if (playing && size >= 1 && size <= 20) {
            SendOld(CRoomCodec::EncodeOldUser(GR_OLD_USER_TYPE20, data, static_cast<WORD>(size)));
        }
        return true;
    case IPC_CMD_SEND_USER21:
        if (playing && size >= 28) {
            SendOld(CRoomCodec::EncodeOldUser(GR_OLD_USER_TYPE21, data, static_cast<WORD>(size)));
        }
        return true;
    case IPC_CMD_SEND_MSG23:
        if (playing) {
            if (const auto rewritten = CFrameCommands::RewriteMsg23(data, size, key)) {
                SendOld(GR_OLD_MSG23, rewritten->data(), static_cast<int>(rewritten->size()));
            }
        }
        return true;
    case IPC_CMD_NET_CHECK:
        // The two bytes are the user index, checked before ReadWord touches them.
        if (size >= 2) {
            if (const auto userKey = UserKeyOf(ReadWord(data))) {
                SendOld(CRoomCodec::EncodeNetCheck(*userKey));
            }
        }
        return true;
    case IPC_CMD_KICK_USER:
        if (size >= 2) {
            if (const auto userKey = UserKeyOf(ReadWord(data))) {
                SendOld(CRoomCodec::EncodeKick(*userKey, 2));
            }
        }
        return true;
    case IPC_CMD_SET_RELATION:
        // Six bytes are the 16-bit user index at 0 and the 32-bit relation at 2.
        if (size >= 6 && m_Context.pConnectionManage != nullptr) {
            if (const CUserItem* user = m_Index.UserOf(ReadWord(data))) {
                const LONG relation = static_cast<LONG>(ReadDword(data + 2));
                // Only 1 and 2 pass, all other values become 0. The comparison is made on the full
                // 32 bits: 257 gives 0, while cutting it to a byte first would have given 1.
                m_Context.pConnectionManage->SetConnection(
                    user->m_dwUserID, user->m_szName,
                    relation == 1 || relation == 2 ? static_cast<BYTE>(relation) : 0, nullptr);
            }
        }
        return true;
    case IPC_CMD_FILE_TRANSFER:
        // Without the plug-in the data is dropped; the queue goes on.
        m_PlugIns.OnFrameFileTransfer(data, size);
        return true;
    default:
        return OnFramePropCommand(command, data, size);
    }
}

bool CRoomFrameLink::OnFramePropCommand(BYTE command, const BYTE* data, int size) {
    switch (command) {
    case IPC_CMD_ROOM_READY:
        if (const auto& list = m_Props.GetPropList()) {
            const std::vector<BYTE> entries = CFrameCommands::EncodePropList(*list);
            SendFrameCommand(IPC_CMD_PROP_LIST, entries.data(), static_cast<int>(entries.size()));
        } else {
            // Without a list the frame still gets its answer, an empty one.
            SendFrameCommand(IPC_CMD_PROP_LIST, nullptr, 0);
        }
        if (const CMD_GR_PropService& service = m_Props.GetPropService(); service.cbType >= 2) {
            SendFrameCommand(IPC_CMD_PROP_SERVICE, &service, sizeof(service));
        }
        return true;
    case IPC_CMD_PROP_BUY:
        // Just the first four bytes are passed on, whatever follows them.
        if (size >= 4) {
            m_Link.SendCommand(data, 4, GR_MAIN_PROP, GR_SUB_PROP_BUY, 0);
        }
        return true;
    case IPC_CMD_PROP_BUY_FOR:
        // The name starts at 7, behind a byte, a 32-bit and a 16-bit value. The shortest accepted
        // record, 39 bytes, leaves 32 for it.
        if (size > 38) {
            // The frame names the receiver by text while the server wants a user ID, so he must be
            // in the room now; otherwise a box tells the player and nothing is sent.
            CUserItem* target = m_Users.FindUserByName(TextAt(data, size, 7).c_str());
            if (target == nullptr) {
                g_GlobalSettings.ShowMessageBox(
                    m_Room.m_hWnd,
                    "您要购买给的用户不存在，或该玩家已退出房间！您可以在用户列表中选择目标玩家，"
                    "用鼠标单击选定。",
                    kPropCaption, MB_ICONINFORMATION);
            } else {
                const CMD_GR_PropBuyFor record = CRoomCodec::EncodePropBuyFor(
                    ReadDword(data + 1), ReadWord(data + 5), data[0], target->m_dwUserID, TRUE);
                m_Link.SendCommand(&record, sizeof(record), GR_MAIN_PROP, GR_SUB_PROP_BUY_FOR, 0);
            }
        }
        return true;
    case IPC_CMD_PROP_GIVE:
        // Here the name follows a single 32-bit value: 36 bytes at least, less 4, leave 32 for it.
        if (size > 35) {
            CUserItem* target = m_Users.FindUserByName(TextAt(data, size, 4).c_str());
            if (target == nullptr) {
                g_GlobalSettings.ShowMessageBox(
                    m_Room.m_hWnd,
                    "您要赠送的用户不存在，或该玩家已退出房间！您可以在房间用户列表中选择目标玩家，"
                    "用鼠标单击选定。",
                    kPropCaption, MB_ICONINFORMATION);
            } else {
                const CMD_GR_PropGive record =
                    CRoomCodec::EncodePropGive(ReadDword(data), target->m_dwUserID);
                m_Link.SendCommand(&record, sizeof(record), GR_MAIN_PROP, GR_SUB_PROP_GIVE, 0);
            }
        }
        return true;
    case IPC_CMD_PROP_SEND:
        if (size >= 37) {
            CMD_GR_PropBuyFor record;
            std::memcpy(&record, data, sizeof(record));
            // Set after the copy, so it overrides what the frame wrote there.
            record.cbFromFrame = 1;
            m_Link.SendCommand(&record, sizeof(record), GR_MAIN_PROP, GR_SUB_PROP_BUY_FOR, 0);
        }
        return true;
    case IPC_CMD_PROP_USE:
        OnFramePropUse(data, size);
        return true;
    case IPC_CMD_LEAVE_MESSAGE:
        // The size must match exactly, because the whole record is copied and sent on.
        if (size == FRAME_MSG_BOARD_SIZE && m_Context.pOwnUser != nullptr) {
            BYTE record[FRAME_MSG_BOARD_SIZE];
            std::memcpy(record, data, sizeof(record));
            record[0] = 1;
            // The sender's ID is always the own user's, whatever the frame put at offset 4.
            std::memcpy(record + 4, &m_Context.pOwnUser->m_dwUserID, sizeof(DWORD));
            m_Link.SendCommand(record, sizeof(record), GR_MAIN_USER, GR_SUB_MSG_BOARD_POST, 0);
        }
        return true;
    default:
        // End of the chain: a command none of the three switches knows is left to the room.
        m_Host.OnFrameLobbyCommand(command, data, size);
        return true;
    }
}

void CRoomFrameLink::OnFramePropUse(const BYTE* data, int size) {
    if (size <= kPropUseLeast) {
        return;
    }
    CUserItem* target = m_Index.UserOf(ReadWord(data + 2));
    const CUserItem* own = m_Context.pOwnUser;
    if (target == nullptr || own == nullptr) {
        return;
    }
    const DWORD propID = ReadDword(data + 4);
    IPropertyOperate* props = g_GlobalSettings.GetPropsClient();
    // One side looking on is enough, either the player or the target.
    const bool lookingOn = target->m_cbStatus == US_LOOKON || own->m_cbStatus == US_LOOKON;
    // The refusal needs the props client's word; without a client the use goes to the server. The
    // notice is sent to the frame, so that it appears in the game and not as a box of the room.
    if (lookingOn && props != nullptr && props->IsRefusedForLookon(static_cast<int>(propID))) {
        SendFrameCommand(IPC_CMD_ROOM_NOTICE, kLookOnPropNotice,
                         static_cast<int>(std::strlen(kLookOnPropNotice)));
        return;
    }
    const CMD_GR_PropUse use = CRoomCodec::EncodePropUse(propID, target->m_dwUserID, 0, 0, data + 8);
    m_Link.SendCommand(&use, sizeof(use), GR_MAIN_PROP, GR_SUB_PROP_USE_IN_GAME, 0);
}
