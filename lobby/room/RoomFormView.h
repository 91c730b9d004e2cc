#pragma once
// One open game room: a child dialog (dialog 152) of the control bar's page area that owns the link
// to one game server, the room's users and the channel to the game frame of its table. The owner
// (the control bar) creates it, sets its version and requested seat, creates its window and closes
// it; the room connects once its window is up, logs on, and is added to the owner's tabs when the
// room data arrived.

#include "lobby/core/link/SocketLine.h"
#include "lobby/core/options/GameRuleOption.h"
#include "lobby/room/DlgTalkBar.h"
#include "lobby/room/DlgUserList.h"
#include "lobby/room/FrameUserIndex.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomChat.h"
#include "lobby/room/RoomChatLines.h"
#include "lobby/room/RoomComplaint.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomDispatcher.h"
#include "lobby/room/RoomFrameLink.h"
#include "lobby/room/RoomHooks.h"
#include "lobby/room/RoomMail.h"
#include "lobby/room/RoomMessageBoxes.h"
#include "lobby/room/RoomPageTop.h"
#include "lobby/room/RoomPaneLayout.h"
#include "lobby/room/RoomPartBridge.h"
#include "lobby/room/RoomPlugIns.h"
#include "lobby/room/RoomProps.h"
#include "lobby/room/RoomReplyBridge.h"
#include "lobby/room/RoomSeatBridge.h"
#include "lobby/room/RoomSeatLogic.h"
#include "lobby/room/RoomServices.h"
#include "lobby/room/RoomSystemMessages.h"
#include "lobby/room/RoomTables.h"
#include "lobby/room/RoomUserCommands.h"
#include "lobby/room/RoomVoip.h"
#include "platform/mfc/Dialog.h"

#include <functional>
#include <memory>
#include <vector>

class CDlgInvite;
class CTreeServer;

constexpr UINT IDD_ROOM_FORM = 152;

constexpr UINT WM_ROOM_START_CONNECT = WM_USER + 500;
constexpr UINT WM_ROOM_CLUB_LINE = WM_USER + 502;
constexpr UINT WM_ROOM_CLUB_DECLARATION = WM_USER + 503;
// Posted to the lobby's main window when a closed room's window is gone: delete the room.
constexpr UINT WM_ROOM_DELETE = WM_USER + 501;

constexpr UINT_PTR ROOM_TIMER_DELAY_PROBE = 11;
constexpr UINT_PTR ROOM_TIMER_DESTROY = 12;
constexpr UINT ROOM_DELAY_PROBE_MS = 15000;
constexpr UINT ROOM_DESTROY_DELAY_MS = 2000;

class CRoomFormView : public CDialog, public IClientSocketService {
    DECLARE_DYNAMIC(CRoomFormView)
    friend class CRoomPartBridge;
    friend class CRoomReplyBridge;
    friend class CRoomSeatBridge;

public:
    // No own user, no seat, state 1. The server node stays the game tree's.
    CRoomFormView(CTreeServer* server, LPCSTR kindName);
    ~CRoomFormView() override;

    // True while the room is alive: every caller from outside and every queued callback asks first.
    static bool IsValidRoom(const CRoomFormView* room);
    // Every open room reads the user's relation again.
    static void RefreshUserRelationInAllRooms(DWORD userID);

    // Before the window is created: the game version sent with the log-on.
    void SetGameVersion(DWORD first, DWORD second);
    // A seat to look on at once the room is ready; 0xFFFF / 255 none.
    void SetRequestedSeat(WORD table, BYTE chair);
    // Dialog 152 as a child of `parent`; connecting starts once the window is up.
    BOOL CreateRoom(CWnd* parent);
    // Hides the room and ends its link and channel; the window goes 2 s later. 1, or 0 for a room
    // that is no longer valid.
    int CloseRoom();
    // A handler of the room's link or channel, or one of its modal boxes, is on the stack.
    bool IsBusy() const { return m_nDispatchDepth > 0; }
    // For an owner that goes while the room is busy: the room closes, leaves the owner's windows
    // and deletes itself once its handlers returned. A room that is not busy is deleted at once.
    static void DeleteWhenIdle(CRoomFormView* room);

    CTreeServer* GetServerNode() const { return m_pServer; }
    DWORD GetServerID() const;
    LPCSTR GetKindName() const { return m_szKindName; }
    LPCSTR GetRoomName() const;
    LONG GetState() const { return m_lState; }
    LPCSTR GetChannelName() const { return m_FrameLink.GetChannelName(); }
    WORD GetRequestedTable() const { return m_wRequestTable; }
    BYTE GetRequestedChair() const { return m_cbRequestChair; }
    tagRoomContext& GetContext() { return m_Context; }
    CGameUserManage& GetUserManage() { return m_UserManage; }
    // The table view, its seat logic (the seat searches of the bar) and the own gold table.
    CRoomTables& GetTables() { return m_Tables; }
    // The right pane: its splitters, its fold and the prop strip (RoomPaneLayout.h).
    CRoomPaneLayout& GetPane() { return m_Pane; }

