/*
 * Runs the room's user panel: it spreads user changes over three list controls, shows one page at
 * a time and turns tab, menu and row clicks into actions. Changes meant for all lists go through
 * ForEachList, which first hands each list the current redraw flag. Tabs and menu commands both
 * end in ShowListPage, which also picks the list that the options menu works on. The lists share
 * one column block owned by the panel, so it has to live as long as they point to it. OnInitDialog
 * makes the lists and tabs before it shows the first page.
 */
#include "lobby/room/DlgUserList.h"

#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomFormView.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/Menu.h"

#include <cstring>
#include <new>
#include <string_view>

namespace {

constexpr const char* kPageCaptions[USER_LIST_PAGES] = {"在线玩家", "地区玩家", "社团玩家", "游戏记录"};
constexpr COLORREF kFrameColour = RGB(44, 139, 221);
constexpr COLORREF kTabStripColour = RGB(140, 210, 244);
constexpr int kListTop = 22;

void RegisterTemplate() {
    // The static's initialiser runs on the first call alone, so the template is registered once
    // however many panels are made. That has to happen before CreatePanel asks for the dialog by
    // its id.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_USER_LIST;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 160;
        t.cy = 300;
        const DWORD shown = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
        const DWORD hidden = WS_CHILD | BS_OWNERDRAW;
        t.controls = {
            {IDC_USER_LIST_HELP, "Button", "", shown, 0, 0, 13, 12},
            {IDC_USER_LIST_OPTIONS, "Button", "", shown, 0, 0, 13, 12},
            {IDC_USER_LIST_FIND, "Button", "", shown, 0, 0, 27, 12},
            {IDC_USER_LIST_PROPS, "Button", "", shown, 0, 0, 27, 12},
            {IDC_USER_LIST_MAIL, "Button", "", shown, 0, 0, 27, 12},
            {IDC_USER_LIST_GROW, "Button", "", shown, 0, 0, 27, 12},
            {IDC_USER_LIST_MISSIONS, "Button", "", shown, 0, 0, 27, 12},
            // Hidden: nothing of the room shows them.
            {IDC_USER_LIST_FIND_EX, "Button", "Pelloran", hidden, 0, 0, 47, 12},
            {IDC_USER_LIST_PHONE, "Button", "直接拨号", hidden, 0, 0, 47, 12},
            {IDC_USER_LIST_PAUSE, "Button", "暂停刷新", hidden, 0, 0, 53, 12},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// Bounds the length by the array, so a field filled to its last byte without a zero is still read
// only within itself.
std::string_view Text(const char* text, std::size_t size) {
    return {text, strnlen(text, size)};
}

} // namespace

CDlgUserList::CDlgUserList(tagRoomContext* context)
    : CDialog(IDD_USER_LIST, nullptr), m_pContext(context), m_OnlineList(context), m_ClubList(context),
      m_AreaList(context) {
    RegisterTemplate();
}

CDlgUserList::~CDlgUserList() {
    // The window goes while the object is still whole, so its last messages reach this class's
    // handlers and members.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CDlgUserList::CreatePanel(CWnd* parent) {
    return Create(IDD_USER_LIST, parent);
}

BOOL CDlgUserList::OnInitDialog() {
    CDialog::OnInitDialog();
    CreateButtons();
    m_BarImage.LoadImage(g_GlobalSettings.GetSkinPath("\\GRoom\\BG_USER_LIST_BTN_BAR.BMP"));
    const CRect none(0, 0, 10, 10);
    // The ids stand in the same order as the lists in the loop below, online, club, area; OnNotify
    // relies on this pairing to find the clicked list.
    const int ids[] = {IDC_USER_LIST_ONLINE, IDC_USER_LIST_CLUB, IDC_USER_LIST_AREA};
    int i = 0;
    for (CRoomUserListCtrl* list : {&m_OnlineList, &m_ClubList, &m_AreaList}) {
        list->Create(WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, none, this,
                     ids[i++]);
        list->InitListCtrl();
        if (m_pContext->pUserManage != nullptr) {
            list->SetScoreParser(m_pContext->pUserManage->GetScoreParser());
        }
        ScrollWindowOf(*list).SkinWindow(list, g_GlobalSettings.GetSkinPath("\\Common\\SCROLL_BAR.bmp"));
    }
    m_Tabs.Create(USER_LIST_PAGES, this, 0, 0, 0, 1, 0);
    m_Tabs.LoadImages(g_GlobalSettings.GetSkinPath("\\GRoom\\TAB_BTN_USER_LIST.BMP"), RGB(255, 0, 255));
    m_Tabs.SetTextColor(0xFF0000);
    for (int page = 0; page < USER_LIST_PAGES; ++page) {
        m_Tabs.SetButtonText(page, kPageCaptions[page]);
    }
    // Comes last because it selects a tab and shows a list, and both must exist by then.
    ShowListPage(0);
    return TRUE;
}

// Builds one block of the panel's fixed icon columns followed by the caller's columns and points
// all three lists at it. A null `columns` gives the icon columns alone, whatever `count` says.
BOOL CDlgUserList::SetColumns(const CMD_GR_ListColumn* columns, WORD count) {
    // The new block is complete before the old one goes, so that no list ever holds freed
    // descriptors.
    const int total = (columns == nullptr ? 0 : count) + USER_LIST_ICON_COLUMNS;
    std::unique_ptr<CMD_GR_ListColumn[]> block(new (std::nothrow)
                                                   CMD_GR_ListColumn[static_cast<std::size_t>(total)]);
    // The total must fit a WORD: with four icon columns, 65531 columns from the caller still pass
    // and 65532 fail.
    if (!block || total > 0xFFFF) {
        // The lists keep their old columns, and so the block they point to stays; the panel
        // itself reports none.
        if (m_pColumns) {
            // The test matters on a second failure in a row: m_pColumns is empty by then, and
            // moving it would free the block that the lists still show.
            m_pHeldColumns = std::move(m_pColumns);
        }
        m_wColumnCount = 0;
        return FALSE;
    }
    const BYTE fixed[USER_LIST_ICON_COLUMNS] = {USER_COLUMN_GLORY, USER_COLUMN_MEMBER, USER_COLUMN_STATUS,
                                                USER_COLUMN_FACE};
    for (int i = 0; i < USER_LIST_ICON_COLUMNS; ++i) {
        block[i] = CMD_GR_ListColumn{21, 0, fixed[i], {}};
    }
    // With three columns from the caller the total is 7, and block[4] to block[6] take columns[0]
    // to columns[2].
    for (int i = USER_LIST_ICON_COLUMNS; i < total; ++i) {
        block[i] = columns[i - USER_LIST_ICON_COLUMNS];
    }
    ForEachList([&](CRoomUserListCtrl& list) { list.SetColumns(block.get(), static_cast<WORD>(total)); });
    // Moving the owner doesn't move the array, so the pointers just given to the lists stay valid.
    m_pColumns = std::move(block);
    m_pHeldColumns.reset();
    m_wColumnCount = static_cast<WORD>(total);
    return TRUE;
}

// Either pointer may be null when the caller wants only the other value. After a failed SetColumns
// the answer is a null block and a count of 0.
BOOL CDlgUserList::GetColumns(const CMD_GR_ListColumn** columns, WORD* count) {
    if (columns != nullptr) {
        *columns = m_pColumns.get();
    }
    if (count != nullptr) {
        *count = m_wColumnCount;
    }
    return TRUE;
}

// The own user belongs even without a club. For others a club id of 0 means no club, so two users
// without one don't match each other.
bool CDlgUserList::BelongsToClub(const CUserItem& user) const {
    const CUserItem* own = m_pContext->pOwnUser;
    return &user == own || (own != nullptr && own->m_dwClubID != 0 && own->m_dwClubID == user.m_dwClubID);
}

// Entries 1 and 2 of the area must both match. An empty entry on the own side matches nobody,
// which also leaves the own user out.
bool CDlgUserList::BelongsToArea(const CUserItem& user) const {
    const CUserItem* own = m_pContext->pOwnUser;
    if (own == nullptr || own->m_szArea[1][0] == '\0' || own->m_szArea[2][0] == '\0' ||
        user.m_szArea[2][0] == '\0') {
        return false;
    }
    return Text(own->m_szArea[1], sizeof own->m_szArea[1]) ==
               Text(user.m_szArea[1], sizeof user.m_szArea[1]) &&
           Text(own->m_szArea[2], sizeof own->m_szArea[2]) == Text(user.m_szArea[2], sizeof user.m_szArea[2]);
}

BOOL CDlgUserList::AddUser(CUserItem* user) {
    if (user == nullptr) {
        return TRUE;
    }
    // The empty callback still does work: ForEachList passes the redraw flag to the lists before
    // the rows change.
    ForEachList([](CRoomUserListCtrl&) {});
    m_OnlineList.AddUser(user, -1);
    if (BelongsToClub(*user)) {
        m_ClubList.AddUser(user, -1);
    }
    if (BelongsToArea(*user)) {
        m_AreaList.AddUser(user, -1);
    }
    return TRUE;
}

// Club membership is worked out afresh here, since the user's club or relation may have changed.
// The area list gets no such test; its rows are only refreshed.
BOOL CDlgUserList::UpdateUser(CUserItem* user) {
    if (user == nullptr) {
        return TRUE;
    }
    ForEachList([](CRoomUserListCtrl&) {});
    // A friend counts as well, so a friend from another club is put in the club list on an update.
    if (BelongsToClub(*user) || user->m_cbRelation == USER_RELATION_FRIEND) {
        m_ClubList.AddUser(user, -1);
    } else {
        m_ClubList.RemoveUser(user);
    }
    ForEachList([&](CRoomUserListCtrl& list) { list.UpdateUser(user); });
    return TRUE;
}

BOOL CDlgUserList::RemoveUser(CUserItem* user) {
    // Goes to every list without a membership test, because the data that once put the user in a
    // list may have changed since.
    ForEachList([&](CRoomUserListCtrl& list) { list.RemoveUser(user); });
    return TRUE;
}

BOOL CDlgUserList::ReorderUser(CUserItem* user, BOOL force) {
    ForEachList([&](CRoomUserListCtrl& list) { list.ReorderUser(user, force); });
    return TRUE;
}

// The user is ignored; each list receives 0 and the value.
BOOL CDlgUserList::NotifyUser(CUserItem*, int value) {
    ForEachList([&](CRoomUserListCtrl& list) { list.NotifyUser(0, static_cast<DWORD>(value)); });
    return TRUE;
}

BOOL CDlgUserList::RefreshUserTexts(CUserItem* user) {
    ForEachList([&](CRoomUserListCtrl& list) { list.UpdateUserStatus(user); });
    return TRUE;
}

void CDlgUserList::SetRedraw(BOOL redraw) {
    m_bRedraw = redraw;
    // Hands the new flag to the lists at once instead of waiting for the next user change.
    ForEachList([](CRoomUserListCtrl&) {});
}

void CDlgUserList::RefreshOwnUser() {
    CUserItem* own = m_pContext->pOwnUser;
    if (own != nullptr) {
        // No club or area test here, so the own user gets into the area list even with an empty
        // area.
        ForEachList([&](CRoomUserListCtrl& list) { list.AddUser(own, -1); });
    }
}

void CDlgUserList::SetSeatAllocationMode(BOOL seatAllocation) {
    m_bSeatAllocation = seatAllocation;
    ForEachList([&](CRoomUserListCtrl& list) { list.SetOwnUserOnly(seatAllocation); });
}

void CDlgUserList::SetDropTarget(ITableFrameView* view) {
    // Null is ignored, so a target set earlier stays.
    if (view != nullptr) {
        m_pDropTarget = view;
    }
}

// Selects the tab, then shows the one list that belongs to the page and hides the others. On the
// partners page, or on the club page without a club, no list is shown.
BOOL CDlgUserList::ShowListPage(int page) {
    if (page < 0 || page >= USER_LIST_PAGES) {
        return FALSE;
    }
    m_Tabs.SelectTab(page);
    CRoomUserListCtrl* shown = nullptr;
    switch (page) {
    case 0:
        shown = &m_OnlineList;
        break;
    case 1:
        shown = &m_AreaList;
        m_AreaList.SetColumnOrder(3);
        break;
    case 2: {
        // Without a club the club page shows the service's tip page in place of the list.
        const CUserItem* own = m_pContext->pOwnUser;
        shown = own != nullptr && own->m_szClubName[0] != '\0' ? &m_ClubList : nullptr;
        // Set even when the tip page takes the list's place, so that the options menu acts on the
        // club list. On page 3 the list of the page before stays current.
        m_pCurrentList = &m_ClubList;
        break;
    }
    default:
        break;
    }
    ShowClubTip(page == 2 && shown == nullptr);
    for (CRoomUserListCtrl* list : {&m_OnlineList, &m_ClubList, &m_AreaList}) {
        if (list->GetSafeHwnd() != nullptr) {
            // The window to show or hide is the one PlaceOf gives for the list, the same one that
            // OnSize moves.
            ScrollWindowOf(*list).PlaceOf(*list).ShowWindow(list == shown ? SW_SHOW : SW_HIDE);
        }
    }
    if (shown != nullptr) {
        m_pCurrentList = shown;
        ScrollWindowOf(*shown).UpdateScrollBars();
    }
    ShowPartners(page == 3);
    if (m_hWnd != nullptr) {
        // The page may be chosen while the panel has no window to repaint.
        Invalidate(TRUE);
    }
    return TRUE;
}

std::vector<CDlgUserList::MenuItem> CDlgUserList::BuildOptionsMenu() const {
    const int order = m_pCurrentList->GetColumnOrder();
    // The default entry is ticked for every order but 1 and 2, so it also covers the 3 that
    // ShowListPage sets on the area list.
    std::vector<MenuItem> items = {
        {ID_USER_LIST_ORDER_DEFAULT, "默认排列项方式", order != 1 && order != 2},
        {ID_USER_LIST_ORDER_GAME, "置前游戏相关资料项", order == 1},
        {ID_USER_LIST_ORDER_USER, "置前其他用户资料项", order == 2},
        {0, "", false},
    };
    for (int page = 0; page < m_Tabs.GetCount(); ++page) {
        char text[64];
        std::snprintf(text, sizeof text, "显示 [ %s ] 组  ", kPageCaptions[page]);
        items.push_back(
            {ID_USER_LIST_PAGE_FIRST + static_cast<UINT>(page), text, page == m_Tabs.GetSelected()});
    }
    return items;
}

void CDlgUserList::ShowOptionsMenu() {
    CMenu menu;
    if (!menu.CreatePopupMenu()) {
        return;
    }
    for (const MenuItem& item : BuildOptionsMenu()) {
        // Command 0 marks the separator in the list from BuildOptionsMenu.
        if (item.command == 0) {
            menu.AppendMenu(MF_SEPARATOR);
        } else {
            menu.AppendMenu(MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED), item.command,
                            item.text.c_str());
        }
    }
    CRect button;
    m_btOptions.GetWindowRect(&button);
    // The panel owns the menu, so the chosen command comes back through OnCommand.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left, button.top, this);
}

BOOL CDlgUserList::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Buttons are asked first; only ids that OnButton doesn't know are tried as menu commands.
    if (OnButton(id)) {
        return TRUE;
    }
    if (id >= ID_USER_LIST_PAGE_FIRST && id < ID_USER_LIST_PAGE_FIRST + 5) {
        ShowListPage(static_cast<int>(id - ID_USER_LIST_PAGE_FIRST));
        return TRUE;
    }
    if (id >= ID_USER_LIST_ORDER_DEFAULT && id <= ID_USER_LIST_ORDER_USER) {
        // The three ids are consecutive and the difference is the order itself: 32810 - 32808
        // gives 2, which BuildOptionsMenu ticks as the user order.
        m_pCurrentList->SetColumnOrder(static_cast<int>(id - ID_USER_LIST_ORDER_DEFAULT));
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgUserList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const int id = static_cast<int>(header->idFrom);
    if (id >= IDC_USER_LIST_ONLINE && id <= IDC_USER_LIST_AREA &&
        (header->code == NM_CLICK || header->code == NM_RCLICK)) {
        const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        CRoomUserListCtrl& list = id == IDC_USER_LIST_ONLINE ? m_OnlineList
                                  : id == IDC_USER_LIST_CLUB ? m_ClubList
                                                             : m_AreaList;
        CUserItem* user = list.GetUserAt(activate->iItem);
        // A click that yields no user does nothing but is still reported as handled.
        if (user != nullptr && m_pContext->pRoom != nullptr) {
            m_pContext->pRoom->GetUserCommands().OnUserListAction(
                *user, header->code == NM_CLICK ? g_RoomOptions.nActionLeftClickList
                                                : g_RoomOptions.nActionRightClickList);
        }
        *pResult = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgUserList::PreTranslateMessage(MSG* pMsg) {
    // The buttons' tips hear of the mouse only through the panel.
    if (m_ToolTip.GetSafeHwnd() != nullptr) {
        m_ToolTip.RelayEvent(pMsg);
    }
    // Enter anywhere in the panel sends the chat line. The key is swallowed even without a room,
    // so the dialog never treats it as its default button.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        if (m_pContext->pRoom != nullptr) {
            m_pContext->pRoom->GetChat().SendChatMessage();
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgUserList::OnTabSelected(WPARAM wParam, LPARAM) {
    ShowListPage(static_cast<int>(wParam));
    return 0;
}

void CDlgUserList::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    LayOutButtons(cx, cy);
    for (CRoomUserListCtrl* list : {&m_OnlineList, &m_ClubList, &m_AreaList}) {
        // A size message can arrive before OnInitDialog has created the lists.
        if (list->GetSafeHwnd() != nullptr) {
            // Leaves one pixel on each side for the frame, and 45 rows for the tab strip and
            // button bar. In a 200 x 300 panel the list is 198 x 255 and ends at 277, where
            // OnPaint starts the bar (300 - 23). A smaller panel gives 0, not a negative size.
            ScrollWindowOf(*list).PlaceOf(*list).MoveWindow(1, kListTop, cx - 2 > 0 ? cx - 2 : 0,
                                                            cy - 45 > 0 ? cy - 45 : 0);
        }
    }
    ShowPartners(m_Tabs.GetSelected() == 3);
    if (m_pClubTip != nullptr && m_pClubTip->GetSafeHwnd() != nullptr) {
        m_pClubTip->MoveWindow(1, kListTop, cx, cy - 45 > 0 ? cy - 45 : 0);
    }
    Invalidate(TRUE);
}

void CDlgUserList::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        RECT client{};
        GetClientRect(&client);
        auto fill = [&](RECT rect, COLORREF colour) {
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(dc, &rect, brush);
            DeleteObject(brush);
        };
        // Fills only the strip to the right of the tabs.
        fill(RECT{m_Tabs.GetExtent(), 0, client.right, kListTop}, kTabStripColour);
        if (!m_BarImage.IsNull()) {
            CDC cdc(dc);
            m_BarImage.TileDrawImage(&cdc, 1, client.bottom - 23, client.right - 2, m_BarImage.GetHeight());
        } else {
            fill(RECT{1, client.bottom - 23, client.right - 1, client.bottom - 1}, RGB(171, 202, 252));
        }
        // Drawn last so that the one-pixel frame lies over the strip and the bar.
        HBRUSH frame = CreateSolidBrush(kFrameColour);
        FrameRect(dc, &client, frame);
        DeleteObject(frame);
    }
    EndPaint(m_hWnd, &paint);
}

// TRUE tells Windows that the background is dealt with, so nothing is erased before OnPaint draws.
BOOL CDlgUserList::OnEraseBkgnd(CDC*) {
    for (CSkinScrollWnd* scroll : {&m_OnlineScroll, &m_ClubScroll, &m_AreaScroll}) {
        scroll->UpdateScrollBars();
    }
    return TRUE;
}

// A list that is neither the online nor the club list gets the area list's scroll window, so pass
// only the panel's own lists.
CSkinScrollWnd& CDlgUserList::ScrollWindowOf(const CRoomUserListCtrl& list) {
    return &list == &m_OnlineList ? m_OnlineScroll : &list == &m_ClubList ? m_ClubScroll : m_AreaScroll;
}

BEGIN_MESSAGE_MAP(CDlgUserList, CDialog)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_MESSAGE(WM_TAB_SELECTED, &CDlgUserList::OnTabSelected)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgUserList, CDialog)
