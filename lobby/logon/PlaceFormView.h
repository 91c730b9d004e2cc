#pragma once
// The lobby page (dialog 130), the first page of the control bar: on the left the docked
// navigation bar, the game-search box, the last-server button and the game tree; on the right the
// lobby web page; between them a splitter whose button collapses the left pane. It owns the log-on
// road (the link to the log-on server, the log-on and connecting windows, the mission queue),
// fills the tree with the game list the road receives, and enters the servers picked in it
// through the control bar.

#include "lobby/core/web/HtmlViewEx.h"
#include "lobby/core/wire/SecurityOption.h"
#include "lobby/logon/ButtonFastEnter.h"
#include "lobby/logon/FindGameSink.h"
#include "lobby/logon/GameTreeFeed.h"
#include "lobby/logon/LogonRoad.h"
#include "lobby/logon/ServerTreeManage.h"
#include "lobby/services/DlgMsgBox.h"
#include "lobby/services/DlgVistal.h"
#include "lobby/services/DlgWebNaviage.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/SkinScrollWnd.h"
#include "platform/skin/SkinSplitter.h"

#include <memory>
#include <string>

class CDlgFindGame;
class INavigationBarDock;
class IPlaceControlBar;

constexpr UINT IDD_PLACE_FORM = 130;

// Controls of dialog 130.
constexpr int IDC_PLACE_WEB = 100;
constexpr int IDC_PLACE_TREE = 1000;
constexpr int IDC_PLACE_SPLITTER = 1171;
constexpr int IDC_PLACE_FAST_ENTER = 1222;
constexpr int IDC_PLACE_ENTER = 1223;
constexpr int IDC_PLACE_SEARCH = 1240;
constexpr int IDC_PLACE_LAST_SERVER = 1358;

// Commands of the view and of its tree menus (menu 194).
constexpr UINT IDM_ENTER_SERVER = 32773;
constexpr UINT IDM_COLLECT_SERVER = 32774;
constexpr UINT IDM_SERVER_ONLINE = 32775;
constexpr UINT IDM_SERVER_CAPACITY = 32776;
constexpr UINT IDM_NODE_VERSION = 32777;
constexpr UINT IDM_EXPAND_NODE = 32780;
constexpr UINT IDM_AUTO_ENTER = 32781;
constexpr UINT IDM_COLLECT_KIND = 32797;
constexpr UINT IDM_DOWNLOAD_GAME = 32828;
constexpr UINT IDR_TREE_MENU = 194;

// Timers of the view (13, the idle close, is the log-on link's).
constexpr UINT IDT_PLACE_ROOT_PAGE = 10;
constexpr UINT IDT_PLACE_REFRESH_KINDS = 11;
constexpr UINT IDT_PLACE_ONLINE = 12;
constexpr UINT IDT_PLACE_UPDATER = 14;
constexpr UINT IDT_PLACE_UPDATE_QUESTION = 15;
constexpr UINT IDT_PLACE_DOWNLOAD = 16;
constexpr UINT IDT_PLACE_YIX = 17;
constexpr UINT IDT_PLACE_ONLINE_FIRST = 18;
constexpr DWORD PLACE_ONLINE_PERIOD_MS = 300000;

constexpr int PLACE_ENTER_BUTTON_CX = 69;
constexpr int PLACE_ENTER_BUTTON_CY = 16;
constexpr WORD PLACE_ANY_TABLE = 0xFFFF;
constexpr BYTE PLACE_ANY_CHAIR = 255;
constexpr WORD PLACE_NO_KIND = 0xFFFF;

