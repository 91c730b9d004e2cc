#pragma once
// The lobby's control bar (dialog 139), a borderless child across the top of the main window and
// the hub of the lobby: it owns the lobby view and the open rooms (up to four plus one connecting),
// switches the page below it, starts the programs some game kinds need, carries the user area (the
// logged-on user's avatar, name, id, level and growth bar) and the row of web and function buttons,
// drives the instant-messaging thread, the download service, the update offer and the mission tip,
// and carries out the navigation bar's commands. The parts below it reach it as `IControlBar`
// through `g_pControlBar`.

#include "components/Vistal/Vistal.h"
#include "components/YixModule/YixModule.h"
#include "lobby/bar/RoomSlots.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/loaders/DownServiceHelper.h"
#include "lobby/core/loaders/VistalHelper.h"
#include "lobby/core/navigation/NavigationHost.h"
#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/NavigationBarDock.h"
#include "lobby/logon/PlaceControlBar.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/services/DlgVistal.h"
#include "lobby/services/MailRecords.h"
#include "lobby/services/VoipSignalling.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDlgGetMission;
class CDlgMailGet;
class CDlgMailSend;
class CDlgSafeBox;
class CDlgTransfer;
class CDlgUserInfo;
class CDlgVoip;
class CFriendThread;
class CNavigationDlg;
class CPlaceFormView;
class CRoomFormView;
class CTreeKind;
class CTreeServer;
struct tagMissionTip;

constexpr UINT IDD_CONTROL_BAR = 139;
// Controls of dialog 139.
constexpr int IDC_CB_MY_INFO = 1064;
constexpr int IDC_CB_USER_NAME = 1243;
constexpr int IDC_CB_USER_ID = 1240;
constexpr int IDC_CB_ID_LABEL = 1328;
constexpr int IDC_CB_QUIT_ROOM = 1063;
constexpr int IDC_CB_WEB1 = 1070;
constexpr int IDC_CB_WEB2 = 1071;
constexpr int IDC_CB_WEB3 = 1066;
constexpr int IDC_CB_WEB4 = 1072;
constexpr int IDC_CB_WEB5 = 1073;
constexpr int IDC_CB_SWITCH_USER = 1067;
constexpr int IDC_CB_QUIT_LOBBY = 1068;
constexpr int IDC_CB_PROPS = 1060;
constexpr int IDC_CB_MESSAGES = 1061;
constexpr int IDC_CB_MAIL_RECEIVE = 1354;
constexpr int IDC_CB_MAIL_SEND = 1353;
constexpr int IDC_CB_PAY = 1355;
constexpr int IDC_CB_PROP_SHOP = 1356;
// The tab commands: show room i, close room i.
constexpr UINT IDM_CB_SHOW_ROOM0 = 1074;
constexpr UINT IDM_CB_CLOSE_ROOM0 = 1124;
constexpr UINT IDM_CB_ROOM_TITLE = 32799;

constexpr UINT WM_CB_UPDATE_PACKAGE = WM_USER + 101;
constexpr UINT WM_CB_ROOM_MENU = WM_USER + 20;
constexpr UINT WM_CB_REENTER_KIND = WM_USER + 510;
constexpr UINT WM_YIX_ENTER_ROOM = WM_USER + 213;
constexpr UINT WM_YIX_NEW_MESSAGE = WM_USER + 214;
// What the instant-messaging module's thread tells the bar, each posted: wParam the event, lParam
// its value.
constexpr UINT WM_YIX_EVENT = WM_USER + 215;
// Club lines the module's thread queued for the rooms (posted when the queue was empty).
constexpr UINT WM_CB_CLUB_LINES = WM_USER + 216;
constexpr UINT_PTR IDT_CB_YIX_LISTS = 2;

// The main window's messages that the bar sends or posts.
constexpr UINT WM_MAIN_DOCK_FRIENDS = WM_USER + 41;

// The update package a server announced (a room stores it and posts WM_CB_UPDATE_PACKAGE).
struct tagBarUpdateNotice {
    BYTE cbAsk = 0;
    BYTE cbType = 0;
    BYTE cbFlag = 0;
    char szVersion[260]{};
    char szFirstText[260]{};
    char szUrl[512]{};
};

