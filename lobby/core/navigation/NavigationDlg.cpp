/*
 * Runs the bar of lobby tab, room tabs, seat and options buttons and their menus. SetLayout and
 * SetRoomTabs store their input and call LayoutButtons, which measures the buttons, has
 * ComputeNavigationLayout choose the places and moves the windows in one batch. RefreshActiveSpan
 * then records where the active tab lies, for the page below to draw. Clicks and most menu choices
 * meet in OnCommand, which calls the host, posts to its target window or opens a menu. Nothing is
 * laid out until Create has subclassed the lobby button.
 */
#include "lobby/core/navigation/NavigationDlg.h"

#include "lobby/core/navigation/NavigationLayout.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiText.h"
#include "platform/skin/NewMenu.h"
#include "platform/sys/Profile.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

CNavigationDlg* g_pNavigationDlg = nullptr;

namespace {

constexpr COLORREF kRegionKey = RGB(255, 0, 255);
// This limit is in pixels, the next one in bytes: six bytes hold three double-byte GBK characters.
constexpr int kCaptionLimit = 60;
constexpr size_t kCaptionBytes = 6;
constexpr POINT kTabTextOffset{8, 2};

constexpr LPCSTR kLobbyActive = "\\Orbel\\BTN_NAVIGATE_CORVANE_ACTIVE.BMP";
constexpr LPCSTR kLobby = "\\Orbel\\BTN_NAVIGATE_CORVANE.BMP";
constexpr LPCSTR kRoom = "\\Orbel\\BTN_NAVIGATE_GAME.BMP";
constexpr LPCSTR kRoomActive = "\\Orbel\\BTN_NAVIGATE_GAME_ACTIVE.BMP";

// The static's initialiser runs once however many bars are constructed. The constructor calls
// this, so the template is known before Create asks for it.
void RegisterTemplate() {
    static const bool registered = [] {
        constexpr DWORD kShown = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
        constexpr DWORD kHidden = WS_CHILD | BS_PUSHBUTTON;
        platform::DialogTemplate t;
        t.id = IDD_NAVIGATION;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 479;
        t.cy = 22;
        t.controls = {
            {IDC_NAV_LOBBY, "Button", "", kShown, 0, 7, 34, 14},
            {IDC_NAV_ROOM0, "Button", "", kHidden, 35, 7, 34, 14},
            {IDC_NAV_ROOM0 + 1, "Button", "", kHidden, 69, 7, 34, 14},
            {IDC_NAV_ROOM0 + 2, "Button", "", kHidden, 105, 7, 34, 14},
            {IDC_NAV_ROOM0 + 3, "Button", "", kHidden, 140, 7, 34, 14},
            {IDC_NAV_MORE_ROOMS, "Button", "", kShown, 174, 12, 9, 9},
            {IDC_NAV_FIND_SEAT, "Button", "", kShown, 198, 7, 33, 14},
            {IDC_NAV_SEAT_ARROW, "Button", "", kShown, 233, 7, 8, 14},
            {IDC_NAV_OPTIONS, "Button", "", kShown, 253, 7, 33, 14},
            {IDC_NAV_OPTIONS_ARROW, "Button", "", kHidden, 290, 7, 8, 14},
            {IDC_NAV_SERVICE_MENU, "Button", "不要删除", kHidden, 313, 7, 33, 14},
            {IDC_NAV_WEB_MENU, "Button", "", kHidden, 323, 3, 20, 10},
            {IDC_NAV_WEB_BACK, "Button", "", kHidden, 349, 3, 20, 10},
            {IDC_NAV_WEB_FORWARD, "Button", "", kHidden, 377, 3, 20, 10},
            {IDC_NAV_WEB_STOP, "Button", "", kHidden, 401, 3, 20, 10},
            {IDC_NAV_WEB_REFRESH, "Button", "", kHidden, 427, 3, 20, 10},
            {IDC_NAV_WEB_HOME, "Button", "", kHidden, 458, 4, 20, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

std::string NavigationIniPath() {
    return platform::FormatString("%s\\NavigationV2.ini", g_GlobalSettings.m_szDataFolder);
}

// Matches the width callback of RoomTabCaption; `context` must be the CWnd whose font is measured.
int TextWidthInWindow(const std::string& text, void* context) {
    auto* wnd = static_cast<CWnd*>(context);
    HDC dc = GetDC(wnd->m_hWnd);
    const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(wnd->SendMessage(WM_GETFONT));
    // WM_GETFONT answers null when the window uses the system font; the device context then keeps
    // its own font, and nothing has to be put back before ReleaseDC.
    const HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (old != nullptr) {
        SelectObject(dc, old);
    }
    ReleaseDC(wnd->m_hWnd, dc);
    return size.cx;
}

// Walks the item tree depth first, so submenus may nest. If a submenu cannot be made, its items
// are skipped and the rest still follow.
void AppendItems(CNewMenu& menu, const std::vector<tagNavigationMenuItem>& items) {
    for (const tagNavigationMenuItem& item : items) {
        if (item.bSeparator) {
            menu.AppendMenu(MF_SEPARATOR);
        } else if (item.bPopup) {
            if (CNewMenu* sub = menu.AppendODPopupMenu(item.strText.c_str())) {
                AppendItems(*sub, item.subItems);
            }
        } else {
            menu.AppendMenu(MF_STRING, item.nCommand, item.strText.c_str());
        }
    }
}

} // namespace

// Tells apart tabs of the same kind. With kinds A, A, B and servers S1, S2, S3 the names are S1,
// S2 and B. Empty slots do not count as duplicates, and a tab without a server name keeps its kind
// name.
std::string RoomTabName(const std::array<tagNavigationRoomTab, 4>& tabs, size_t slot) {
    const tagNavigationRoomTab& tab = tabs[slot];
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (i != slot && tabs[i].pRoom != nullptr && tabs[i].strKindName == tab.strKindName &&
            !tab.strServerName.empty()) {
            return tab.strServerName;
        }
    }
    return tab.strKindName;
}

// A name 60 pixels wide stays whole; at 61 it becomes at most six bytes and "...". One single-byte
// character followed by three double-byte ones is cut to five bytes, since the sixth would split a
// character. The width comes through a callback, so the rule itself needs no window.
std::string RoomTabCaption(const std::string& kindName, int (*width)(const std::string&, void*),
                           void* context) {
    if (width(kindName, context) <= kCaptionLimit) {
        return kindName;
    }
    char head[kCaptionBytes + 1]{};
    platform::CopyGbk(head, kindName); // a whole character at the cut
    return std::string(head) + "...";
}

// The menu is only a placeholder here; Create replaces it with one that reads the real ini path.
CNavigationDlg::CNavigationDlg() : CDialog(IDD_NAVIGATION, nullptr), m_Menu(std::string()) {
    RegisterTemplate();
}

CNavigationDlg::~CNavigationDlg() {
    if (g_pNavigationDlg == this) {
        g_pNavigationDlg = nullptr;
    }
    // The window is destroyed while this object is still whole, so messages sent during the
    // destruction still find its handlers and members.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CNavigationDlg::Create(CWnd* pParentWnd) {
    m_Info.strIniPath = NavigationIniPath();
    m_Menu = CNavigationMenu(m_Info.strIniPath);
    if (!CDialog::Create(IDD_NAVIGATION, pParentWnd)) {
        return FALSE;
    }
    LoadNavigationInfo();
    m_LobbyButton.SubclassDlgItem(IDC_NAV_LOBBY, this);
    m_LobbyButton.LoadRgnImage(g_GlobalSettings.GetSkinPath(kLobbyActive), kRegionKey);
    // The four room ids are consecutive, so slot i belongs to IDC_NAV_ROOM0 + i; layout, commands
    // and menus rely on the same sum.
    for (size_t i = 0; i < m_RoomButtons.size(); ++i) {
        m_RoomButtons[i].SubclassDlgItem(IDC_NAV_ROOM0 + static_cast<UINT>(i), this);
        m_RoomButtons[i].LoadRgnImage(g_GlobalSettings.GetSkinPath(kRoom), kRegionKey);
        m_RoomButtons[i].SetTextOffset(kTabTextOffset.x, kTabTextOffset.y);
    }
    const std::pair<CCoolButtonEx*, std::pair<UINT, LPCSTR>> images[] = {
        {&m_SeatButton, {IDC_NAV_FIND_SEAT, "\\Orbel\\BTN_NAVIGATE_AUTOSIT.BMP"}},
        {&m_SeatArrow, {IDC_NAV_SEAT_ARROW, "\\Orbel\\BTN_NAVIGATE_AUTOSIT_SET.BMP"}},
        {&m_OptionsArrow, {IDC_NAV_OPTIONS_ARROW, "\\Orbel\\BTN_NAVIGATE_AUTOSIT_SET.BMP"}},
        {&m_OptionsButton, {IDC_NAV_OPTIONS, "\\Orbel\\BTN_NAVIGATE_CALL.BMP"}},
        {&m_MoreButton, {IDC_NAV_MORE_ROOMS, "\\Orbel\\BTN_NAVIGATE_MORE_GAME.BMP"}},
    };
    for (const auto& [button, image] : images) {
        button->SubclassDlgItem(image.first, this);
        button->SetButtonImage(g_GlobalSettings.GetSkinPath(image.second), 0);
    }
    m_ToolTip.Create(this);
    m_ToolTip.Activate(TRUE);
    // The tools are registered with empty texts; LayoutButtons later fills in the server name of
    // each tab it shows.
    for (CRgnButton& button : m_RoomButtons) {
        m_ToolTip.AddTool(&button, "");
    }
    return TRUE;
}

BOOL CNavigationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The bar initialised last becomes the global one; the destructor clears the pointer only
    // while it still names the bar being destroyed.
    g_pNavigationDlg = this;
    return TRUE;
}

void CNavigationDlg::LoadNavigationInfo() {
    const LPCSTR path = m_Info.strIniPath.c_str();
    char text[260]{};
    GetPrivateProfileString("Navigation_Info", "TitleName", "游戏功能导航条：", text, sizeof(text), path);
    m_Info.strTitle = text;
    m_Info.nButtonSpace = static_cast<int>(GetPrivateProfileInt("Navigation_Info", "ButtonSpace", 10, path));
    m_Info.nButtonWidth = static_cast<int>(GetPrivateProfileInt("Navigation_Info", "ButtonWidth", 45, path));
    m_Info.nButtonHeight =
        static_cast<int>(GetPrivateProfileInt("Navigation_Info", "ButtonHeight", 18, path));
    char colour[100]{};
    GetPrivateProfileString("Navigation_Info", "TitleNameColor", "", colour, sizeof(colour), path);
    int r = 0, g = 0, b = 0;
    // The colour is taken only when all three numbers are read; otherwise crTitle keeps the value
    // it had.
    if (colour[0] != '\0' && std::sscanf(colour, "RGB(%d,%d,%d)", &r, &g, &b) == 3) {
        // COLORREF holds red in its lowest byte: RGB(255,128,0) gives 255 + 128 * 256 + 0 = 33023.
        m_Info.crTitle = static_cast<COLORREF>(r + g * 256 + b * 65536);
    }
}

// Gives the span last recorded by RefreshActiveSpan, in the bar's client coordinates. Both ends
// are 0 after a refresh that found no active tab, so TRUE does not mean that a tab is active.
BOOL CNavigationDlg::GetActiveTabSpan(int& left, int& right) const {
    left = m_nTabLeft;
    right = m_nTabRight;
    return TRUE;
}

void CNavigationDlg::SetParentWnd(CWnd* pWnd) {
    if (pWnd != nullptr && m_hWnd != nullptr) {
        SetParent(pWnd);
    }
}

// With `keep` set, `lobbyPage` is ignored and the present page kind stays. Only places are worked
// out here; a changed page kind reaches the tab pictures through UpdateButtonImages.
BOOL CNavigationDlg::SetLayout(int left, BOOL lobbyPage, BOOL keep) {
    m_nViewLeft = left;
    if (!keep) {
        m_bLobbyPage = lobbyPage;
    }
    LayoutButtons();
    return TRUE;
}

// The room pointers serve as identities: they are compared with each other and with null, never
// followed here.
BOOL CNavigationDlg::SetRoomTabs(const void* activeRoom, const std::array<tagNavigationRoomTab, 4>& tabs) {
    const bool changed = activeRoom != m_pActiveRoom;
    m_pActiveRoom = activeRoom;
    m_Tabs = tabs;
    m_bSlotsSet = true;
    LayoutButtons();
    // The layout comes first because UpdateButtonImages skips hidden tabs, and a tab may have been
    // shown only just now. With the same active room the pictures are not loaded again.
    if (changed) {
        UpdateButtonImages();
    }
    return TRUE;
}

// Works for hidden buttons too, as a window keeps its rectangle while hidden. A missing button
// measures 0 by 0.
SIZE CNavigationDlg::ButtonSize(UINT id) const {
    RECT rect{};
    if (CWnd* button = GetDlgItem(static_cast<int>(id))) {
        button->GetWindowRect(&rect);
    }
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void CNavigationDlg::SetRoomCaption(size_t slot, const std::string& kindName) {
    CRgnButton& button = m_RoomButtons[slot];
    const std::string caption = RoomTabCaption(kindName, &TextWidthInWindow, &button);
    char current[128]{};
    button.GetWindowText(current, sizeof(current));
    // The text is written only when it differs, so repeated layouts, for example during sizing, do
    // not repaint the tabs for nothing.
    if (caption != current) {
        button.SetWindowText(caption.c_str());
    }
}

void CNavigationDlg::LayoutButtons() {
    // A size message can arrive while the dialog is still being created; the lobby button has no
    // window then, and there is nothing to place yet.
    if (m_hWnd == nullptr || m_LobbyButton.m_hWnd == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(&client);
    tagNavigationLayoutInput in;
    in.nClientWidth = client.right;
    in.bLobbyPage = m_bLobbyPage != 0;
    in.nLobbyWidth = ButtonSize(IDC_NAV_LOBBY).cx;
    const SIZE seat = ButtonSize(IDC_NAV_FIND_SEAT);
    const SIZE arrow = ButtonSize(IDC_NAV_SEAT_ARROW);
    in.nSeatWidth = seat.cx;
    in.nSeatHeight = seat.cy;
    in.nArrowWidth = arrow.cx;
    in.nArrowHeight = arrow.cy;
    const SIZE more = ButtonSize(IDC_NAV_MORE_ROOMS);
    in.nMoreHeight = more.cy;
    in.bSlotsSet = m_bSlotsSet;
    // An empty slot reports width 0, whatever the size of its hidden button.
    for (size_t i = 0; i < m_Tabs.size(); ++i) {
        in.nRoomWidths[i] =
            m_Tabs[i].pRoom != nullptr ? ButtonSize(IDC_NAV_ROOM0 + static_cast<UINT>(i)).cx : 0;
    }
    const tagNavigationLayout out = ComputeNavigationLayout(in);

    constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    // The number is a starting capacity. At most ten windows are moved: five fixed buttons, four
    // room tabs and the more-rooms button.
    HDWP batch = BeginDeferWindowPos(20);
    auto place = [&](UINT id, const tagNavigationPlace& at, SIZE size) {
        CWnd* button = GetDlgItem(static_cast<int>(id));
        if (button == nullptr) {
            return;
        }
        const UINT show = at.bShown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
        // The batch handle may change with each call, so the returned one must be carried on. A
        // button being hidden keeps its old position and size.
        batch = DeferWindowPos(batch, button->m_hWnd, nullptr, at.x, at.y, size.cx, size.cy,
                               kFlags | show | (at.bShown ? 0 : SWP_NOMOVE | SWP_NOSIZE));
    };
    place(IDC_NAV_FIND_SEAT, out.seat, seat);
    place(IDC_NAV_SEAT_ARROW, out.seatArrow, arrow);
    // The options button and its arrow take the measured sizes of the seat button and its arrow,
    // not their own, so both pairs match.
    place(IDC_NAV_OPTIONS, out.options, seat);
    place(IDC_NAV_OPTIONS_ARROW, out.optionsArrow, arrow);
    place(IDC_NAV_LOBBY, out.lobby, ButtonSize(IDC_NAV_LOBBY));
    // When the layout leaves the rooms untouched, the tabs keep their captions, tips, places and
    // visibility.
    if (out.bRoomsTouched) {
        for (size_t i = 0; i < m_Tabs.size(); ++i) {
            const UINT id = IDC_NAV_ROOM0 + static_cast<UINT>(i);
            if (out.rooms[i].bShown) {
                SetRoomCaption(i, RoomTabName(m_Tabs, i));
                m_ToolTip.UpdateTipText(m_Tabs[i].strServerName.c_str(), &m_RoomButtons[i]);
            }
            place(id, out.rooms[i], ButtonSize(id));
        }
    }
    place(IDC_NAV_MORE_ROOMS, out.more, more);
    EndDeferWindowPos(batch);
    // Must follow EndDeferWindowPos: the windows move only there, and the span is read from their
    // actual rectangles.
    RefreshActiveSpan();
}

void CNavigationDlg::UpdateButtonImages() {
    if (m_hWnd == nullptr) {
        return;
    }
    m_LobbyButton.LoadRgnImage(g_GlobalSettings.GetSkinPath(m_bLobbyPage ? kLobbyActive : kLobby),
                               kRegionKey);
    m_LobbyButton.Invalidate();
    for (size_t i = 0; i < m_RoomButtons.size(); ++i) {
        CRgnButton& button = m_RoomButtons[i];
        // IsWindowVisible is also false while a parent is hidden; such a tab keeps its picture
        // until a later call finds it visible.
        if (!button.IsWindowVisible()) {
            continue;
        }
        button.LoadRgnImage(g_GlobalSettings.GetSkinPath(IsActiveRoomButton(i) ? kRoomActive : kRoom),
                            kRegionKey);
        button.SetTextOffset(kTabTextOffset.x, kTabTextOffset.y);
        button.SetTextColor(RGB(0, 0, 0));
        button.Invalidate();
    }
    RefreshActiveSpan();
}

// On the lobby page no room tab is active. The null test keeps an empty slot from matching when
// there is no active room.
bool CNavigationDlg::IsActiveRoomButton(size_t slot) const {
    return !m_bLobbyPage && m_Tabs[slot].pRoom != nullptr && m_Tabs[slot].pRoom == m_pActiveRoom;
}

// Finds the active tab, asks the page to repaint the row where the old or new span lies, and
// stores the new span. The loop is skipped on the lobby page, where the lobby button is already
// the answer.
void CNavigationDlg::RefreshActiveSpan() {
    CWnd* active = m_bLobbyPage ? &m_LobbyButton : nullptr;
    for (size_t i = 0; active == nullptr && i < m_RoomButtons.size(); ++i) {
        // Its own flag: the bar may stand in a page that is not shown yet.
        if ((m_RoomButtons[i].GetStyle() & WS_VISIBLE) != 0 && IsActiveRoomButton(i)) {
            active = &m_RoomButtons[i];
        }
    }
    // Stays all zero when no tab is active, which records an empty span and lets the old one be
    // wiped.
    RECT span{};
    if (active != nullptr) {
        active->GetWindowRect(&span);
        ScreenToClient(&span);
    }
    // An unchanged span ends here, so frequent layouts do not keep repainting the page.
    if (span.left == m_nTabLeft && span.right == m_nTabRight) {
        return;
    }
    // The page below draws the span into the row under the bar: that row changes where either span
    // lies.
    if (HWND page = ::GetParent(m_hWnd); page != nullptr) {
        RECT bar{};
        GetWindowRect(&bar);
        ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&bar), 2);
        // The row is one pixel high and covers both spans. With the bar at left 10 and bottom 40,
        // an old span of 0 to 50 and a new one of 80 to 130 give x from 10 to 140 and y from 40 to
        // 41.
        const RECT row{bar.left + std::min<int>(span.left, m_nTabLeft), bar.bottom,
                       bar.left + std::max<int>(span.right, m_nTabRight), bar.bottom + 1};
        ::InvalidateRect(page, &row, FALSE);
    }
    // Stored only now, because the row above needs the old values as well.
    m_nTabLeft = span.left;
    m_nTabRight = span.right;
}

BOOL CNavigationDlg::PreTranslateMessage(MSG* pMsg) {
    // Mouse messages go to the buttons, not to the tip window, so it learns of them only through
    // this relay. Before Create has made the tip there is nothing to relay to.
    if (m_ToolTip.m_hWnd != nullptr) {
        m_ToolTip.RelayEvent(pMsg);
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CNavigationDlg::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    // Fills the whole client area; WS_CLIPCHILDREN in the template keeps the fill off the buttons.
    HBRUSH brush = CreateSolidBrush(NAVIGATION_BACK_COLOUR);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(m_hWnd, &paint);
}

// TRUE tells Windows that the background is done. OnPaint fills it in one go, which avoids a
// flicker between erasing and painting.
BOOL CNavigationDlg::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CNavigationDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    LayoutButtons();
}

// Turns the button id into a slot from 0 to 3 and posts it to the host's window, so the button
// finishes its own message before any menu opens. IDC_NAV_ROOM0 + 2 arrives there as 2.
LRESULT CNavigationDlg::OnRoomButtonMenu(WPARAM wParam, LPARAM) {
    const UINT id = static_cast<UINT>(wParam);
    if (id >= IDC_NAV_ROOM0 && id < IDC_NAV_ROOM0 + 4 && m_pHost != nullptr) {
        ::PostMessage(m_pHost->GetNavigationTarget(), WM_RGNBUTTON_MENU, id - IDC_NAV_ROOM0, 0);
    }
    return 0;
}

// Opens under the lower left corner of `anchor`, in screen coordinates. The choice is not
// returned: it comes to this window as a command and is handled in OnCommand.
void CNavigationDlg::ShowButtonMenu(UINT anchor, const std::vector<std::pair<UINT, LPCSTR>>& items) {
    CWnd* button = GetDlgItem(static_cast<int>(anchor));
    if (button == nullptr) {
        return;
    }
    RECT rect{};
    button->GetWindowRect(&rect);
    CNewMenu menu;
    menu.CreatePopupMenu();
    for (const auto& [id, text] : items) {
        menu.AppendMenu(MF_STRING, id, text);
    }
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rect.left, rect.bottom, this);
}

void CNavigationDlg::ShowConfigurableMenu(POINT at) {
    // Build and the later Decode are given the same m_nMenuEntries, so the chosen id is read
    // against the menu that was shown.
    const std::vector<tagNavigationMenuItem> items = m_Menu.Build(m_nMenuEntries);
    CNewMenu menu;
    menu.CreatePopupMenu();
    AppendItems(menu, items);
    // The entries' ids start at 1 and so meet IDOK and IDCANCEL: the choice comes back here, never
    // as a command, so an Esc or Enter of the bar opens no entry.
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(
        TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, this));
    // Zero means the menu was closed without a choice.
    if (chosen != 0) {
        RunMenuCommand(chosen);
    }
}

