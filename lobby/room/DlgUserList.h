#pragma once
// The user panel of a room (dialog 169): the room's users in three lists on tab pages (everybody
// online, the own area, the own club) and a fourth page for the recent game partners, with the
// panel's buttons under them (UserListButtons.cpp): the status legend, the options menu, the
// service-wide player search, growth and missions. The panel holds no users of its own: every row
// points at a user of the room's user manager.

#include "lobby/core/web/WebBrowser2.h"
#include "lobby/core/widgets/TabButtonGroup.h"
#include "lobby/room/DlgHelpImage.h"
#include "lobby/room/RoomUserListCtrl.h"
#include "lobby/room/UserListView.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/SkinScrollWnd.h"

#include <memory>

class ITableFrameView;
struct tagRoomContext;

constexpr UINT IDD_USER_LIST = 169;
constexpr int IDC_USER_LIST_ONLINE = 1036;
constexpr int IDC_USER_LIST_CLUB = 1037;
constexpr int IDC_USER_LIST_AREA = 1038;
constexpr int IDC_USER_LIST_OPTIONS = 1143;
constexpr int IDC_USER_LIST_HELP = 1166;
constexpr int IDC_USER_LIST_FIND = 1190;
constexpr int IDC_USER_LIST_FIND_EX = 1310;
constexpr int IDC_USER_LIST_PHONE = 1313;
constexpr int IDC_USER_LIST_PAUSE = 1222;
constexpr int IDC_USER_LIST_PROPS = 1327;
constexpr int IDC_USER_LIST_MAIL = 1369;
constexpr int IDC_USER_LIST_GROW = 1370;
constexpr int IDC_USER_LIST_MISSIONS = 1371;
constexpr int IDC_USER_LIST_CLUB_TIP = 1393;
constexpr UINT_PTR USER_LIST_TIMER_PAUSE = 3;
constexpr int USER_LIST_PAUSE_SECONDS = 30;
constexpr UINT ID_USER_LIST_PAGE_FIRST = 1124;
constexpr UINT ID_USER_LIST_ORDER_DEFAULT = 32808;
constexpr UINT ID_USER_LIST_ORDER_GAME = 32809;
constexpr UINT ID_USER_LIST_ORDER_USER = 32810;
constexpr int USER_LIST_PAGES = 4;

class CDlgUserList : public CDialog, public IUserListView {
    DECLARE_DYNAMIC(CDlgUserList)

public:
    explicit CDlgUserList(tagRoomContext* context);
    ~CDlgUserList() override;

    // Dialog 169 as a child of the room.
    BOOL CreatePanel(CWnd* parent);

    // ---- IUserListView ----
    BOOL SetColumns(const CMD_GR_ListColumn* columns, WORD count) override;
    BOOL GetColumns(const CMD_GR_ListColumn** columns, WORD* count) override;
    BOOL AddUser(CUserItem* user) override;
    BOOL UpdateUser(CUserItem* user) override;
    BOOL RemoveUser(CUserItem* user) override;
    BOOL ReorderUser(CUserItem* user, BOOL force) override;
    BOOL NotifyUser(CUserItem* user, int value) override;
    BOOL RefreshUserTexts(CUserItem* user) override;

    // 0 while the room loads its users, then 1.
    void SetRedraw(BOOL redraw);
    // The own user inserted or refreshed in every list.
    void RefreshOwnUser();
    // Seat-allocation rooms show only the own user.
    void SetSeatAllocationMode(BOOL seatAllocation);
    void SetDropTarget(ITableFrameView* view);
    void OnPageShown() {}
    // Page 0 online, 1 area, 2 club, 3 recent partners; 0 for a page past the tabs.
    BOOL ShowListPage(int page);
    int GetShownPage() const { return m_Tabs.GetSelected(); }
    // The recent partners' window on page 3 (UserListPartners.cpp): shown over the list's place,
    // or hidden; it goes back to the main window before the panel goes, so it outlives the room.
    void ShowPartners(BOOL show);
    void ReleasePartners();