class CDlgControlBar : public CDialog,
                       public IControlBar,
                       public IPlaceControlBar,
                       public IRoomOwner,
                       public INavigationHost,
                       public INavigationBarDock,
                       public IYixModuleNotify,
                       public IVistalSink,
                       public IVoipSignalling {
public:
    CDlgControlBar();
    ~CDlgControlBar() override;

    // The bar's window as a child of the main window, with the navigation bar it docks on pages.
    BOOL CreateBar(CWnd* mainWindow, CNavigationDlg* navigation);

    // ---- Pages and rooms ----
    BOOL ShowView(CWnd* target);
    BOOL ShowPlaceView(int unused) override;
    BOOL ActivateRoom(DWORD serverID) override;
    CRoomFormView* GetRoom(size_t index) const { return m_Rooms.Get(index); }
    CRoomFormView* GetCurrentRoom() const { return m_Rooms.Current(); }
    CRoomFormView* GetConnectingRoom() const { return m_Rooms.Connecting(); }
    CRoomFormView* FindRoomByServer(DWORD serverID) const;
    UINT GetRoomCount() const { return m_Rooms.m_nRoomCount; }
    BYTE GetCurrentTab() const { return m_Rooms.m_cbCurrentRoom; }
    CWnd* GetCurrentView() const { return m_pCurrentView; }
    CPlaceFormView* GetPlaceView() const override { return m_pPlaceView.get(); }
    BOOL EnterServer(CTreeServer* server, CTreeKind* kind, WORD table, BYTE chair) override;
    BOOL EnterRoom(CTreeServer* server, CTreeKind* kind, WORD table, BYTE chair, DWORD version,
                   DWORD fileVersion);
    BOOL AddRoom(CRoomFormView* room) override;
    BOOL CloseRoom(CRoomFormView* room) override;
    int CloseCurrentView(BOOL exit);
    // The own user plays at a table of one of the open rooms (a frame runs a game).
    bool IsGamePlaying() const;
    // FALSE when a room refused to close: the switch then stops with the user still logged on.
    BOOL SwitchUser(BOOL askAlways);
    BOOL NavigatePlaceWeb(LPCSTR url, int first, int second) override;
    tagLogonProxy GetProxy() override;
    void OnUpdateNotice(const tagUpdateNotice& notice) override;
    void ReenterKind(DWORD gameKind) override;
    BOOL SetViewRect(const RECT& rect);
    BOOL NotifyRoomsHidden(BOOL hidden);
    void UpdateCrashRoomNames();
    BOOL IsLoggedOn() const;

    // ---- Programs ----
    // Starts `path` (absolute) with the arguments one by one; `ownFolder` takes the file name into
    // the lobby's program folder. -1 when it cannot be started, else 0, or the exit code with `wait`.
    int RunProgram(LPCSTR path, const std::vector<std::string>& arguments, BOOL ownFolder, BOOL wait);
    // IPlaceControlBar: a program of the program folder with one argument text.
    BOOL RunProgram(LPCSTR path, LPCSTR arguments) override;
    BOOL RunGameProgram(CTreeServer* server, CTreeKind* kind, LPCSTR token) override;
    BOOL RunHallProgram(CTreeServer* server, CTreeKind* kind);

    // ---- Navigation-bar commands ----
    HWND GetNavigationTarget() override { return m_hWnd; }
    void FindSeat(int a, int mode, BOOL useOption) override;
    void ShowOptions(UINT pageCommand) override;
    int ShowMyInfo() override;

    // ---- Voice calls (DlgControlBarVoip.cpp) ----
    // The lobby's one voice window, made on first use; its messages go to the call's room.
    CDlgVoip& GetVoipWindow() override;
    BOOL VoipSendAnswer(BYTE accept) override;
    BOOL VoipSendReady(int answeringSide) override;
    BOOL VoipSendCancel() override;
    BOOL VoipSendHangUp(int reason) override;
    void PopupRoomMenu() override;
    void CallNetAdmin() override;
    BOOL ShowTransfer() override;
    BOOL ShowSafeBox() override;
    void PlaceWebCommand(NavigationWebCommand command) override;

    // ---- Mail (DlgControlBarMail.cpp) ----
    // Asks the current room for the mail newer than the newest the mail box holds (152/83); 0
    // without a current room.
    BOOL RequestMailList() override;
    // A mail result of the server to the window it is for ('Q' compose, 'V' and 'W' mail box).
    BOOL OnMailReply(const tagMailResult& result) override;
    // The compose window (made on first use, beside a visible mail box), shown and activated; the
    // name, when given, becomes its recipient, and the reply mark takes the value.
    BOOL ShowMailSend(LPCSTR name, int reply) override;
    // The mail box the same way (beside a visible compose window).
    BOOL ShowMailBox() override;
    // A mail of the current room's server into the shown mail box.
    BOOL ShowMailList(const tagMailInfo& mail, int value) override;
    void OnReceiveMail() override;
    void OnSendMail();
    CDlgMailGet* GetMailBox() const { return m_pMailBox.get(); }
    CDlgMailSend* GetMailSend() const override { return m_pMailSend.get(); }
    // The room the mail windows send through: the current room.
    virtual CRoomFormView* GetMailRoom() const { return GetCurrentRoom(); }
    // IControlBar: the mail room above as the mail windows send through it.
    IMailRoom* GetMailLink() override;

    // ---- INavigationBarDock: the navigation bar as the pages dock it ----
    CWnd* GetBarWnd() override;
    int GetBarHeight() override;
    BOOL SetParentWnd(CWnd* parent) override;
    BOOL SetLayout(int left, BOOL lobbyPage, BOOL keep) override;

    // ---- The user area ----
    BOOL SetLoggedOn(BOOL on);
    BOOL UpdateUserTips() override;

    // ---- Instant messaging ----
    void StartYixThread() override;
    // The log-on completed (the lobby view tells it).
    void SetLoggedOn() override;
    // Null while no module is loaded: a look only; calls go through CallYixModule.
    IYixModuleCtrl* GetYixModule() const override;
    // Runs `call` with the module while its thread cannot release it; FALSE without a module.
    BOOL CallYixModule(const std::function<void(IYixModuleCtrl&)>& call) const override;
    // A private chat with the user in the module's window; FALSE when the thread does not run.
    BOOL OpenYixChat(DWORD userID, LPCSTR userName) const override;
    BOOL IsInYixList(DWORD userID, int list) const override;
    BOOL RefreshYixLists() override;
    BOOL StartYixProgram(BOOL offerDownload, BOOL checkOnly, BOOL mode);
    BOOL IsYixOnline() const override { return m_bYixOnline; }
    bool IsYixThreadRunning() const override { return m_pYixThread != nullptr; }
    // A request to the instant-messaging thread's friend window; FALSE when it does not run.
    BOOL PostToYixThread(UINT message, WPARAM wParam, LPARAM lParam) const override;
    // The thread's friend window; null while none runs or its window is not made yet.
    HWND GetYixFriendWindow() const;
    // Posts the running thread its quit and waits at most `limitMs` for it to end, pumping this
    // thread's messages meanwhile; an ended thread is joined. One still running then is not waited
    // on: the notice "好友系统没有及时关闭，它将在后台结束。" shows and the thread is left to end by
    // itself (AbandonedYixThreads joins and frees it once it has).
    void StopYixThread(DWORD limitMs = 5000);
    // The threads left running by StopYixThread; those that ended are joined and freed first.
    static std::vector<CFriendThread*>& AbandonedYixThreads();

    // ---- Missions, updates, downloads ----
    BOOL ShowMissionTip(const tagMissionTip* record) override;
    BOOL ShowMissionWeb() override;
    CDlgGetMission* GetMissionTip() const { return m_pMissionTip.get(); }
    tagBarUpdateNotice& UpdateNotice() { return m_UpdateNotice; }
    // The log-on server's update notice: with ask set, the 15-second yes/no question first; then
    // the package is fetched into the data folder. FALSE when nothing was fetched (refused, or an
    // address other than HTTPS).
    BOOL OfferLobbyUpdate(const tagUpdateNotice& notice) override;
    CDownServiceHelper& DownService() { return m_DownService; }

    // ---- IControlBar: the game list, the rooms' relations and club lines ----
    LPCSTR GetGameKindAt(std::size_t index, DWORD* id) const override;
    void SetGameListColours(COLORREF text, COLORREF back) override;
    void RefreshUserRelationInRooms(DWORD userID) override;
    void AddClubLine(LPCSTR sender, LPCSTR text) override;

    // IVistalSink
    int OnNavigate(LPCSTR url) override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}

    DECLARE_MESSAGE_MAP()

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT OnConnectCancel(WPARAM wParam, LPARAM lParam);
    LRESULT OnRoomMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnReenterKind(WPARAM wParam, LPARAM lParam);
    LRESULT OnYixEnterRoom(WPARAM wParam, LPARAM lParam);
    LRESULT OnYixNewMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnYixEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdatePackage(WPARAM wParam, LPARAM lParam);
    // Hands the queued club lines to every open room, on the lobby's thread.
    LRESULT OnClubLines(WPARAM wParam, LPARAM lParam);