// Unlike the configurable menu, the choice arrives as an ordinary command, and OnCommand has a
// case for each of these four ids.
void CNavigationDlg::ShowServiceMenu(POINT at) {
    CNewMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, IDM_NAV_CALL_ADMIN, "呼叫网管");
    menu.AppendMenu(MF_STRING, IDM_NAV_ACCOUNT_SERVICE, "帐号服务");
    menu.AppendMenu(MF_STRING, IDM_NAV_CUSTOMER_CENTRE, "客服中心");
    menu.AppendMenu(MF_STRING, IDM_NAV_BUG_REPORT, "错误报告");
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CNavigationDlg::OpenServiceUrl(LPCSTR key) {
    char url[256]{};
    g_GlobalSettings.ReadIniString(url, sizeof(url), INI_KIND_SERVICE, "URL", key, "");
    // The address comes from the ini setting under `key`; when it is empty the click does nothing.
    if (url[0] != '\0' && m_pHost != nullptr) {
        m_pHost->NavigatePlaceWeb(url, 0, 0);
    }
}

void CNavigationDlg::RunMenuCommand(UINT command) {
    const tagNavigationMenuAction action = m_Menu.Decode(command, m_nMenuEntries);
    if (m_pHost == nullptr) {
        return;
    }
    switch (action.kind) {
    case tagNavigationMenuAction::PlaceWeb:
        m_pHost->NavigatePlaceWeb(action.strUrl.c_str(), 0, 0);
        break;
    case tagNavigationMenuAction::Transfer:
        m_pHost->ShowTransfer();
        break;
    case tagNavigationMenuAction::SafeBox:
        m_pHost->ShowSafeBox();
        break;
    case tagNavigationMenuAction::NewWindow:
        // The web-window component is loaded at the first entry that needs it and then kept for
        // later ones, so Open runs only while no component is held.
        if (!m_pVistal) {
            m_pVistal = std::make_unique<CIVistalHelper>();
        }
        if (m_pVistal->GetComponent() != nullptr || m_pVistal->Open()) {
            m_pVistal->GetComponent()->OpenUrl(action.strUrl.c_str());
        }
        break;
    default:
        break;
    }
}