    CToolTipCtrl& GetToolTip() { return m_ToolTip; }
    CRoomUserListCtrl& OnlineList() { return m_OnlineList; }
    CRoomUserListCtrl& ClubList() { return m_ClubList; }
    CRoomUserListCtrl& AreaList() { return m_AreaList; }
    // The skinned scroll window around a list of the panel's.
    CSkinScrollWnd& ScrollWindowOf(const CRoomUserListCtrl& list);
    CRoomUserListCtrl* GetCurrentList() const { return m_pCurrentList; }
    // The options menu's items as built for the current list: (command, text, checked).
    struct MenuItem {
        UINT command;
        std::string text;
        bool checked;
    };
    std::vector<MenuItem> BuildOptionsMenu() const;
    // The player search: the input window, then its request on the room link with `sub` (the
    // search button's GR_SUB_FIND_USER, the hidden one's GR_SUB_FIND_USER_EX). FALSE when nothing
    // was sent.
    BOOL RunPlayerSearch(BYTE sub);
    // Rows stop moving for 30 seconds (the hidden pause button).
    void PauseRefresh();
    BOOL IsRefreshEnabled() const { return m_bRefresh; }
    CDlgHelpImage* GetHelpImage() const { return m_pHelpImage.get(); }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}

    DECLARE_MESSAGE_MAP()

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT OnTabSelected(WPARAM wParam, LPARAM lParam);

private:
    bool BelongsToClub(const CUserItem& user) const;
    bool BelongsToArea(const CUserItem& user) const;
    void ShowOptionsMenu();
    // Command 1370: the growth page ([URL] Grow_Url) in the list's own web pop-up, 435 x 298
    // (DlgUserListGrow.cpp).
    void ShowGrowthPage();
    void CreateButtons();
    // FALSE for an id that is none of the buttons.
    BOOL OnButton(UINT id);
    void ToggleHelpImage();
    void ShowClubTip(bool shown);
    void LayOutButtons(int cx, int cy);
    template <typename Each> void ForEachList(Each each) {
        for (CRoomUserListCtrl* list : {&m_OnlineList, &m_ClubList, &m_AreaList}) {
            list->SetRedraw(m_bRedraw);
            each(*list);
        }
    }

    tagRoomContext* m_pContext;
    BOOL m_bRedraw = TRUE;
    std::unique_ptr<CMD_GR_ListColumn[]> m_pColumns;
    // The block the lists still show after a failed SetColumns, until new columns replace it.
    std::unique_ptr<CMD_GR_ListColumn[]> m_pHeldColumns;
    WORD m_wColumnCount = 0;
    CToolTipCtrl m_ToolTip;
    CCoolButtonEx m_btHelp;
    CCoolButtonEx m_btOptions;
    CCoolButtonEx m_btFind;
    CCoolButtonEx m_btFindEx;
    CCoolButtonEx m_btPhone;
    CCoolButtonEx m_btPause;
    CCoolButtonEx m_btProps;
    CCoolButtonEx m_btMail;
    CCoolButtonEx m_btGrow;
    CCoolButtonEx m_btMissions;
    CRoomUserListCtrl m_OnlineList;
    CRoomUserListCtrl m_ClubList;
    CRoomUserListCtrl m_AreaList;
    std::unique_ptr<CDlgHelpImage> m_pHelpImage;
    CSkinScrollWnd m_OnlineScroll;
    CSkinScrollWnd m_ClubScroll;
    CSkinScrollWnd m_AreaScroll;
    CTabButtonGroup m_Tabs;
    CImageEx m_BarImage;
    // The club page's tip page, made when there is one to show.
    std::unique_ptr<CWebBrowser2> m_pClubTip;
    CRoomUserListCtrl* m_pCurrentList = &m_OnlineList;
    BOOL m_bSeatAllocation = FALSE;
    BOOL m_bRefresh = TRUE;
    int m_nPauseCount = 0;
    ITableFrameView* m_pDropTarget = nullptr;
};