    // The room's message box, caption "<room name>：": the pressed button, 0 without a window.
    int ShowMessage(LPCSTR text, UINT flags);
    int ShowMessage(UINT stringId, UINT flags);

    // The parts the lobby reaches directly: the frame link, the props (the props client's sink),
    // the plug-ins (the web window's sink), the complaint opener, the coin windows, the voice
    // calls, the mail and the chat.
    CRoomFrameLink& GetFrameLink() { return m_FrameLink; }
    CRoomProps& GetProps() { return m_Props; }
    CRoomPlugIns& GetPlugIns() { return m_PlugIns; }
    CRoomComplaint& GetComplaint() { return m_Complaint; }
    CRoomServices& GetServices() { return m_Services; }
    const CRoomServices& GetServices() const { return m_Services; }
    CRoomVoip& GetVoip() { return m_Voip; }
    CRoomMail& GetMail() { return m_Mail; }
    CRoomChat& GetChat() { return m_Chat; }

    // What the owner calls when the room becomes the current page.
    void OnPageShown() {}
    // The navigation bar docked in the room, the title and the system-message strip (RoomPageTop.h).
    CRoomPageTop& GetPageTop() { return m_PageTop; }

    // The options dialog of a room page, opened at the page of a navigation-bar command.
    void ShowRoomOptions(UINT pageCommand);

    CDlgUserList& GetUserList() { return m_UserList; }
    CDlgTalkBar& GetTalkBar() { return m_TalkBar; }
    // Asks the game server to refresh the player's missions (152/101, no data); 1 once handed on.
    int SendMissionRefresh();

    // The user menu and the user commands (RoomUserCommands.h).
    CRoomUserCommands& GetUserCommands() { return m_UserCommands; }
    CDlgInvite* GetInviteWindow() const { return m_pInvite.get(); }
    // The other players of the own table go to the recent partners, which are saved (RoomPartners.cpp).
    void RecordGamePartners();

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
    void OnSize(UINT type, int cx, int cy) override;
    // The page paints itself (RoomPaint.cpp) and its children the rest: nothing is erased first.
    void OnPaint() override { m_PageTop.Paint(); }
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    // The seat commands of the table menus and the seat buttons, then the user commands.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    // The room's find windows show and hide with it.
    void OnShowWindow(BOOL show, UINT status) override;
    LRESULT OnStartConnect(WPARAM wParam, LPARAM lParam);
    // WM_USER+501: the server asked to close the room, posted so that it closes after the handler.
    LRESULT OnRoomClosed(WPARAM wParam, LPARAM lParam);
    // WM_COPYDATA from another window of the user's: the window-data records.
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam) { return m_Hooks.OnCopyData(wParam, lParam); }
    // WM_IPC_NOTIFY: the frame closed the channel (2) or commands are waiting (3).
    LRESULT OnChannelNotify(WPARAM wParam, LPARAM lParam);

