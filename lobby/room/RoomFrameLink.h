#pragma once
// The room's link to the frame of its table: the channel and the frame process it starts when the
// own user takes a seat, the start-up records and the users of the own table, the status changes
// at that table and the server's table messages relayed to it; the other way, the frame's commands
// go to the server with the frame's user numbers rewritten into the server's user keys. Only the
// frame the room started may speak on the channel.

#include "lobby/core/channel/ServerSafeIPC.h"
#include "lobby/room/FrameCommands.h"
#include "lobby/room/FrameProcess.h"
#include "lobby/room/RoomCodec.h"
#include "lobby/room/RoomRecords.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CDlgUserList;
class CFrameUserIndex;
class CGameUserManage;
class CRoomChatLines;
class CRoomPlugIns;
class CRoomProps;
class CSocketLine;
class CTableFrameView;
class CUserItem;
class CWnd;
struct tagRoomContext;

// How long the room waits for a frame it started: to open the channel, then for its key words.
constexpr DWORD ROOM_FRAME_OPEN_MS = 20000;
constexpr DWORD ROOM_FRAME_KEYS_MS = 4000;
// A stand-up the server never answers keeps the seat it leaves without a frame no longer than this.
constexpr DWORD ROOM_FRAME_LEAVE_MS = 15000;

// What the frame link asks of its room beyond the parts it is handed.
class IRoomFrameHost {
public:
    // The room's message box (caption "<room name>："): the pressed button, 0 without a window.
    virtual int ShowRoomMessage(LPCSTR text, UINT flags) = 0;
    // The kept room information: its table count and the rule the frame is given.
    virtual const CMD_GR_RoomInfo& GetRoomInfo() = 0;
    // The own user took a seat in a seat-allocation room: the seat-wait box goes.
    virtual void OnAllocatedSeat() = 0;
    // He left it: he holds no seat any more, and the server's placeholder players leave.
    virtual void OnAllocatedSeatLeft(CUserItem& own) = 0;
    // A game of the own table began: its other players become recent partners.
    virtual void RecordGamePartners() = 0;
    // The frame's answer to the server's box relayed to it, before it goes to the server.
    virtual void OnFrameDialogReply(const BYTE* data, int size) = 0;
    // A command of the frame for the lobby itself: show the lobby, call an administrator, find a
    // seat, the boss key, the forum, a floating message, a box's button, a user's card or a
    // friend request.
    virtual void OnFrameLobbyCommand(BYTE command, const BYTE* data, int size) = 0;

protected:
    ~IRoomFrameHost() = default;
};

class CRoomFrameLink {
public:
    CRoomFrameLink(IRoomFrameHost& host, CWnd& room, tagRoomContext& context, CSocketLine& link,
                   CGameUserManage& users, CFrameUserIndex& index, CTableFrameView& tables,
                   CDlgUserList& lists, const CRoomChatLines& chatLines, const CRoomProps& props,
                   CRoomPlugIns& plugIns)
        : m_Host(host), m_Room(room), m_Context(context), m_Link(link), m_Users(users), m_Index(index),
          m_Tables(tables), m_Lists(lists), m_ChatLines(chatLines), m_Props(props), m_PlugIns(plugIns) {}

    // ---- The channel and the frame process (RoomFrameCommands.cpp) ----
    // A channel of a new name for the room's window; false when it cannot be made.
    bool CreateChannel();
    LPCSTR GetChannelName() const { return m_szChannelName; }
    CServerSafeIPC& GetChannel() { return m_Channel; }
    const CFrameProcess& GetFrameProcess() const { return m_FrameProcess; }
    // The channel ends; End also forgets the frame process.
    void CloseChannel() { m_Channel.Close(); }
    void End();
    // WM_IPC_NOTIFY: a peer connected (1), the frame closed the channel (2) or commands wait (3).
    void OnChannelNotify(LPARAM notification);
    // A short packet of the older family on the room's link.
    void SendOld(const tagOldPacket& packet);

