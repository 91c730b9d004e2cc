#pragma once
// One open game room: a child dialog (dialog 152) of the control bar's page area that owns the link
// to one game server, the room's users and the channel to the game frame of its table. The owner
// (the control bar) creates it, sets its version and requested seat, creates its window and closes
// it; the room connects once its window is up, logs on, and is added to the owner's tabs when the
// room data arrived.

#include "lobby/core/channel/ServerSafeIPC.h"
#include "lobby/core/link/SocketLine.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomDispatcher.h"
#include "lobby/room/RoomReplySink.h"
#include "platform/mfc/Dialog.h"

#include <string>

class CTreeServer;

constexpr UINT IDD_ROOM_FORM = 152;
constexpr int IDC_ROOM_TITLE = 1364;

constexpr UINT WM_ROOM_START_CONNECT = WM_USER + 500;
constexpr UINT WM_ROOM_CLOSED = WM_USER + 501;
constexpr UINT WM_ROOM_CLUB_LINE = WM_USER + 502;
constexpr UINT WM_ROOM_CLUB_DECLARATION = WM_USER + 503;
// Posted to the lobby's main window when a closed room's window is gone: delete the room.
constexpr UINT WM_ROOM_DELETE = WM_USER + 501;

constexpr UINT_PTR ROOM_TIMER_DELAY_PROBE = 11;
constexpr UINT_PTR ROOM_TIMER_DESTROY = 12;
constexpr UINT ROOM_DELAY_PROBE_MS = 15000;
constexpr UINT ROOM_DESTROY_DELAY_MS = 2000;

// The room's states.
constexpr LONG ROOM_STATE_CREATED = 1;
constexpr LONG ROOM_STATE_CONNECTING = 2;
constexpr LONG ROOM_STATE_LOGGING_ON = 3;
constexpr LONG ROOM_STATE_READING = 4;
constexpr LONG ROOM_STATE_LAID_OUT = 5;
constexpr LONG ROOM_STATE_READY = 6;
constexpr LONG ROOM_STATE_CLOSED = 7;

class CRoomFormView : public CDialog, public IClientSocketService, private IRoomReplySink {
    DECLARE_DYNAMIC(CRoomFormView)

public:
    // No own user, no seat, state 1. The server node stays the game tree's.
    CRoomFormView(CTreeServer* server, LPCSTR kindName);
    ~CRoomFormView() override;

    // True while the room is alive: every caller from outside and every queued callback asks first.
    static bool IsValidRoom(const CRoomFormView* room);

    // Before the window is created: the game version sent with the log-on.
    void SetGameVersion(DWORD first, DWORD second);
    // A seat to look on at once the room is ready; 0xFFFF / 255 none.
    void SetRequestedSeat(WORD table, BYTE chair);
    // Dialog 152 as a child of `parent`; connecting starts once the window is up.
    BOOL CreateRoom(CWnd* parent);
    // Hides the room and ends its link and channel; the window goes 2 s later. 1, or 0 for a room
    // that is no longer valid.
    int CloseRoom();

    CTreeServer* GetServerNode() const { return m_pServer; }
    WORD GetServerID() const;
    LPCSTR GetKindName() const { return m_szKindName; }
    LPCSTR GetRoomName() const;
    LONG GetState() const { return m_lState; }
    WORD GetRequestedTable() const { return m_wRequestTable; }
    BYTE GetRequestedChair() const { return m_cbRequestChair; }
    tagRoomContext& GetContext() { return m_Context; }
    CGameUserManage& GetUserManage() { return m_UserManage; }

    // The room's message box, caption "<room name>：": the pressed button, 0 without a window.
    int ShowMessage(LPCSTR text, UINT flags);
    int ShowMessage(UINT stringId, UINT flags);

    // One command to the frame of this room's table: 0 sent, 1 refused (no frame connected).
    int SendFrameCommand(BYTE command, const void* data, int length);

    // What the owner calls when the room becomes the current page.
    void OnPageShown() {}
    void AttachPropPanel();
    void DockNavigationBar();

    // Navigation-bar and button commands on a room page.
    void FindSeat(int start, int mode);
    void CallNetAdmin();
    void ShowRoomOptions(UINT pageCommand);
    void ShowTransfer();
    void ShowSafeBox();
    void ShowPropShop();

    // ---- IClientSocketService ----
    BOOL OnSocketConnect(int error, ISocketLine* link) override;
    BOOL OnSocketReadShort(DWORD command, const void* payload, WORD size, ISocketLine* link) override;
    BOOL OnSocketRead(DWORD command, const void* payload, WORD size, ISocketLine* link) override;
    BOOL OnSocketClose(ISocketLine* link, int reason) override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    DECLARE_MESSAGE_MAP()

protected:
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    LRESULT OnStartConnect(WPARAM wParam, LPARAM lParam);

private:
    // ---- IRoomReplySink ----
    void OnLogonSuccess() override;
    void OnListColumns(const std::vector<CMD_GR_ListColumn>& columns) override;
    void OnLogonFinish(WORD waitMs) override;
    void OnUserEnter(CUserItem& user) override;
    void OnUserLeave(CUserItem& user, WORD oldTable, BYTE oldChair) override;
    void SendShortAnswer(BYTE command, const std::vector<BYTE>& payload) override;

    void SendLogon();
    // Closes the room through its owner (or at once without one).
    void CloseThroughOwner();

    CTreeServer* m_pServer;
    char m_szChannelName[260]{};
    DWORD m_dwGameVersion[2]{};
    char m_szKindName[16]{};
    LONG m_lState = ROOM_STATE_CREATED;
    WORD m_wRequestTable = 0xFFFF;
    BYTE m_cbRequestChair = 255;
    WORD m_wNetDelay = 0;
    tagRoomContext m_Context;
    CGameUserManage m_UserManage;
    CRoomDispatcher m_Dispatcher;
    CSocketLine m_Link;
    CServerSafeIPC m_Channel;
};
