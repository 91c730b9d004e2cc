#pragma once
// One open game room: a child dialog (dialog 152) of the control bar's page area that owns the link
// to one game server, the room's users and the channel to the game frame of its table. The owner
// (the control bar) creates it, sets its version and requested seat, creates its window and closes
// it; the room connects once its window is up, logs on, and is added to the owner's tabs when the
// room data arrived.

#include "components/Probix/FileTransfer.h"
#include "components/QuerelDLL/CallMethod.h"
#include "components/Vistal/Vistal.h"
#include "components/Zallit/PropertySink.h"
#include "lobby/core/channel/ServerSafeIPC.h"
#include "lobby/core/link/SocketLine.h"
#include "lobby/core/options/GameRuleOption.h"
#include "lobby/core/widgets/SkinSplitter.h"
#include "lobby/room/FrameProcess.h"
#include "lobby/room/FrameUserIndex.h"
#include "lobby/room/DlgTalkBar.h"
#include "lobby/room/DlgUserList.h"
#include "lobby/room/FileTransferHolder.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomChatLines.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomDispatcher.h"
#include "lobby/room/RoomPartHost.h"
#include "lobby/room/RoomReplySink.h"
#include "lobby/room/RoomSeatHost.h"
#include "lobby/room/RoomSeatLogic.h"
#include "lobby/room/RoomSystemMessages.h"
#include "lobby/room/TableFrameView.h"
#include "lobby/services/DlgAdBar.h"
#include "lobby/services/DlgMsgBox.h"
#include "lobby/services/DlgVistal.h"
#include "platform/mfc/Dialog.h"
#include "platform/skin/IPCDataCallBack.h"
#include "platform/skin/IPCRecvCopyData.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/SkinScrollWnd.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDlgFindPlayer;
class CDlgUserInfo;
class CDlgFindTable;
class CDlgInvite;
class CDlgUserList;
class CDlgMessage;
class CDlgSafeBox;
class CDlgTransfer;
class CTreeServer;

constexpr UINT IDD_ROOM_FORM = 152;
constexpr int IDC_ROOM_TITLE = 1364;
constexpr UINT IDC_ROOM_TABLES = 10;
// The splitters: between the tables and the right pane, above the talk bar, below the user lists.
constexpr UINT IDC_ROOM_SPLITTER = 1034;
constexpr UINT IDC_ROOM_TALK_SPLITTER = 1035;
constexpr UINT IDC_ROOM_LISTS_SPLITTER = 1036;

constexpr UINT WM_ROOM_START_CONNECT = WM_USER + 500;
constexpr UINT WM_ROOM_CLUB_LINE = WM_USER + 502;
constexpr UINT WM_ROOM_CLUB_DECLARATION = WM_USER + 503;
// Posted to the lobby's main window when a closed room's window is gone: delete the room.
constexpr UINT WM_ROOM_DELETE = WM_USER + 501;

// How long the room waits for a frame it started: to open the channel, then for its key words.
constexpr DWORD ROOM_FRAME_OPEN_MS = 20000;
constexpr DWORD ROOM_FRAME_KEYS_MS = 4000;
// A stand-up the server never answers keeps the seat it leaves without a frame no longer than this.
constexpr DWORD ROOM_FRAME_LEAVE_MS = 15000;

constexpr UINT_PTR ROOM_TIMER_DELAY_PROBE = 11;
constexpr UINT_PTR ROOM_TIMER_DESTROY = 12;
constexpr UINT ROOM_DELAY_PROBE_MS = 15000;
constexpr UINT ROOM_DESTROY_DELAY_MS = 2000;