BOOL CNavigationDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Only the service and web menus use this point: their sender packs a screen position into
    // lParam. An ordinary button click carries the button's window handle there, and the other
    // cases ignore it. The macros keep the sign, so positions left of or above the primary screen
    // work.
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    INavigationHost* host = m_pHost;
    auto web = [host](NavigationWebCommand command) {
        if (host != nullptr) {
            host->PlaceWebCommand(command);
        }
    };
    // The fixed commands end here; only the ids of the configurable menu are decoded.
    switch (id) {
    case IDC_NAV_LOBBY:
        if (host != nullptr) {
            host->ShowPlaceView(0);
        }
        return TRUE;
    case IDC_NAV_ROOM0:
    case IDC_NAV_ROOM0 + 1:
    case IDC_NAV_ROOM0 + 2:
    case IDC_NAV_ROOM0 + 3:
        // Posted, so this handler returns before the target acts on the room. The third tab, id
        // IDC_NAV_ROOM0 + 2, becomes IDM_SHOW_ROOM0 + 2.
        if (host != nullptr) {
            ::PostMessage(host->GetNavigationTarget(), WM_COMMAND, IDM_SHOW_ROOM0 + (id - IDC_NAV_ROOM0), 0);
        }
        return TRUE;
    case IDC_NAV_FIND_SEAT:
        if (host != nullptr) {
            host->FindSeat(0, 1, 1);
        }
        return TRUE;
    case IDC_NAV_SEAT_ARROW:
        // The menu hangs under the main seat button, not under the arrow that was clicked.
        ShowButtonMenu(IDC_NAV_FIND_SEAT, {{IDM_NAV_JOIN_GAME, "加入游戏"},
                                           {IDM_NAV_FIND_SEAT, "查找座位"},
                                           {IDM_NAV_FIND_OPTIONS, "设置查找"}});
        return TRUE;
    case IDM_NAV_JOIN_GAME:
    case IDM_NAV_FIND_SEAT:
    case IDM_NAV_FIND_OPTIONS:
        if (host != nullptr) {
            // The three entries differ only in the flags: options give (1, 0, 0), joining gives
            // (0, 1, 0) and a plain search (0, 0, 0). The seat button itself passes (0, 1, 1).
            host->FindSeat(id == IDM_NAV_FIND_OPTIONS ? 1 : 0, id == IDM_NAV_JOIN_GAME ? 1 : 0, 0);
        }
        return TRUE;
    case IDC_NAV_OPTIONS:
        if (host != nullptr) {
            // The button goes straight to the page that the first entry of the arrow's menu opens.
            host->ShowOptions(IDM_NAV_OPTIONS_TABLE);
        }
        return TRUE;
    case IDC_NAV_OPTIONS_ARROW:
        ShowButtonMenu(IDC_NAV_OPTIONS, {{IDM_NAV_OPTIONS_TABLE, "同桌设置"},
                                         {IDM_NAV_OPTIONS_MESSAGE, "消息设置"},
                                         {IDM_NAV_OPTIONS_ROOM, "房间设置"},
                                         {IDM_NAV_OPTIONS_LOBBY, "大厅设置"},
                                         {IDM_NAV_MY_INFO, "个人设置"}});
        return TRUE;
    case IDM_NAV_OPTIONS_TABLE:
    case IDM_NAV_OPTIONS_MESSAGE:
    case IDM_NAV_OPTIONS_ROOM:
    case IDM_NAV_OPTIONS_LOBBY:
        if (host != nullptr) {
            host->ShowOptions(id);
        }
        return TRUE;
    case IDM_NAV_MY_INFO:
        if (host != nullptr) {
            host->ShowMyInfo();
        }
        return TRUE;
    case IDC_NAV_MORE_ROOMS:
        if (host != nullptr) {
            host->PopupRoomMenu();
        }
        return TRUE;
    case IDC_NAV_SERVICE_MENU:
        ShowServiceMenu(at);
        return TRUE;
    case IDM_NAV_CALL_ADMIN:
        if (host != nullptr) {
            host->CallNetAdmin();
        }
        return TRUE;
    case IDM_NAV_ACCOUNT_SERVICE:
        OpenServiceUrl("Account_Srv");
        return TRUE;
    case IDM_NAV_CUSTOMER_CENTRE:
        OpenServiceUrl("UserInfo_AccountSrv");
        return TRUE;
    case IDM_NAV_BUG_REPORT:
        OpenServiceUrl("Bug_Report");
        return TRUE;
    case IDC_NAV_WEB_MENU:
        ShowConfigurableMenu(at);
        return TRUE;
    case IDC_NAV_WEB_BACK:
        web(NavigationWebCommand::Back);
        return TRUE;
    case IDC_NAV_WEB_FORWARD:
        web(NavigationWebCommand::Forward);
        return TRUE;
    case IDC_NAV_WEB_STOP:
        web(NavigationWebCommand::Stop);
        return TRUE;
    case IDC_NAV_WEB_REFRESH:
        web(NavigationWebCommand::Refresh);
        return TRUE;
    case IDC_NAV_WEB_HOME:
        web(NavigationWebCommand::Home);
        return TRUE;
    default:
        break;
    }
    // Ids without a case above, such as IDOK and IDCANCEL, keep the dialog's default handling.
    return CDialog::OnCommand(wParam, lParam);
}

// Button and menu commands need no entries here, since the OnCommand override receives them first.
BEGIN_MESSAGE_MAP(CNavigationDlg, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_MESSAGE(WM_RGNBUTTON_MENU, &CNavigationDlg::OnRoomButtonMenu)
END_MESSAGE_MAP()
