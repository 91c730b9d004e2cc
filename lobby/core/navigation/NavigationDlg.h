#pragma once
// The navigation bar: a 22-pixel strip at the top of the current page (the lobby view or a room)
// with the lobby button, a button per open room, the more-rooms button, and on room pages the seat
// and options buttons with their menus; the configurable web menu and the service menu open on the
// main window's request. It lays out its buttons, builds its menus and forwards every command to
// the control bar (INavigationHost).

#include "lobby/core/loaders/VistalHelper.h"
#include "lobby/core/navigation/NavigationHost.h"
#include "lobby/core/navigation/NavigationMenu.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/RgnButton.h"

#include <array>
#include <memory>
#include <string>

constexpr UINT IDD_NAVIGATION = 267;
constexpr UINT IDC_NAV_LOBBY = 1222;
constexpr UINT IDC_NAV_ROOM0 = 1223; // 1223 .. 1226
constexpr UINT IDC_NAV_MORE_ROOMS = 1326;
constexpr UINT IDC_NAV_FIND_SEAT = 1323;
constexpr UINT IDC_NAV_SEAT_ARROW = 1357;
constexpr UINT IDC_NAV_OPTIONS = 1324;
constexpr UINT IDC_NAV_OPTIONS_ARROW = 1325;
constexpr UINT IDC_NAV_SERVICE_MENU = 1366;
constexpr UINT IDC_NAV_WEB_MENU = 1173;
constexpr UINT IDC_NAV_WEB_BACK = 1172;
constexpr UINT IDC_NAV_WEB_FORWARD = 1177;
constexpr UINT IDC_NAV_WEB_STOP = 1084;
constexpr UINT IDC_NAV_WEB_REFRESH = 1175;
constexpr UINT IDC_NAV_WEB_HOME = 1174;
// The control bar's commands that make room slot i current.
constexpr UINT IDM_SHOW_ROOM0 = 1074;

// The seat, options and service menus.
constexpr UINT IDM_NAV_JOIN_GAME = 32874;
constexpr UINT IDM_NAV_FIND_SEAT = 32815;
constexpr UINT IDM_NAV_FIND_OPTIONS = 32875;
constexpr UINT IDM_NAV_OPTIONS_TABLE = 32895;
constexpr UINT IDM_NAV_OPTIONS_MESSAGE = 32896;
constexpr UINT IDM_NAV_OPTIONS_ROOM = 32897;
constexpr UINT IDM_NAV_OPTIONS_LOBBY = 32898;
constexpr UINT IDM_NAV_MY_INFO = 32912;
constexpr UINT IDM_NAV_CALL_ADMIN = 32881;
constexpr UINT IDM_NAV_ACCOUNT_SERVICE = 32882;
constexpr UINT IDM_NAV_CUSTOMER_CENTRE = 32883;
constexpr UINT IDM_NAV_BUG_REPORT = 32885;

constexpr COLORREF NAVIGATION_BACK_COLOUR = RGB(140, 209, 244);

// The bar's settings of [Navigation_Info]; the spacing and sizes are read, not used by the layout.
struct tagNavigationInfo {
    std::string strIniPath;
    int nButtonSpace = 10;
    int nButtonWidth = 45;
    int nButtonHeight = 18;
    int nBarHeight = 22;
    COLORREF crTitle = 0;
    std::string strTitle = "游戏功能导航条：";
};

class CNavigationDlg : public CDialog {
public:
    CNavigationDlg();
    ~CNavigationDlg() override;

    BOOL Create(CWnd* pParentWnd);
    // Who carries the commands out (the control bar); not owned.
    void SetHost(INavigationHost* host) { m_pHost = host; }

    int GetBarHeight() const { return m_Info.nBarHeight; }
    // The active button's left and right edges in the bar's coordinates (0, 0 when it is hidden);
    // the page below marks them in its top edge.
    BOOL GetActiveTabSpan(int& left, int& right) const;
    void SetParentWnd(CWnd* pWnd);
    BOOL SetLayout(int left, BOOL lobbyPage, BOOL keep);
    BOOL SetRoomTabs(const void* activeRoom, const std::array<tagNavigationRoomTab, 4>& tabs);
    void LayoutButtons();
    void UpdateButtonImages();
    void LoadNavigationInfo();

    const tagNavigationInfo& Info() const { return m_Info; }
    int MenuEntryCount() const { return m_nMenuEntries; }
    bool IsLobbyPage() const { return m_bLobbyPage != 0; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}

    DECLARE_MESSAGE_MAP()

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnRoomButtonMenu(WPARAM wParam, LPARAM lParam);

private:
    // The menu of [Menu] at the screen point; `entries` are appended to `menu`.
    void ShowConfigurableMenu(POINT at);
    void RunMenuCommand(UINT command);
    void ShowServiceMenu(POINT at);
    // A fixed menu under the anchor button (its window rectangle's left and bottom).
    void ShowButtonMenu(UINT anchor, const std::vector<std::pair<UINT, LPCSTR>>& items);
    void OpenServiceUrl(LPCSTR key);
    void SetRoomCaption(size_t slot, const std::string& kindName);
    SIZE ButtonSize(UINT id) const;
    bool IsActiveRoomButton(size_t slot) const;
    // The span follows the active button; the page's row under the bar is repainted when it moved.
    void RefreshActiveSpan();

    int m_nMenuEntries = 0;
    tagNavigationInfo m_Info;
    CNavigationMenu m_Menu;
    CRgnButton m_LobbyButton;
    std::array<CRgnButton, 4> m_RoomButtons;
    CCoolButtonEx m_MoreButton, m_SeatButton, m_OptionsButton, m_OptionsArrow, m_SeatArrow;
    CToolTipCtrl m_ToolTip;
    bool m_bSlotsSet = false;
    std::array<tagNavigationRoomTab, 4> m_Tabs;
    int m_nViewLeft = 0;
    BOOL m_bLobbyPage = TRUE;
    const void* m_pActiveRoom = nullptr;
    int m_nTabLeft = 0, m_nTabRight = 0;
    INavigationHost* m_pHost = nullptr;
    std::unique_ptr<CIVistalHelper> m_pVistal; // made on first use, kept for the program's life
};

// The bar, once its window is made.
extern CNavigationDlg* g_pNavigationDlg;

// What a room button names: the room's game kind, or the room's own name when another open tab is
// of the same kind (tabs that all say "井字棋" tell a person nothing).
std::string RoomTabName(const std::array<tagNavigationRoomTab, 4>& tabs, size_t slot);

// The caption of a room button: the kind name, or when it is wider than 60 pixels its first 6
// bytes (cut at a whole character) and "...". `width` measures a text.
std::string RoomTabCaption(const std::string& kindName, int (*width)(const std::string&, void*),
                           void* context);