class CRoomFormView : public CDialog,
                      public IClientSocketService,
                      private IRoomReplySink,
                      private IRoomSeatHost,
                      private IIPCDataCallBack,
                      private ICallMethod,
                      private IPropertySink,
                      private IGameRoom,
                      private IVistalSink,
                      private ISplitterCallBack {
    DECLARE_DYNAMIC(CRoomFormView)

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

    CTreeServer* GetServerNode() const { return m_pServer; }
    DWORD GetServerID() const;
    LPCSTR GetKindName() const { return m_szKindName; }
    LPCSTR GetRoomName() const;
    LONG GetState() const { return m_lState; }
    LPCSTR GetChannelName() const { return m_szChannelName; }
    WORD GetRequestedTable() const { return m_wRequestTable; }
    BYTE GetRequestedChair() const { return m_cbRequestChair; }
    tagRoomContext& GetContext() { return m_Context; }
    CGameUserManage& GetUserManage() { return m_UserManage; }
    CTableFrameView& GetTableFrame() { return m_TableFrame; }
    // What stands in the table area: the table view's scroll frame once made, else the view.
    CWnd& GetTablePlace() { return m_TableScroll.PlaceOf(m_TableFrame); }
    CRoomSeatLogic& GetSeatLogic() { return m_Seats; }
    // The bar at the left of the right pane; its button folds the pane away and back.
    CSkinSplitter& GetPaneSplitter() { return m_PaneSplitter; }
    // The right pane's horizontal bars: below the user lists, and above the talk bar; the prop
    // strip lies between them.
    CSkinSplitter& GetListsSplitter() { return m_ListsSplitter; }
    CSkinSplitter& GetTalkSplitter() { return m_TalkSplitter; }
    bool IsRightPaneShown() const { return m_bRightPaneShown; }

    // The room's message box, caption "<room name>：": the pressed button, 0 without a window.
    int ShowMessage(LPCSTR text, UINT flags) override;
    int ShowMessage(UINT stringId, UINT flags);

    // One command to the frame of this room's table: 0 sent, 1 refused (no frame connected).
    int SendFrameCommand(BYTE command, const void* data, int length);
    // The frame of the own table: started when the channel has none (1 when it connected, 0 when
    // not). The program folder's frame program, started with an argument vector.
    int StartGameFrame();
    // The users of the own table, own user first, then the players, then those who look on.
    BOOL SendTableUsers(WORD table);
    BOOL SendUserToFrame(CUserItem& user);
    const CFrameProcess& GetFrameProcess() const { return m_FrameProcess; }

    // What the owner calls when the room becomes the current page.
    void OnPageShown() {}
    // The props client's panel in this room's right pane (RoomProps.cpp).
    void AttachPropPanel();
    // The prop strip between the user lists and the talk bar closes (when shown) or opens 48
    // pixels high (when hidden).
    void TogglePropPane();
    BOOL IsPropPaneShown() const { return m_bPropPaneShown; }
    // The panel area in room coordinates: empty before the right pane is laid out.
    const RECT& GetPropPanelRect() const { return m_rcPropPanel; }
    // What the props client calls in this room.
    IPropertySink* GetPropertySink() { return this; }
    IVistalSink* GetVistalSink() { return this; }
    // Re-parents the navigation bar into the room at its top left, as wide as the area left of the
    // right pane, and lays it out for a room page (RoomPageTop.cpp).
    void DockNavigationBar();
    // The system-message strip; it has a window only when [RoomOpt] ShowTopAd is above 0.
    CDlgAdBar& GetAdBar() { return m_AdBar; }

    // Navigation-bar and button commands on a room page.
    // A seat by the options' way (`mode` 0) or the given one; `sitAtOnce` sits down on the found chair.
    void FindSeat(int mode, int sitAtOnce);
    void CallNetAdmin();
    void ShowRoomOptions(UINT pageCommand);
    void ShowTransfer();
    void ShowSafeBox();
    // The transfer window opened for a user of the room's menu, the receiver typed in.
    void ShowTransferTo(DWORD gameID, LPCSTR name);
    // Voice calls (RoomVoip.cpp): the sends take the call's partner and the own voice account.
    BOOL SendVoipAnswer(BYTE accept);
    BOOL SendVoipReady(int flag);
    BOOL SendVoipCancel();
    BOOL SendVoipHangUp(int reason);
    // Invites a user of the room to a voice call, or calls a telephone number typed on the keypad.
    BOOL InviteVoip(DWORD userID);
    BOOL CallPhone();
    // The room's coin windows; null until first opened (RoomServices.cpp).
    CDlgSafeBox* GetSafeBox() const { return m_pSafeBox.get(); }
    CDlgTransfer* GetTransfer() const { return m_pTransfer.get(); }
    void ShowPropShop();
    // The own user's second score, which the coin windows start from.
    LONG OwnSecondScore() const;

    // A click on a user's row of the user lists, with the action the room options give it: 1
    // private chat, 2 the user menu, 3 the user card, 6 locate him.
    void OnUserListAction(CUserItem& user, int action) override;
    // While the compose window is visible a clicked user becomes its recipient (RoomMail.cpp).
    BOOL TakeAsMailRecipient(CUserItem& user);
    // Sends the talk bar's typed line (RoomChat.cpp): 1 when it went out or was handled.
    int SendChatMessage();
    CDlgUserList& GetUserList() { return m_UserList; }
    CDlgTalkBar& GetTalkBar() { return m_TalkBar; }
    // A typed line as it is sent: line breaks as spaces, trimmed, cut to 3936 characters.
    static std::string PrepareChatLine(std::string typed);
    // A club member's line, or the club's declaration (no sender), that the control bar hands on
    // from the instant-messaging module on the lobby's thread (RoomChat.cpp): the line on the
    // chat's club channel, the declaration on its notice channel. 0 when the room has no chat.
    int AddClubChatLine(LPCSTR sender, LPCSTR text, BOOL declaration);
    // The club line's markup: the sender's name (or the declaration's mark) and the text, both
    // shown as text, in the two club colours.
    static std::string FormatClubChatLine(LPCSTR sender, LPCSTR text, BOOL declaration);
    // Mail on the room's link (RoomMail.cpp), no reply awaited: a mail to send (152/81), the mail
    // newer than the id (83), a read mark (85), an attachment to take (86), a delete (87, -1 all).
    int SendMailSend(const tagMailInfo& mail);
    int SendMailFetch(int newestMailID);
    int SendMailRead(int mailID);
    int SendMailTakeAttachment(int mailID);
    int SendMailDelete(int mailID);
    // Asks the game server to refresh the player's missions (152/101, no data); 1 once handed on.
    int SendMissionRefresh();

    // ---- The user menu and the user commands (RoomUserMenu.cpp, RoomCommands.cpp) ----
    // The user menu for a user of the room, at the cursor when x and y are both 0; `source` names
    // the window asking (kept for the callers, not read).
    void ShowUserMenu(CUserItem* user, int source, int x, int y);
    void ShowUserMenuById(DWORD userID, int source, int x, int y);
    BOOL CanPrivateChat(CUserItem& user);
    void PrivateChatWith(DWORD userID);
    // 0 for everybody; FALSE when the user is not in the room.
    BOOL SetChatTarget(DWORD userID);
    void ShowUserInfo(CUserItem& user);
    // The room's user card, null until it was first opened.
    CDlgUserInfo* GetUserInfoCard() const { return m_pUserInfo.get(); }
    void LocateUser(DWORD userID);
    // TRUE when the invitation went out (the own user sits at a table and does not play).
    BOOL InviteUser(CUserItem& user);
    void RefreshUserRelation(DWORD userID);
    // The other players of the own table go to the recent partners, which are saved (RoomPartners.cpp).
    void RecordGamePartners();
    void OnFindPlayer();
    DWORD GetSelectedUserID() const { return m_dwSelectedUser; }
    DWORD GetChatTargetKey() const { return m_dwChatTargetKey; }
    LPCSTR GetChatTargetName() const { return m_szChatTarget; }
    WORD GetOwnGoldTable() const { return m_wOwnGoldTable; }
    // The room's own lines in its chat ("此用户已经离开房间了 ", the invitation sent ...), the
    // latest 64, newest last; each is written into the talk bar as it comes.
    const std::vector<std::string>& GetChatNotices() const { return m_ChatNotices; }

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
    // White where no child stands, the tables' and the talk bar's frames, the table area's corners
    // and the opening of the active navigation button; the children paint the rest, so the
    // background is never erased first (RoomPaint.cpp).
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    // The seat commands of the table menus and the seat buttons (RoomTables.cpp).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    // The room's find windows show and hide with it.
    void OnShowWindow(BOOL show, UINT status) override;
    LRESULT OnStartConnect(WPARAM wParam, LPARAM lParam);
    // WM_USER+501: the server asked to close the room, posted so that it closes after the handler.
    LRESULT OnRoomClosed(WPARAM wParam, LPARAM lParam);
    // WM_COPYDATA from another window of the user's: the window-data records (RoomHooks.cpp).
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    // WM_IPC_NOTIFY: the frame closed the channel (2) or commands are waiting (3).
    LRESULT OnChannelNotify(WPARAM wParam, LPARAM lParam);

private:
    // ---- IRoomReplySink ----
    void OnLogonSuccess() override;
    void OnListColumns(const std::vector<CMD_GR_ListColumn>& columns) override;
    void OnLogonFinish(WORD waitMs) override;
    void OnRoomInfo(const CMD_GR_RoomInfo& info) override;
    void OnRoomMode(const CMD_GR_RoomMode& mode) override;
    void OnUserEnter(CUserItem& user) override;
    void OnUserLeave(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus) override;
    void OnUserStatus(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus) override;
    void OnUserScore(CUserItem& user, const std::vector<BYTE>& score) override;
    void OnUserChanged(CUserItem& user, BYTE subCmdID) override;
    void OnOwnWealth(const CMD_GR_UserWealth& wealth) override;
    void OnTableRecord(BYTE subCmdID, const void* data, WORD size) override;
    void OnPropList(const tagPropList& list) override;
    void OnPropService(const CMD_GR_PropService& service) override;
    void OnPropAvatar(BYTE subCmdID, const tagPropAvatarRecord& record, CUserItem& source,
                      CUserItem& target) override;
    void OnFrameDialog(const void* data, WORD size) override;
    void OnFrameCloseText(const void* data, WORD size) override;
    void OnFrameRelay(BYTE command, const void* data, WORD size) override;
    void OnOldUserRelay(BYTE type, CUserItem* user, const void* data, WORD size) override;
    // The server's system mains and its chat lines go to the room's two message parts.
    void OnNotice(BYTE type, const std::string& text) override { m_ChatLines.OnNotice(type, text); }
    void OnAdminText(CUserItem* user, const std::string& text) override { m_ChatLines.OnAdminText(user, text); }
    void OnAdminCheck(BOOL failed) override { m_ChatLines.OnAdminCheck(failed); }
    void OnRoomChat(CUserItem& sender, CUserItem* addressee, COLORREF colour, const std::string& text) override {
        m_ChatLines.OnRoomChat(sender, addressee, colour, text);
    }
    void OnSysMessage(const tagSysMessage& message) override { m_SystemMessages.OnSysMessage(message); }
    void OnActionBox(const tagActionBox& box) override { m_SystemMessages.OnActionBox(box); }
    void OnTimedMessage(const tagTimedMessage& message) override { m_SystemMessages.OnTimedMessage(message); }
    void OnSysQuestion(const tagSysQuestion& question) override { m_SystemMessages.OnSysQuestion(question); }
    void OnUpdateNotice(const tagUpdateNotice& notice) override { m_SystemMessages.OnUpdateNotice(notice); }
    void OnVerifyCode(const CMD_GR_VerifyCode& code, const DWORD* key) override {
        m_SystemMessages.OnVerifyCode(code, key);
    }
    // The score columns and the captions are in the user manager already: no effect in a room.
    void OnScoreColumns(const std::vector<CMD_GR_ScoreColumn>&) override {}
    void OnColumnCaptions(const std::vector<CMD_GR_ColumnCaption>&) override {}
    // The own rights are stored already; his rows show them.
    void OnOwnRights(DWORD) override;
    // The echoed delay probe: the own delay and his rows.
    void OnOwnDelay(CUserItem& own) override;
    void OnNetCheckResult(WORD userIndex, DWORD delay) override;
    // GR_SUB_INVITE: the invitation filter and the invitation window (RoomInvite.cpp).
    void OnInvite(CUserItem& inviter) override;
    // The service-wide player search's answer fills the lobby's result window (RoomFindUser.cpp).
    void OnFindUserResult(const tagFindUserResult& result) override;
    void SendShortAnswer(BYTE command, const std::vector<BYTE>& payload) override;
    // The bank flag and the coin windows' replies (RoomServices.cpp).
    void OnRoomFlag(BYTE subCmdID, BYTE value) override;
    void OnBankRecord(BYTE subCmdID, const void* data, WORD size) override;
    void OnBankBalance(LONG coins) override;
    // Voice calls (RoomVoip.cpp): the signalling records of the call this room carries go to the
    // lobby's voice window.
    void OnVoipInvite(const CMD_GR_VoipInvite& invite) override;
    void OnVoipCancel() override;
    void OnVoipAnswer(const CMD_GR_VoipAnswer& answer) override;
    void OnVoipReady(const CMD_GR_VoipReady& ready) override;
    void OnVoipHangUp(const CMD_GR_VoipHangUp& hangUp) override;
    // The table view's side of the sink (RoomTables.cpp).
    void OnTableStatus(const CMD_GR_TableStatus& status) override;
    void OnGoldTable(const CMD_GR_GoldTable& gold) override;
    void OnPlaceholderUsers(const CMD_GR_PlaceholderUsers& placeholders) override;
    void OnSitResult(BYTE type, DWORD code) override;
    void OnSeatProposal(const CMD_GR_SeatProposal& proposal) override;
    // The user lists' side (RoomUserLists.cpp): the right pane beside the tables.
    void CreateUserLists();
    // The splitter by the pane's rule (at the right edge when the pane is folded); LayOutRoom
    // then lays out the rest beside it.
    void PlaceSplitter(int cx, int cy);
    void LayOutRoom(int cx, int cy);
    // Where the tables end and the splitter begins, in client coordinates.
    int TableAreaRight(int cx) const;
    void LayOutRightPane(int cx, int cy);
    // The horizontal splitters across the pane, kept within their ranges; a new height moves them
    // in proportion.
    void PlacePaneSplitters(int left, int width, int cy);
    // A child's rectangle in room coordinates.
    CRect RectInRoom(const CWnd& child) const;
    void OnSplitterButton(CSkinSplitter* splitter, CRgnButton* button) override;
    void OnSplitterMove(CSkinSplitter* splitter, UINT controlID, int x, int y) override;
    void RouteUsersToLists();
    // The chat's side (RoomChat.cpp).
    void CreateTalkBar();
    void StartRoomChat();
    void OnChatChannel(const void* data, WORD size) override;
    void ForgetChatUser(const CUserItem& user);

    // ---- IRoomSeatHost (RoomTables.cpp) ----
    LONG GetRoomState() override { return m_lState; }
    CUserItem* GetOwnUser() override { return m_Context.pOwnUser; }
    const CMD_GR_RoomInfo& GetRoomInfo() override { return m_RoomInfo; }
    WORD GetOwnNetDelay() override { return m_wNetDelay; }
    LONG GetGameCount(const CUserItem& user) override;
    BOOL SendUserData(BYTE subCmdID, const void* data, WORD size) override;
    void PostTablePassword() override;
    BOOL AskTablePassword(WORD tableID, LPCSTR carried, char (&password)[16]) override;
    BOOL IsRoomValid() override { return IsValidRoom(this) && m_hWnd != nullptr; }
    void ShowSeatWaitBox() override;
    void ShowFindTable() override;
    void CloseMirrorWindows() override;
    void TrackMenu(HMENU menu) override;

    // The table view's chairs follow a user's seat change.
    void CreateTables();
    void InitTables(const CMD_GR_RoomInfo& info);
    void MoveChairUser(CUserItem& user, WORD oldTable, BYTE oldChair);
    void LayOutTables(int cx, int cy);
    // The navigation bar, the title and the strip above the tables (RoomPageTop.cpp).
    void CreatePageTop();
    void LayOutPageTop(int cx);
    static int NavigationBarHeight();
    // Where the tables begin: below the navigation bar and the title's line.
    static int TablesTop() { return NavigationBarHeight() + 24; }
    void ReleaseNavigationBar();
    bool HoldsNavigationBar() const;
    // The table area's corner pictures (RoomPaint.cpp).
    void LoadCornerPictures();
    void SendSeatForUser(DWORD userID, WORD tableID, BYTE chairID);
    void OnTableRecordShown(BYTE subCmdID, const void* data, WORD size);

    // ---- The lobby services' boxes and pages (RoomMessageBoxes.cpp) ----
    void OnMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) override;
    void OnSysDialog(const CMD_LS_SysDialog& dialog) override;
    void OnPropQuestion(const CMD_GR_PropQuestion& question) override;
    void OnMailNotice(LONG count) override;
    // The server's mails and mail results go to the control bar's mail windows.
    void OnMailItem(const tagMailInfo& mail) override;
    void OnMailResult(const tagMailResult& result) override;
    void OnMissionTip(const void* data, WORD size) override;
    void OnMobileMessage(LONG messageID) override;
    // Runs a modal message box that CloseBoxes can end; the result, or IDCANCEL when it was ended.
    INT_PTR RunMessage(CDlgMessage& box);
    // The copy of the server's box relayed to the frame, and the page of the button chosen there.
    void RememberRelayedDialog(const void* data, WORD size);
    void OnFrameDialogReply(const BYTE* data, int size);
    void OnFrameDialogAction(const BYTE* data, int size);
    // Ends the boxes of the room when it closes.
    void CloseBoxes();
    // ---- ICallMethod: what the complaint form asks (RoomComplaint.cpp) ----
    LPCSTR GetCallUrl() override;
    BOOL IsCallEnabled() override { return FALSE; }
    BOOL IsPhoneServiceUser() override;
    // "kind/station/room [ 站立状态 ]" or with the seat; empty when the kind is not in the tree.
    std::string ComplaintLocation() const;

    // ---- IPropertySink: what the props client asks of the room (RoomProps.cpp) ----
    BOOL UseProperty(int propId, LPCSTR targetName, int value1, int value2, const void* data) override;
    int BuyPropertyFor(BYTE kind, DWORD propId, WORD count, LPCSTR receiverName) override;
    BOOL GiveProperty(int propId, LPCSTR receiverName) override;
    int BuyProperty(int propId) override;
    void EndPickTarget() override;
    void OnPickTargetMove(HWND window) override;
    BOOL BeginPickTarget(LPSTR buffer, int size, HWND window) override;
    void Reserved7() override {}
    void OpenUrl(LPCSTR url) override;
    BOOL GetTargetAtCursor(LPSTR buffer, int size, HWND window) override;
    void SelectProperty(int) override {}
    int PropertyRequest(int kind, const void* data, int length) override;
    // The selected user when his name is the given one, else the room's user of that name.
    CUserItem* FindPropTarget(LPCSTR name);
    // The name of the user under the cursor in the user lists or the tables; FALSE elsewhere.
    BOOL NameAtCursor(LPSTR buffer, int size, HWND window);
    bool IsUserListWindow(HWND window) const;
    BOOL SendPropData(BYTE subCmdID, const void* data, WORD size);
    void PlacePropPanel(const RECT& rect);
    void DetachPropsClient();
    void OnPropEffect(const CMD_GR_PropEffectHead& head, const void* data, WORD size) override;
    void OnPropCheck(DWORD propID) override;
    void OnPropLevel(BYTE level) override;
    // The list's and the service record's side for the props client.
    void GivePropListToClient(const tagPropList& list);
    void GivePropServiceToClient(const CMD_GR_PropService& service);
    void UsePropOnSelected();
    void GiveOwnUserToPropsClient(const CUserItem& own);
    // The strip between the user lists and the talk bar opens when the room is first laid out.
    bool HasPropStrip() const;
    // True while the props client picks a target: clicks on users are not user actions then.
    bool IsPickingPropTarget() const;

    // ---- The plug-in and the web window (RoomPlugIns.cpp) ----
    int SendRoomData(BYTE command, const void* data, int length) override;
    int SendFrameData(BYTE command, const void* data, int length) override;
    int OnNavigate(LPCSTR url) override;
    void OnSysWeb(const tagWebOpenInfo& page) override;
    void OnFileTransfer(DWORD first, DWORD second, const void* data, WORD size) override;
    // The frame's data for a user: FALSE when the plug-in cannot be loaded (the queue waits).
    bool OnFrameFileTransfer(const BYTE* data, int size);
    BOOL LoadFileTransfer();
    // The room goes: the second web window no longer tells it.
    void ForgetWebSink();

    // ---- IIPCDataCallBack: window data of main 300 (RoomHooks.cpp) ----
    BOOL OnIPCData(WORD version, DWORD command, const void* data, DWORD size, HWND sender) override;
    // The 132-byte room record of answer 300/100.
    std::vector<BYTE> RoomRecord() const;
    WORD InviteUsers(WORD count);

    // ---- User commands (RoomCommands.cpp, RoomUserMenu.cpp) ----
    // The commands of the user menu; FALSE for an id that is not one of them.
    BOOL OnUserCommand(UINT id);
    CUserItem* SelectedUser();
    void ShowChatNotice(const std::string& html);
    void RememberChatNotice(const std::string& html);
    void SitWithUser(CUserItem& user);
    void LookOnWithUser(CUserItem& user);
    void ToggleRelation(BYTE relation);
    void CopyUserName(CUserItem& user);
    void DismissGoldTable();
    void OpenUserPage(LPCSTR key, const std::string& suffix);

    void SendLogon();
    // The seats the player accepts, by the kind's rule options (RoomOptionsDialog.cpp).
    void SendSeatFilter();
    // The own user's record as the server gave it goes into the lobby's logged-on record.
    void CopyOwnUserToLogonRecord(const CUserItem& own);
    // The seat the owner asked for, looked on at once the room is ready.
    void LookOnAtRequestedSeat();
    // The voice call this room carries ends with its link.
    void EndVoiceCall();
    // Closes the room through its owner (or at once without one).
    void CloseThroughOwner();

    // ---- The frame (RoomFrameRelay.cpp, RoomFrameCommands.cpp) ----
    void SendStartUpRecords();
    void OnOwnStatus(CUserItem& own, WORD oldTable, BYTE oldChair, BYTE oldStatus);
    void OnTableUserStatus(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus);
    void ApplyDislikeRule(CUserItem& user);
    void SendIndexCommand(BYTE command, WORD userIndex);
    bool IsOwnTableUser(const CUserItem& user) const;
    // Reads the channel until it is empty or a command asks to wait for the next notification.
    void ReadFrameCommands();
    // One command from the frame: false when the rest of the queue waits for the next notification.
    bool OnFrameCommand(BYTE command, const BYTE* data, int size);
    bool OnFrameUserCommand(BYTE command, const BYTE* data, int size);
    bool OnFramePropCommand(BYTE command, const BYTE* data, int size);
    bool OnFrameLobbyCommand(BYTE command, const BYTE* data, int size);
    // IPC_CMD_PROP_USE: the prop goes to the server unless the props client refuses it at a look-on.
    void OnFramePropUse(const BYTE* data, int size);
    // The frame's requests for the user card and the friend request of a user, over its window.
    void OnFrameUserRequest(BYTE command, CUserItem& user, HWND frameWindow);
    bool SendReady();
    void SendOld(const tagOldPacket& packet);
    void SendOld(BYTE command, const void* data, int size);
    std::optional<DWORD> UserKeyOf(WORD userIndex);
    void OnFrameClosed();
    // The room asked to stand up from this table because its frame went or could not start; until
    // the server's answer, what it still says about that seat starts no frame.
    void LeaveFramelessSeat(WORD table);
    // A seat-allocation room's placeholder players leave the tables, the lists and the users.
    void RemovePlaceholderUsers();
    bool IsLeavingSeat(WORD table) const;
    // The channel's peer is the frame this room started (checked by process id).
    bool IsOwnFrameConnected() const;
    // True when a peer other than the room's frame was connected and has been sent away.
    bool RefuseForeignPeer();

    CTreeServer* m_pServer;
    char m_szChannelName[260]{};
    DWORD m_dwGameVersion[2]{};
    char m_szKindName[16]{};
    LONG m_lState = ROOM_STATE_CREATED;
    WORD m_wRequestTable = 0xFFFF;
    BYTE m_cbRequestChair = 255;
    WORD m_wNetDelay = 0;
    CMD_GR_RoomInfo m_RoomInfo{};
    BOOL m_bSeatAllocation = FALSE;
    BOOL m_bReadyByGameData = FALSE;
    std::optional<tagPropList> m_PropList;
    CMD_GR_PropService m_PropService{};
    std::optional<std::array<BYTE, 72>> m_PendingPropAvatar;
    // The latest message board of each table, with the tick it arrived at.
    std::map<WORD, std::pair<std::array<BYTE, 113>, DWORD>> m_MsgBoards;
    CFrameProcess m_FrameProcess;
    WORD m_wLeavingTable = 0xFFFF;
    DWORD m_dwLeavingTick = 0;
    CGameRuleOption m_RuleOption;
    tagRoomContext m_Context;
    CGameUserManage m_UserManage;
    CRoomDispatcher m_Dispatcher;
    // The numbers the frame names the users of the own table by.
    CFrameUserIndex m_FrameIndex{m_Context};
    CSocketLine m_Link;
    CServerSafeIPC m_Channel;
    CTableFrameView m_TableFrame{&m_Context};
    // The table view scrolls with the skin's bars; the frame goes before the view it holds.
    CSkinScrollWnd m_TableScroll;
    CRoomSeatLogic m_Seats{*this, m_TableFrame};
    // What the message parts see of the room (RoomPartHost.cpp).
    class CPartHost final : public IRoomPartHost {
    public:
        explicit CPartHost(CRoomFormView& room) : m_Room(room) {}
        LPCSTR GetRoomName() override { return m_Room.GetRoomName(); }
        DWORD GetGameKind() override { return m_Room.m_Context.dwGameKind; }
        LONG GetRoomState() override { return m_Room.m_lState; }
        CUserItem* GetOwnUser() override { return m_Room.m_Context.pOwnUser; }
        int ShowRoomMessage(LPCSTR text, UINT flags) override { return m_Room.ShowMessage(text, flags); }
        IMessageHandle* GetChatWriter() override { return m_Room.m_Context.pMessageHandle; }
        IChatView* GetChatView() override;
        BOOL AcceptChatFrom(WORD userIndex) override;
        BOOL SendRoomCommand(BYTE main, BYTE sub, const void* data, WORD size) override;
        int SendFrameCommand(BYTE command, const void* data, int size) override;
        void ShowStripText(LPCSTR text) override;
        void OpenServerPage(LPCSTR url, BYTE action) override;
        void CloseLinkForServer() override;
        void AskToBeClosed() override;

    private:
        CRoomFormView& m_Room;
    };
    CPartHost m_PartHost{*this};
    CRoomSystemMessages m_SystemMessages{m_PartHost};
    CRoomChatLines m_ChatLines{m_PartHost};
    // Handlers of the link and the channel, and the room's modal boxes, on the stack: the window
    // waits for them to return before it goes, because a box runs a loop that may reach the room's
    // timers (and the room is deleted after its window).
    int m_nDispatchDepth = 0;
    class CBusyScope {
    public:
        explicit CBusyScope(CRoomFormView& room) : m_nDepth(room.m_nDispatchDepth) { ++m_nDepth; }
        ~CBusyScope() { --m_nDepth; }
        CBusyScope(const CBusyScope&) = delete;
        CBusyScope& operator=(const CBusyScope&) = delete;

    private:
        int& m_nDepth;
    };
    unsigned m_nHiddenFinders = 0; // the find windows hidden with the room: 1 find player, 2 find table
    std::unique_ptr<CDlgFindTable> m_pFindTable;
    CDlgUserList m_UserList{&m_Context};
    CDlgTalkBar m_TalkBar{&m_Context};
    CSkinSplitter m_PaneSplitter{1, this};
    CSkinSplitter m_ListsSplitter{0, this};
    CSkinSplitter m_TalkSplitter{0, this};
    // The room's height and the lists' splitter's top when the horizontal splitters were last
    // placed (0: not yet).
    int m_nPaneSplitHeight = 0;
    int m_nListsSplitterTop = 0;
    bool m_bRightPaneShown = true;
    CImageEx m_ImageTopLeft;
    CImageEx m_ImageTopRight;
    // Shared with a modal run on the stack, so that the box outlives a room that goes meanwhile.
    std::shared_ptr<CDlgMsgBox> m_pMsgBox;
    std::unique_ptr<CDlgMsgBox> m_pSeatWaitBox;
    std::unique_ptr<CDlgVistal> m_pWebPopup;
    CDlgMessage* m_pRunningMessage = nullptr;
    std::optional<CMD_LS_MessageBox> m_RelayedDialog;
    std::optional<tagWebOpenInfo> m_ChosenDialogPage;
    DWORD m_dwSelectedUser = 0;
    DWORD m_dwChatTargetKey = 0xFFFFFFFF; // none: everybody
    char m_szChatTarget[32]{};
    WORD m_wOwnGoldTable = 0xFFFF;
    WORD m_wPlaceholderRows = 0; // the placeholder rows of a seat-allocation room's list
    std::vector<std::string> m_ChatNotices;
    std::unique_ptr<CDlgInvite> m_pInvite;
    std::unique_ptr<CDlgFindPlayer> m_pFindPlayer;
    std::unique_ptr<CDlgUserInfo> m_pUserInfo;
    CIPCRecvCopyData m_CopyData{this};
    BYTE m_cbBankFlag = 0;
    std::unique_ptr<CDlgSafeBox> m_pSafeBox;
    std::unique_ptr<CDlgTransfer> m_pTransfer;
    CDlgAdBar m_AdBar{this};
    BOOL m_bPropPaneShown = TRUE;
    RECT m_rcPropPanel{};
    BYTE m_cbPropLevel = 0;
    bool m_bPickingTarget = false;
    CFileTransferHolder m_FileTransfer;

public:
    CDlgInvite* GetInviteWindow() const { return m_pInvite.get(); }
    CDlgFindPlayer* GetFindPlayerWindow() const { return m_pFindPlayer.get(); }
};
