#pragma once
// The lobby page (dialog 130), the first page of the control bar: on the left the docked
// navigation bar, the game-search box, the last-server button and the game tree; on the right the
// lobby web page; between them a splitter whose button collapses the left pane. It owns the log-on
// road (the link to the log-on server, the log-on and connecting windows, the mission queue) and
// fills the tree with the game list the road receives.

#include "lobby/core/web/HtmlViewEx.h"
#include "lobby/core/widgets/SkinSplitter.h"
#include "lobby/logon/GameTreeFeed.h"
#include "lobby/logon/LogonRoad.h"
#include "lobby/logon/ServerTreeManage.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Edit.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"

#include <string>

class INavigationBarDock;
class IPlaceControlBar;

constexpr UINT IDD_PLACE_FORM = 130;

// Controls of dialog 130.
constexpr int IDC_PLACE_WEB = 100;
constexpr int IDC_PLACE_TREE = 1000;
constexpr int IDC_PLACE_SPLITTER = 1171;
constexpr int IDC_PLACE_SEARCH = 1240;
constexpr int IDC_PLACE_LAST_SERVER = 1358;

// Timers of the view (13, the idle close, is the log-on link's).
constexpr UINT IDT_PLACE_ROOT_PAGE = 10;

class CPlaceFormView : public CDialog, public CLogonRoad, public ISplitterCallBack, public IServerTreeCallBack {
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

    CServerTreeManage& GetTree() { return m_Tree; }
    CSkinSplitter& GetSplitter() { return m_Splitter; }
    BOOL IsLeftPaneCollapsed() const { return m_bLeftCollapsed; }

    // ISplitterCallBack
    void OnSplitterButton(CSkinSplitter* splitter, CRgnButton* button) override;
    void OnSplitterMove(CSkinSplitter* splitter, UINT controlID, int x, int y) override;
    // IServerTreeCallBack
    void OnTreePaint() override {}

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    LRESULT OnConnectCancelMessage(WPARAM, LPARAM) { return OnConnectCancel(); }
    LRESULT OnLogonFinishedMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // ILogonLinkOwner: the view's page and the game list.
    void ShowFailHelp() override;
    void NavigatePlaceWeb(LPCSTR address) override;
    void OnListType(const std::vector<CMD_LS_TypeItem>& types) override { m_Feed.OnListType(types); }
    void OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& types) override { m_Feed.OnListTypeEx(types); }
    void OnListKind(BYTE subCmdID, BYTE flag, const std::vector<CMD_LS_KindItem>& kinds) override {
        m_Feed.OnListKind(subCmdID, flag, kinds);
    }
    void OnListStation(BYTE subCmdID, const std::vector<CMD_LS_StationItem>& stations) override {
        m_Feed.OnListStation(subCmdID, stations);
    }
    void OnListServer(BYTE, const std::vector<CMD_LS_ServerItem>& servers) override { m_Feed.OnListServer(servers); }
    void OnListServerEx(BYTE, const std::vector<CMD_LS_ServerItemEx>& servers) override {
        m_Feed.OnListServerEx(servers);
    }
    void OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>& servers) override {
        m_Feed.OnListSubStationServer(servers);
    }
    void OnListWeb(const std::vector<CMD_LS_WebItem>& webs) override { m_Feed.OnListWeb(webs); }
    void OnListOnline(BYTE subCmdID, const std::vector<CMD_LS_OnlineCount>& counts) override {
        m_Feed.OnListOnline(subCmdID, counts);
    }

private:
    // Lays the panes out for the client size once the web page has a window.
    void ArrangeControls(int cx, int cy);
    void ArrangeClient();
    int NavigationBarHeight();
    // The splitter's left and right edges in the view.
    void SplitterEdges(int& left, int& right) const;
    void SetApplicationTitle();

    std::string m_strTitle;
    BOOL m_bKeepPage = TRUE;
    BOOL m_bLeftCollapsed = FALSE;
    CSkinSplitter m_Splitter;
    CServerTreeManage m_Tree;
    CGameTreeFeed m_Feed;
    CHtmlViewEx m_WebView;
    CCoolButtonEx m_btLastServer;
    CEdit m_SearchEdit;
    CImageEx m_SearchLeft;
    CImageEx m_SearchMid;
    CImageEx m_SearchRight;
    INavigationBarDock* m_pNavigationBar = nullptr;
    IPlaceControlBar* m_pControlBar = nullptr;
};