    // ---- To the frame (RoomFrameRelay.cpp) ----
    // One command to the frame: 0 sent, 1 refused (no frame connected).
    int SendFrameCommand(BYTE command, const void* data, int length);
    // The server's mode: seat allocation, and a ready given by a game-data packet.
    void SetRoomMode(bool seatAllocation, bool readyByGameData);
    bool IsOwnTableUser(const CUserItem& user) const;
    BOOL SendUserToFrame(CUserItem& user);
    void SendIndexCommand(BYTE command, WORD userIndex);
    // The frame's side of a user's status change: the own user's seat starts or ends the frame.
    void OnUserStatus(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus);
    void OnUserScore(CUserItem& user, const std::vector<BYTE>& score);
    void OnUserFace(const CUserItem& user);
    // The message boards the table view keeps, with their receipt time, for the frames to come.
    void OnTableRecord(BYTE subCmdID, const void* data, WORD size);
    void OnPropList(const tagPropList& list);
    void OnPropAvatar(BYTE subCmdID, const tagPropAvatarRecord& record, CUserItem& source, CUserItem& target);
    void OnFrameCloseText(const void* data, WORD size);
    void OnFrameRelay(BYTE command, const void* data, WORD size);
    void OnOldUserRelay(BYTE type, CUserItem* user, const void* data, WORD size);
    void OnNetCheckResult(WORD userIndex, DWORD delay);

    // ---- From the frame (RoomFrameCommands.cpp) ----
    // One command from the frame, as the channel's reader hands each on once the peer is the room's
    // own frame: false when the rest of the queue waits for the next notification.
    bool OnFrameCommand(BYTE command, const BYTE* data, int size);

private:
    // The frame of the own table: started when the channel has none (1 when it connected, 0 when
    // not). The program folder's frame program, started with an argument vector.
    int StartGameFrame();
    void SendStartUpRecords();
    // The users of the own table, own user first, then the players, then those who look on.
    BOOL SendTableUsers(WORD table);
    void OnOwnStatus(CUserItem& own, WORD oldTable, BYTE oldChair, BYTE oldStatus);
    void OnTableUserStatus(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus);
    void ApplyDislikeRule(CUserItem& user);
    // The room asked to stand up from this table because its frame went or could not start; until
    // the server's answer, what it still says about that seat starts no frame.
    void LeaveFramelessSeat(WORD table);
    bool IsLeavingSeat(WORD table) const;

    // Reads the channel until it is empty or a command asks to wait for the next notification.
    void ReadFrameCommands();
    bool OnFrameUserCommand(BYTE command, const BYTE* data, int size);
    bool OnFramePropCommand(BYTE command, const BYTE* data, int size);
    // IPC_CMD_PROP_USE: the prop goes to the server unless the props client refuses it at a look-on.
    void OnFramePropUse(const BYTE* data, int size);
    bool SendReady();
    void SendOld(BYTE command, const void* data, int size);
    std::optional<DWORD> UserKeyOf(WORD userIndex);
    void OnFrameClosed();
    // The channel's peer is the frame this room started (checked by process id).
    bool IsOwnFrameConnected() const;
    // True when a peer other than the room's frame was connected and has been sent away.
    bool RefuseForeignPeer();

    IRoomFrameHost& m_Host;
    CWnd& m_Room;
    tagRoomContext& m_Context;
    CSocketLine& m_Link;
    CGameUserManage& m_Users;
    CFrameUserIndex& m_Index;
    CTableFrameView& m_Tables;
    CDlgUserList& m_Lists;
    const CRoomChatLines& m_ChatLines;
    const CRoomProps& m_Props;
    CRoomPlugIns& m_PlugIns;
    char m_szChannelName[260]{};
    CServerSafeIPC m_Channel;
    CFrameProcess m_FrameProcess;
    bool m_bSeatAllocation = false;
    bool m_bReadyByGameData = false;
    WORD m_wLeavingTable = 0xFFFF;
    DWORD m_dwLeavingTick = 0;
    // The latest message board of each table, with the tick it arrived at.
    std::map<WORD, std::pair<std::array<BYTE, FRAME_MSG_BOARD_SIZE>, DWORD>> m_MsgBoards;
    std::optional<std::array<BYTE, 72>> m_PendingPropAvatar;
};