private:
    // A club line or the club's declaration, copied off the module's thread.
    struct ClubLine {
        std::string sender;
        std::string text;
        BOOL declaration;
    };
    void QueueClubLine(LPCSTR sender, LPCSTR text, BOOL declaration);

    // The mail room as the mail windows send through it; GetMailLink points it at the room.
    class CMailLink : public IMailRoom {
    public:
        CRoomFormView* m_pRoom = nullptr;
        int SendMailSend(const tagMailInfo& mail) override;
        int SendMailRead(int mailID) override;
        int SendMailTakeAttachment(int mailID) override;
        int SendMailDelete(int mailID) override;
    };
    CMailLink m_MailLink;

    // IYixModuleNotify: on the module's thread; each only posts to the bar.
    void OnLogonResult(int result) override;
    void OnStatusChange(int status) override;
    void OnNewMessage(WPARAM wParam, LPARAM lParam) override;
    void OnClubMessage(int a, LPCSTR sender, LPCSTR text, int b) override;
    void OnClubDeclaration(int a, LPCSTR text) override;
    void OnEnterRoom(DWORD kindID, DWORD serverID, int value) override;
    void OnQuit(int value) override;
    void OnYixLoggedOn();
    // The growth page ([URL] Grow_Url) in the bar's own web pop-up (DlgControlBarBoxes.cpp).
    void ShowGrowPage();

    void OnShowRoom(UINT index);
    void OnCloseRoom(UINT index);
    // The connecting window destroyed and our ownership of it dropped (a room closed or added).
    void DropConnectWindow();
    void OnQuit();
    void OnProps();
    void OnWebButton(int id);
    void OpenServiceUrl(LPCSTR key, DWORD size);
    void RefreshRoomTabs();
    void LoadPictures();
    void LayoutButtons(int cx);
    void PaintUserArea(HDC dc, const RECT& client);
    // The avatar, name, level and growth bar of the logged-on user.
    void PaintLoggedOnUser(HDC dc);
    int ShowQuestion(LPCSTR text, UINT flags);
    // A package download through the service; `browserUrl` opens when the service does not take it,
    // once the user said yes: to the notice's own question (`agreed`), or else to one asked now.
    BOOL DownloadPackage(int type, int flag, LPCSTR title, const std::string& url,
                         const std::string& browserUrl, const std::string& folder, BOOL agreed);

    CWnd* m_pCurrentView = nullptr;
    RECT m_rcPage{};
    std::unique_ptr<CPlaceFormView> m_pPlaceView;
    CRoomSlots<CRoomFormView> m_Rooms;
    CNavigationDlg* m_pNavigation = nullptr;
    CWnd* m_pMainWindow = nullptr;

    int m_bMailListLoaded = 0;
    int m_bUserNameHover = 0;
    int m_bUserShown = 0; // the user area shows the logged-on user (between log-on and log-out)
    RECT m_rcUserName{59, 8, 200, 21};
    int m_bYixOnline = 0;
    int m_bNoModalQuestion = 1;
    std::array<DWORD, 256> m_dwYixFriends{};
    std::array<DWORD, 64> m_dwYixBlackList{};
    // The club lines waiting for the lobby's thread; the module's thread adds to it.
    std::mutex m_ClubLock;
    std::vector<ClubLine> m_ClubLines;
    CDownServiceHelper m_DownService;
    tagBarUpdateNotice m_UpdateNotice;
    CImageEx m_ImageMid, m_ImageLeft, m_ImageMember, m_ImageGrow, m_ImageMission;
    CToolTipCtrl m_ToolTip;
    std::array<CCoolButtonEx, 14> m_Buttons;
    std::unique_ptr<CDlgGetMission> m_pMissionTip;
    std::unique_ptr<CDlgMailGet> m_pMailBox;
    std::unique_ptr<CDlgMailSend> m_pMailSend;
    std::unique_ptr<CFriendThread> m_pYixThread;
    std::unique_ptr<CIVistalHelper> m_pMissionWeb;
    std::unique_ptr<CDlgVistal> m_pGrowPopup;
    // The lobby page's own coin windows, without a link (DlgControlBarOpeners.cpp).
    std::unique_ptr<CDlgSafeBox> m_pSafeBox;
    std::unique_ptr<CDlgTransfer> m_pTransfer;
    std::unique_ptr<CDlgUserInfo> m_pMyInfo; // the card of the player himself, made on first use
    std::unique_ptr<CDlgVoip> m_pVoip;
    POINT m_ptRoomQuit{};
    HFONT m_hNameFont = nullptr;
    HFONT m_hSmallFont = nullptr;
};