class CPlaceFormView : public CDialog,
                       public CLogonRoad,
                       public ISplitterCallBack,
                       public IServerTreeCallBack,
                       public IFindGameSink {
    DECLARE_DYNAMIC(CPlaceFormView)

public:
    CPlaceFormView();
    ~CPlaceFormView() override;

    // The control bar creates the view hidden as a child of its page area and hands itself over
    // for what the view asks of it (entering servers, starting programs).
    BOOL CreateView(CWnd* parent);
    void SetControlBar(IPlaceControlBar* controlBar) { m_pControlBar = controlBar; }

    // The lobby web page shows the address; with `respectKeepPage` nothing happens while the
    // view keeps the page it has. FALSE without a web page.
    BOOL NavigateWeb(LPCSTR address, int, int, BOOL respectKeepPage);
    // Docks the navigation bar at the top of the left pane (a null bar docks the one docked before).
    void DockNavigationBar(INavigationBarDock* bar);
    // Expands a collapsed left pane, as the splitter's button does.
    void ShowLeftPane();

    // ---- Entering servers ----
    // The find-seat command: the selected server, or a kind to enter automatically; 0 when the
    // user was only told what to select.
    BOOL EnterSelectedGame();
    // 0 when the server has no kind; 1 when a web kind's server is not entered.
    BOOL EnterServer(CTreeServer* server, WORD table, BYTE chair);
    BOOL EnterServerInKind(CTreeKind* kind, DWORD serverID, WORD table, BYTE chair);
    BOOL EnterServerByID(DWORD kindID, DWORD serverID, WORD table, BYTE chair);
    BOOL AutoEnterKind(CTreeKind* kind, WORD table, BYTE chair);
    BOOL AutoEnterKindByID(DWORD kindID);
    // The last servers packet of a kind arrived: a pending enter of that kind goes on.
    void OnKindServersLoaded(DWORD kindID);
    // The control bar started the download of the kind's game: its button follows once installed.
    void WatchDownload(CTreeKind* kind);
    // A stand-alone program kind's server waits for a game token (missions 100/53 and 100/64).
    BOOL QueueTokenMission(CTreeServer* server, CTreeKind* kind);
    // Queues the change-info request of the logged-on user with what `option` changes.
    BOOL ChangeUserInfo(const tagSecurityOption& option);
    // The record the options dialog's security page starts from: the own face and signature.
    static tagSecurityOption OwnSecurityOption();

    // Whether the online counts are due again: logged on, the page visible, and a whole period
    // since the last refresh (the tick wraps around like the platform's millisecond tick).
    static bool OnlineRefreshDue(BOOL loggedOn, BOOL visible, DWORD now, DWORD lastTick) {
        return loggedOn && visible && now - lastTick >= PLACE_ONLINE_PERIOD_MS;
    }

    // Log-out: empty tree, closed link, the root page again (the control bar then shows the
    // log-on window).
    void ResetLogon();
    // The machine identity as the browser cookie "PcSn" of the service's web site ([Service]
    // WebSite), which its pages read; FALSE when there is no identity or no site.
    BOOL SetMachineCookie();
    // With BrosmarkVersion.INI of the program folder naming a version: the edition report (100/62)
    // of the user, the seconds since the log-on or the previous report, and the machine; the time
    // is stamped again. FALSE when nothing went out.
    BOOL SendEditionReport();

    CServerTreeManage& GetTree() { return m_Tree; }
    // What stands in the left pane for the tree: its scroll frame once made, else the tree.
    CWnd& GetTreePlace();
    CHtmlViewEx& GetWebView() { return m_WebView; }
    CDlgWebNaviage& GetWebNavigation() { return m_WebNavigation; }
    CSkinSplitter& GetSplitter() { return m_Splitter; }
    BOOL IsLeftPaneCollapsed() const { return m_bLeftCollapsed; }
    BOOL IsLoggedOn() { return GetLink().IsLoggedOn(); }
    // Set by the control bar while it switches the user (the rooms closing, the log-out), so that
    // nothing started meanwhile switches again.
    void SetSwitchingUser(BOOL switching) { m_bSwitchingUser = switching; }
    BOOL IsSwitchingUser() const { return m_bSwitchingUser; }
    WORD GetPendingKind() const { return m_wPendingKind; }
    // The log-on window's auto-enter choice (or the command line's kind): entered when the log-on
    // completes, with no pending server.
    void SetPendingKind(WORD kindID) { RememberPending(kindID, 0); }
    DWORD GetPendingServer() const { return m_dwPendingServer; }
    CDlgMsgBox& GetServerMsgBox() { return m_ServerMsgBox; }

    // ISplitterCallBack
    void OnSplitterButton(CSkinSplitter* splitter, CRgnButton* button) override;
    void OnSplitterMove(CSkinSplitter* splitter, int controlId, int x, int y) override;
    // IServerTreeCallBack
    void OnTreePaint() override;
    // IFindGameSink: the kind chosen in the game search's drop-down is selected in the tree.
    void OnFindGameSelect(DWORD kindID) override;
    // The main window moved: the drop-down would stay behind.
    void HideFindGameList();
    CDlgFindGame* GetFindGameList() const { return m_pFindGame.get(); }

    // The tree's notifications, and the right-click menu of a node.
    void OnTreeSelChanged(CTreeBase* node);
    void OnTreeDblClick(CTreeBase* node);
    void OnTreeRClick(CTreeBase* node, CPoint screen);
    void OnTreeExpanding(CTreeBase* node);

protected:
    BOOL OnInitDialog() override;
    // Every message passes the tool tip first.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    LRESULT OnConnectCancelMessage(WPARAM, LPARAM) { return OnConnectCancel(); }
    LRESULT OnEndConnectWindowMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // ILogonLinkOwner: the view's page, its boxes, the game list and the own user's records.
    void ShowFailHelp() override;
    void NavigatePlaceWeb(LPCSTR address) override;
    int ShowMessage(LPCSTR text, UINT flags) override;
    void ShowServerMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) override;
    void ShowWebPopup(LPCSTR address, WORD width, WORD height) override;
    BOOL IsAnswerAwaited() override;
    void WhenListMerged(std::function<void()> then) override { m_Feed.AfterMerged(std::move(then)); }
    void OnLogonComplete() override;
    void OnLogonResult(const tagLogonResult& result) override;
    void OnToken(BYTE subCmdID, const tagTokenReply& token) override;
    void OnListType(const std::vector<CMD_LS_TypeItem>& types) override { m_Feed.OnListType(types); }
    void OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& types) override { m_Feed.OnListTypeEx(types); }
    void OnListKind(BYTE subCmdID, BYTE flag, const std::vector<CMD_LS_KindItem>& kinds) override {
        m_Feed.OnListKind(subCmdID, flag, kinds);
    }
    void OnListStation(BYTE subCmdID, const std::vector<CMD_LS_StationItem>& stations) override {
        m_Feed.OnListStation(subCmdID, stations);
    }
    void OnListServer(BYTE flag, const std::vector<CMD_LS_ServerItem>& servers) override;
    void OnListServerEx(BYTE flag, const std::vector<CMD_LS_ServerItemEx>& servers) override;
    void OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>& servers) override {
        m_Feed.OnListSubStationServer(servers);
    }
    void OnListWeb(const std::vector<CMD_LS_WebItem>& webs) override { m_Feed.OnListWeb(webs); }
    void OnListOnline(BYTE subCmdID, const std::vector<CMD_LS_OnlineCount>& counts) override {
        m_Feed.OnListOnline(subCmdID, counts);
    }
    void OnLinkInfo(const CMD_LS_LinkInfo& info) override { m_LinkInfo = info; }
    void OnInfoChanged(const CMD_LS_InfoChanged& info) override;
    void OnUserValue(const CMD_LS_UserValue& value) override;
    void OnExitAd(DWORD exitAd) override;