private:
    // ---- The dispatcher's messages the room handles itself (through RoomReplyBridge.h) ----
    void OnLogonSuccess();
    void OnListColumns(const std::vector<CMD_GR_ListColumn>& columns);
    void OnLogonFinish(WORD waitMs);
    void OnRoomInfo(const CMD_GR_RoomInfo& info);
    void OnRoomMode(const CMD_GR_RoomMode& mode);
    void OnUserEnter(CUserItem& user);
    void OnUserLeave(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus);
    void OnUserStatus(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus);
    void OnUserScore(CUserItem& user, const std::vector<BYTE>& score);
    void OnUserChanged(CUserItem& user, BYTE subCmdID);
    void OnOwnWealth(const CMD_GR_UserWealth& wealth);
    // The own rights are stored already; his rows show them.
    void OnOwnRights(DWORD);
    // The echoed delay probe: the own delay and his rows.
    void OnOwnDelay(CUserItem& own);
    // GR_SUB_INVITE: the invitation filter and the invitation window (RoomInvite.cpp).
    void OnInvite(CUserItem& inviter);
    // The service-wide player search's answer fills the lobby's result window (RoomFindUser.cpp).
    void OnFindUserResult(const tagFindUserResult& result);
    // The bank flag for the coin windows, the seat flags for the seat logic (RoomServices.cpp).
    void OnRoomFlag(BYTE subCmdID, BYTE value);
    // The user lists' side (RoomUserLists.cpp): the right pane beside the tables.
    void CreateUserLists();
    void RouteUsersToLists();
    // The chat's side (RoomChat.cpp).
    void CreateTalkBar();

    // The server's mission tip and the mobile message (RoomMission.cpp, RoomPartners.cpp).
    void OnMissionTip(const void* data, WORD size);
    void OnMobileMessage(LONG messageID);

    void SendLogon();
    // The seats the player accepts, by the kind's rule options (RoomOptionsDialog.cpp).
    void SendSeatFilter();
    // Closes the room through its owner (or at once without one).
    void CloseThroughOwner();
    // Whether this room is still alive, asked without touching it: for the parts that run boxes.
    std::function<bool()> AliveProbe() const;

    // ---- The frame's requests of the lobby (RoomFrameRequests.cpp) ----
    void OnFrameLobbyCommand(BYTE command, const BYTE* data, int size);
    // The frame's requests for the user card and the friend request of a user, over its window.
    void OnFrameUserRequest(BYTE command, CUserItem& user, HWND frameWindow);

    CTreeServer* m_pServer;
    DWORD m_dwGameVersion[2]{};
    char m_szKindName[16]{};
    LONG m_lState = ROOM_STATE_CREATED;
    WORD m_wRequestTable = 0xFFFF;
    BYTE m_cbRequestChair = 255;
    WORD m_wNetDelay = 0;
    CMD_GR_RoomInfo m_RoomInfo{};
    BOOL m_bSeatAllocation = FALSE;
    CGameRuleOption m_RuleOption;
    tagRoomContext m_Context;
    CGameUserManage m_UserManage;
    CRoomReplyBridge m_ReplyBridge{*this};
    CRoomDispatcher m_Dispatcher;
    // The numbers the frame names the users of the own table by.
    CFrameUserIndex m_FrameIndex{m_Context};
    CSocketLine m_Link;
    // What the seat logic, the tables, the message parts and the splitters see of the room.
    CRoomSeatBridge m_SeatBridge{*this};
    CRoomPartBridge m_PartHost{*this};
    CRoomTables m_Tables{m_PartHost, m_PartHost, m_SeatBridge, *this, m_Context, m_UserManage, AliveProbe()};
    CRoomSystemMessages m_SystemMessages{m_PartHost};
    CRoomChatLines m_ChatLines{m_PartHost};
    CRoomComplaint m_Complaint{m_PartHost, m_pServer, m_szKindName};
    CRoomVoip m_Voip{m_PartHost, m_Context, m_UserManage, m_pServer, *this};
    CRoomServices m_Services{m_PartHost, m_Link};
    CRoomMail m_Mail{m_Link};
    CRoomChat m_Chat{m_PartHost, m_TalkBar};
    CRoomHooks m_Hooks{m_PartHost, *this, m_pServer, m_szKindName, m_Context, m_RoomInfo, m_UserManage};
    // Handlers of the link and the channel, and the room's modal boxes, on the stack: the window
    // waits for them to return before it goes, because a box runs a loop that may reach the room's
    // timers (and the room is deleted after its window).
    int m_nDispatchDepth = 0;
    unsigned m_nHiddenFinders = 0; // the find windows hidden with the room: 1 find player, 2 find table
    CDlgUserList m_UserList{&m_Context};
    CDlgTalkBar m_TalkBar{&m_Context};
    CRoomPaneLayout m_Pane{m_PartHost, *this, m_UserList, m_TalkBar, m_Props};
    CRoomMessageBoxes m_Boxes{m_PartHost, m_Link, *this, m_Props, m_nDispatchDepth, AliveProbe()};
    std::unique_ptr<CDlgInvite> m_pInvite;
    CRoomUserCommands m_UserCommands{m_PartHost, m_PartHost, *this,       m_Context,   m_UserManage,
                                     m_Tables,   m_UserList, m_TalkBar,   m_Props,     m_Mail,
                                     m_Voip,     m_Services, m_FrameLink, AliveProbe()};
    CRoomPageTop m_PageTop{*this, m_Pane, m_TalkBar};
    CRoomProps m_Props{m_PartHost, *this, m_UserManage, m_Tables.GetTableFrame(), m_UserList};
    // The channel and the frame of the own table; after the parts it is handed.
    CRoomFrameLink m_FrameLink{
        m_PartHost, *this,       m_Context, m_Link,   m_UserManage, m_FrameIndex, m_Tables.GetTableFrame(),
        m_UserList, m_ChatLines, m_Props,   m_PlugIns};
    // Last, so that the plug-in is released first, as the room goes.
    CRoomPlugIns m_PlugIns{m_PartHost, m_Link, m_FrameIndex};
};