private:
    // Lays the panes out for the client size once the web page has a window.
    void ArrangeControls(int cx, int cy);
    void ArrangeClient();
    int NavigationBarHeight();
    // The splitter's left and right edges in the view.
    void SplitterEdges(int& left, int& right) const;
    void SetApplicationTitle();

    // The commands of the tree's menus and buttons.
    void OnCollectServer();
    void OnCollectKind();
    void OnExpandNode();
    void OnAutoEnter();
    void OnDownloadGame();
    void OnLastServer();
    // The game search box (EN_SETFOCUS, EN_CHANGE, EN_KILLFOCUS of 1240) and its keys while the
    // drop-down exists (Enter, Esc, Up, Down); FALSE for what they do not handle.
    BOOL OnFindGameCommand(UINT code);
    void OnFindGameFocus();
    void OnFindGameChange();
    void OnFindGameKillFocus();
    void ShowFindGameList();
    BOOL FindGameKey(const MSG& msg);

    // Places a visible button at the right of the selected item's text.
    void PlaceButtonAtSelection(CButtonFastEnter& button);
    void ShowKindButton(CTreeKind* kind);
    // A page of a node in the lobby web page; only http and https addresses are shown.
    void ShowPage(LPCSTR address, BOOL respectKeepPage);
    void ShowInsidePage(const tagInsideItem& item, BOOL respectKeepPage);
    // Starts the program of an inside node of open mode 2; FALSE when it cannot be started.
    BOOL StartInsideProgram(const tagInsideItem& item);
    // An offline practice game of the tree: the frame with the module's name alone.
    BOOL StartOfflineGame(const tagInsideItem& item);

    // The log-on completion's choice of what to enter or select, and the timers' work.
    void ChooseAutoEnter();
    void RefreshOnline();
    void RefreshKinds();
    void CheckDownload();
    void SendExpandedKinds();
    BOOL QueueServerList(CTreeKind* kind);
    void RememberPending(DWORD kindID, DWORD serverID);
    void ClearPending();
    void ExpandToServer(CTreeKind* kind, CTreeServer* server);
    BOOL EnterThroughBar(CTreeServer* server, CTreeKind* kind, WORD table, BYTE chair);
    // After the servers of a reply stand in the tree: the last packet of a kind (flag 0) completes it.
    void LoadedServers(DWORD kindID, bool any, BYTE flag);

    std::string m_strTitle;
    BOOL m_bKeepPage = TRUE;
    // The web page shows the failure help of a log-on that failed: the next log-on that succeeds
    // brings the home page back (showing the help page stopped the timer that would).
    BOOL m_bFailHelpShown = FALSE;
    BOOL m_bSwitchingUser = FALSE;
    BOOL m_bLeftCollapsed = FALSE;
    CSkinSplitter m_Splitter;
    CServerTreeManage m_Tree;
    CSkinScrollWnd m_TreeScroll;
    CGameTreeFeed m_Feed;
    CHtmlViewEx m_WebView;
    CDlgWebNaviage m_WebNavigation{this};
    CButtonFastEnter m_btFastEnter;
    CButtonFastEnter m_btEnter;
    CTreeKind* m_pButtonKind = nullptr;
    CCoolButtonEx m_btLastServer;
    CEdit m_SearchEdit;
    std::unique_ptr<CDlgFindGame> m_pFindGame; // made on the search box's first focus
    CImageEx m_SearchLeft;
    CImageEx m_SearchMid;
    CImageEx m_SearchRight;
    CDlgMsgBox m_ServerMsgBox;
    CDlgVistal m_WebPopup{nullptr};
    CToolTipCtrl m_ToolTip;
    INavigationBarDock* m_pNavigationBar = nullptr;
    IPlaceControlBar* m_pControlBar = nullptr;

    WORD m_wPendingKind = PLACE_NO_KIND;
    DWORD m_dwPendingServer = 0;
    WORD m_wPendingTable = PLACE_ANY_TABLE;
    BYTE m_cbPendingChair = PLACE_ANY_CHAIR;
    DWORD m_dwOnlineTick;
    CTreeServer* m_pPendingServer = nullptr;
    CTreeKind* m_pDownloadKind = nullptr;
    CMD_LS_LinkInfo m_LinkInfo{};
};
