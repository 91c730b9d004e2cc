/*
 * Runs the user card: registers its dialog template in code, lays out the window, fills it from a
 * user record and carries out the actions on that user. ShowUser copies the record into m_User,
 * which the pages were given a pointer to, so a changed copy reaches them at their next refresh.
 * The actions that need his present state look him up again in the room by id instead of trusting
 * the copy. Closing hides the window and resets the copy, so the next use needs ShowUser again
 * before anything reads m_User. The count m_nOwnModal keeps the card open while message boxes and
 * dialogs it started have the activation.
 */
#include "lobby/room/DlgUserInfo.h"

#include "components/YixModule/YixModule.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/dialogs/ShapedDialogFrame.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/options/WindowPlacement.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomBusyScope.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/TableFrameHandle.h"
#include "lobby/services/ConnectionManage.h"
#include "lobby/services/DlgAddFriend.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/User.h"

#include <array>
#include <string>
#include <utility>

namespace {

// Both modes save and restore their position under this one key, so a card opens where the last
// one was closed.
constexpr LPCSTR kPositionKey = "DlgUserInfo";
// In client pixels: the bar ends at x = 117, just left of the page area that OnInitDialog puts at
// x = 119.
constexpr RECT kBarRect{2, 26, 2 + 115, 26 + 251};
constexpr BYTE kStatusPlaying = 5;
constexpr BYTE kStatusLookingOn = 7;

// Action buttons, left to right under the page area.
constexpr std::array<std::pair<int, const char*>, 6> kActions{{{CDlgUserInfo::kLookOn, "旁观游戏"},
                                                               {CDlgUserInfo::kPrivateChat, "发送私聊"},
                                                               {CDlgUserInfo::kAddFriend, "加为好友"},
                                                               {CDlgUserInfo::kSetFriend, "设为喜爱"},
                                                               {CDlgUserInfo::kMore, "更多功能"},
                                                               {CDlgUserInfo::kFindPlayer, "查找玩家"}}};

// The position in this list is the bar's item id and also the Page value ShowPage switches on, so
// the order must match the enum: 头像签名 is 1, kModifyPage.
constexpr std::array<const char*, 8> kItems{"游戏资料", "头像签名",   "修改密码",   "个人资料",
                                            "账号服务", "防沉迷设置", "换游戏衣服", "系统设置"};

// The static's initializer runs once per process, so further cards find the template already
// registered under IDD_USER_INFO.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_USER_INFO;
        t.caption = "个人信息";
        t.style = WS_POPUP | WS_CLIPCHILDREN | DS_CENTER;
        t.cx = 293;
        t.cy = 220;
        t.controls.push_back({CDlgUserInfo::kPageArea, "Static", "", WS_CHILD, 79, 19, 211, 174});
        t.controls.push_back(
            {CDlgUserInfo::kClose, "Button", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 277, 3, 11, 11});
        for (std::size_t i = 0; i < kActions.size(); ++i) {
            const DWORD shown = kActions[i].first == CDlgUserInfo::kFindPlayer ? 0 : WS_VISIBLE;
            // Steps of 42 units for buttons 40 wide leave a gap of 2: x is 80 for the first and
            // 122 for the second. OnInitDialog replaces these places with pixel positions.
            t.controls.push_back({kActions[i].first, "Button", kActions[i].second,
                                  WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | shown,
                                  static_cast<short>(80 + 42 * i), 199, 40, 14});
        }
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// Reads a page's address from the service settings. The caller appends its own suffix, so the
// setting has to end where that suffix belongs.
std::string ServicePage(LPCSTR key) {
    char url[260]{};
    g_GlobalSettings.ReadIniString(url, sizeof(url), INI_KIND_SERVICE, "URL", key, "");
    return url;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgUserInfo, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_SIZE()
ON_WM_ACTIVATE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgUserInfo::CDlgUserInfo(int mode, tagRoomContext* context)
    : CDialog(IDD_USER_INFO, nullptr), m_nMode(mode), m_GamePage(&m_User, &m_pContext), m_WebPage(&m_User),
      m_SecurityPage(&m_User), m_ModifyPage(&m_User), m_pContext(context) {
    // The template has to be registered before CreateCard, since Create finds the dialog by its
    // id.
    RegisterTemplate();
}

// The window goes here, while the bar, buttons and pages it holds are still alive as members.
CDlgUserInfo::~CDlgUserInfo() {
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
}

// A window that exists already is kept as it is, and the parent passed then has no effect.
BOOL CDlgUserInfo::CreateCard(CWnd* parent) {
    return GetSafeHwnd() != nullptr || Create(IDD_USER_INFO, parent);
}

BOOL CDlgUserInfo::OnInitDialog() {
    CDialog::OnInitDialog();
    ShapeToBackground(*this, m_imgBack, g_GlobalSettings.GetSkinPath("\\Common\\BG_OPTIONS.BMP"));
    m_PageArea.SubclassDlgItem(kPageArea, this);
    m_btClose.SubclassDlgItem(kClose, this);
    // Same order as kActions, because the loops below pair the two lists by index.
    CCoolButtonEx* buttons[] = {&m_btLookOn,    &m_btPrivateChat, &m_btAddFriend,
                                &m_btSetFriend, &m_btMore,        &m_btFindPlayer};
    for (std::size_t i = 0; i < kActions.size(); ++i) {
        buttons[i]->SubclassDlgItem(kActions[i].first, this);
    }
    const UINT scaled[] = {kClose, kPageArea, 1222, kLookOn, kPrivateChat, kAddFriend, kSetFriend, kMore};
    ScaleControlsForDpi(this, scaled, static_cast<int>(std::size(scaled)), TRUE);
    m_btClose.SetButtonImage(g_GlobalSettings.GetSkinPath("\\COMMON\\BTN_DLG_CLOSE.BMP"), TRUE);
    // The page area lies beside the bar, above the action row, in the background's frame.
    RECT client{};
    GetClientRect(&client);
    // The margins fit the action row: the area starts at y = 29 and ends 42 above the client's
    // bottom, while the buttons start 34 above it, which leaves 8 pixels between them.
    m_PageArea.MoveWindow(119, 29, client.right - 124, client.bottom - 71, FALSE);
    RECT close{};
    m_btClose.GetWindowRect(&close);
    m_btClose.SetWindowPos(nullptr, client.right - (close.right - close.left) - 6, 4, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER);
    for (std::size_t i = 0; i < kActions.size(); ++i) {
        // Buttons 58 wide at steps of 62 leave 4 pixels between them: x is 124, 186, 248 and so
        // on.
        buttons[i]->MoveWindow(124 + 62 * static_cast<int>(i), client.bottom - 34, 58, 22, FALSE);
    }
    m_BtnBar.Create(this, kBarRect, kBarID);
    m_BtnBar.Clear();
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        UserInfoBtnInfo item;
        item.nID = static_cast<int>(i);
        platform::CopyGbk(item.szText, kItems[i]);
        m_BtnBar.AddItem(item);
    }
    m_BtnBar.ShowWindow(SW_SHOW);
    // The page is sized from m_PageArea, so this comes after the area has been moved.
    ShowPage(kGamePage);
    // ShowUser skips the action row while there is no window, so a card filled before its creation
    // has the row hidden here.
    if (m_nMode == 0 || m_bOwnUser) {
        ShowActions(FALSE);
    }
    RestoreWindowPos(kPositionKey, m_hWnd);
    return TRUE;
}

// The find button stays hidden even when the row is shown.
void CDlgUserInfo::ShowActions(BOOL shown) {
    for (int id : {kAddFriend, kLookOn, kPrivateChat, kFindPlayer, kMore, kSetFriend}) {
        if (CWnd* button = GetDlgItem(id)) {
            button->ShowWindow(shown && id != kFindPlayer ? SW_SHOW : SW_HIDE);
        }
    }
}

void CDlgUserInfo::ShowUser(CUserItem* user) {
    if (user == nullptr) {
        return;
    }
    m_BtnBar.SelectItem(0);
    m_User = *user;
    m_bOwnUser = m_User.m_dwUserID == g_GlobalSettings.m_LogonUser.dwUserID;
    // The bar is reused from user to user, so flags set for the previous one are cleared first.
    for (int id = 0; id < m_BtnBar.GetItemCount(); ++id) {
        m_BtnBar.SetItemFlags(id, FALSE, id == kSecurityPage, FALSE);
    }
    if (m_bOwnUser) {
        m_BtnBar.SetItemText(1, 1, "头像签名");
        m_BtnBar.SetItemText(3, 3, "个人资料");
    } else {
        // Another user's card: only his game data and his profile page, which takes the second row.
        m_BtnBar.SetItemText(1, 3, "个人资料");
        // Rows 1 and 3 trade their ids: row 1 now carries id 3 (the profile) and row 3 carries id
        // 1. The list below names each id but 0 and 3, the two pages left for another user.
        m_BtnBar.SetItemText(3, 1, "头像签名");
        for (int id : {2, 5, 1, 7, 4, 6}) {
            m_BtnBar.SetItemFlags(id, TRUE, id == kSecurityPage, FALSE);
        }
    }
    if (GetSafeHwnd() != nullptr) {
        // Sets the whole row first; the add-friend button is then decided on its own, as it also
        // depends on the friend list. Without the Yix module it stays hidden.
        ShowActions(!m_bOwnUser && m_nMode != 0);
        IYixModuleCtrl* yix = g_pControlBar != nullptr ? g_pControlBar->GetYixModule() : nullptr;
        const BOOL offerFriend = yix != nullptr && !m_bOwnUser && !yix->IsFriend(m_User.m_dwUserID);
        if (CWnd* addFriend = GetDlgItem(kAddFriend)) {
            addFriend->ShowWindow(offerFriend && m_nMode != 0 ? SW_SHOW : SW_HIDE);
        }
    }
    m_WebPage.RefreshPage();
    m_GamePage.RefreshPage();
}

// Fields the logon data has no value for here, such as table, chair and status, keep what a new
// CUserItem holds.
CUserItem CDlgUserInfo::LogonUserItem() {
    const tagLogonUserInfo& own = g_GlobalSettings.m_LogonUser;
    CUserItem user;
    user.m_dwUserID = own.dwUserID;
    user.m_wFace = own.wFaceID;
    user.m_cbAge = own.cbAge;
    user.m_cbGender = own.cbSex;
    platform::CopyGbk(user.m_szName, own.szAccount);
    platform::CopyGbk(user.m_szClubName, own.szClubName);
    platform::CopyGbk(user.m_szUnderWrite, own.szSignature);
    platform::CopyGbk(user.m_szArea[0], own.szProvince);
    platform::CopyGbk(user.m_szArea[1], own.szCity);
    platform::CopyGbk(user.m_szArea[2], own.szDistrict);
    platform::CopyGbk(user.m_szExtraText, own.szExtraText);
    user.m_lExtraValue1 = own.nExtraValue;
    user.m_dwGloryID = own.wGloryID;
    user.m_cbGloryLevel = own.cbGloryLevel;
    user.m_lGloryScore = own.nGloryScore;
    user.m_cbMemberLevel = own.cbMember;
    user.m_cbMemberClass = own.cbMemberClass;
    user.m_lGrowLevel = own.cbGrowLevel;
    user.m_lGrowValue = own.nGrowValue;
    user.m_lExtraValue3 = own.nSpecialFlag;
    return user;
}

BOOL CDlgUserInfo::ShowOwnUser(CWnd* parent, CRoomFormView* room) {
    // Dropped first, so the context of a room shown earlier cannot stay behind when this room has
    // no record of the player. The game page holds the address of m_pContext and so follows each
    // change.
    SetRoomContext(nullptr);
    CUserItem user = LogonUserItem();
    // The room pointer is used only after IsValidRoom has accepted it.
    if (CRoomFormView::IsValidRoom(room) && room->GetContext().pOwnUser != nullptr) {
        user = *room->GetContext().pOwnUser;
        SetRoomContext(&room->GetContext());
    }
    // Created before ShowUser, which sets the action row only when there is a window.
    if (!CreateCard(parent)) {
        return FALSE;
    }
    ShowUser(&user);
    SelectItem(0);
    ShowWindow(SW_SHOW);
    ::SetActiveWindow(m_hWnd);
    return TRUE;
}

// Takes a newer record of the user already shown. The ids are not compared, and the bar, the
// action row and m_bOwnUser stay as ShowUser left them, so another user must go through ShowUser.
void CDlgUserInfo::RefreshUser(CUserItem* user) {
    if (user != nullptr) {
        m_User = *user;
        m_GamePage.RefreshPage();
    }
}

void CDlgUserInfo::SelectItem(int id) {
    m_BtnBar.SelectItem(id);
}

void CDlgUserInfo::ShowWebPage(LPCSTR key, const std::string& suffix) {
    m_WebPage.Navigate(ServicePage(key) + suffix);
}

// Pages get their window at first showing and keep it. The clothes and options items have no page:
// they close the card and open something elsewhere. An unknown index changes nothing.
void CDlgUserInfo::ShowPage(int index) {
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    CDialog* page = nullptr;
    switch (index) {
    case kGamePage:
        page = &m_GamePage;
        break;
    case kModifyPage:
        page = &m_ModifyPage;
        break;
    case kSecurityPage:
        page = &m_SecurityPage;
        break;
    case kInfoPage:
    case kAccountPage:
    case kIndulgePage:
        page = &m_WebPage;
        break;
    case kShowPage: {
        const std::string url = ServicePage("UserInfo_Show");
        if (g_pRoomOwner != nullptr && IsWebAddress(url.c_str())) {
            g_pRoomOwner->NavigatePlaceWeb(url.c_str(), 0, 0);
        }
        // The card closes whether or not an address was opened. Close resets m_User, so nothing
        // after it may rely on the user.
        Close();
        return;
    }
    case kOptionsPage:
        Close();
        if (g_pControlBar != nullptr) {
            g_pControlBar->ShowOptions(kOptionsPageCommand);
        }
        return;
    default:
        return;
    }
    if (page->GetSafeHwnd() == nullptr) {
        page->Create(page == &m_GamePage     ? IDD_USER_INFO_GAME
                     : page == &m_ModifyPage ? IDD_USER_INFO_MODIFY
                     : page == &m_WebPage    ? IDD_USER_INFO_WEB
                                             : IDD_USER_INFO_SECURITY,
                     this);
    }
    // Screen coordinates are turned into the card's client ones, because the page is a child of
    // the card.
    RECT area{};
    m_PageArea.GetWindowRect(&area);
    ScreenToClient(&area);
    page->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    // The profile, account and indulge items share m_WebPage, so going from one to another hides
    // nothing and only loads a new address.
    if (m_pShownPage != nullptr && m_pShownPage != page && m_pShownPage->GetSafeHwnd() != nullptr) {
        m_pShownPage->ShowWindow(SW_HIDE);
    }
    m_pShownPage = page;
    if (index == kInfoPage) {
        // The id follows the address directly: user 12345 adds "12345" to its end.
        ShowWebPage("UserInfo_Info_Mini", std::to_string(m_User.m_dwUserID));
    } else if (index == kAccountPage) {
        ShowWebPage("UserInfo_AccountSrv_Mini", "");
    } else if (index == kIndulgePage) {
        ShowWebPage("UserInfo_PreventIndulge", "");
    }
    page->ShowWindow(SW_SHOW);
    if (page == &m_GamePage) {
        m_GamePage.RefreshPage();
    }
}

void CDlgUserInfo::Close() {
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    SaveWindowPos(kPositionKey, m_hWnd);
    // Callers must take what they need from m_User before they call Close.
    m_User.Reset();
    // Closed while the player was on it (not because he turned to another window). Taken before the
    // hiding, which deactivates the card and so comes back here.
    const HWND back = std::exchange(m_hReturnWindow, nullptr);
    const bool active = ::GetActiveWindow() == m_hWnd;
    ShowWindow(SW_HIDE);
    // The window can belong to another process and may be gone by now, hence the IsWindow test.
    if (active && back != nullptr && ::IsWindow(back)) {
        ::SetForegroundWindow(back);
    }
}

void CDlgUserInfo::OnClose() {
    Close();
}

void CDlgUserInfo::OnLinkClick(CSkinHyperLink*) {
    // Posted, so the link finishes handling its click before the card closes.
    PostMessage(WM_CLOSE);
}

// Climbs by owner first, then by parent: a dialog owned by the card reaches it through GW_OWNER, a
// page through GetParent. A null window gives false.
bool CDlgUserInfo::IsOwnWindow(HWND window) const {
    for (HWND at = window; at != nullptr;) {
        if (at == m_hWnd) {
            return true;
        }
        HWND owner = ::GetWindow(at, GW_OWNER);
        at = owner != nullptr ? owner : ::GetParent(at);
    }
    return false;
}

// Mode 0 ignores the loss of activation. The count is needed beside IsOwnWindow because the card's
// message boxes are shown with a null parent, so their owners need not lead back to the card.
// pWndOther can be null when the activation goes to another program, and the card then closes.
void CDlgUserInfo::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CDialog::OnActivate(nState, pWndOther, bMinimized);
    // In a room the card goes when the player turns elsewhere; its own windows (the face picker, the
    // add-friend dialog, its message boxes) keep it open.
    if (m_nMode == 1 && nState == WA_INACTIVE && m_nOwnModal == 0 &&
        !IsOwnWindow(pWndOther != nullptr ? pWndOther->GetSafeHwnd() : nullptr)) {
        Close();
    }
}

void CDlgUserInfo::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!DragByTopStrip(*this, point)) {
        CDialog::OnLButtonDown(nFlags, point);
    }
}

void CDlgUserInfo::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive during creation, before the controls are attached. The other pages get
    // their size from ShowPage each time they are shown.
    if (m_GamePage.GetSafeHwnd() != nullptr && m_PageArea.GetSafeHwnd() != nullptr) {
        RECT area{};
        m_PageArea.GetWindowRect(&area);
        ScreenToClient(&area);
        m_GamePage.MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    }
}

void CDlgUserInfo::OnPaint() {
    // OnEraseBkgnd leaves the background alone, so the frame drawn here is what covers it.
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    PaintShapedFrame(*this, dc, m_imgBack, "个人信息");
    EndPaint(m_hWnd, &paint);
}

// Looks the user up by id in the room's present list. Without a context or a user manager the
// result is null, just as when he has left.
CUserItem* CDlgUserInfo::RoomUser(BOOL report) {
    CUserItem* user = m_pContext != nullptr && m_pContext->pUserManage != nullptr
                          ? m_pContext->pUserManage->FindUserById(m_User.m_dwUserID)
                          : nullptr;
    if (user == nullptr && report) {
        // Without the count, the box taking the activation could close a mode 1 card and reset
        // m_User while this call is still running.
        ++m_nOwnModal;
        g_GlobalSettings.ShowSystemMessage(
            nullptr, platform::FormatString("[ %s ] 已经离开房间！", m_User.m_szName).c_str(),
            MB_ICONINFORMATION);
        --m_nOwnModal;
    }
    return user;
}

void CDlgUserInfo::OnPrivateChat() {
    if (m_pContext == nullptr || m_pContext->pRoom == nullptr) {
        Close();
        return;
    }
    // Each way out must lower the count again; one left raised would stop the card from closing on
    // a loss of activation. The branch that finds the user lowers it itself, since it returns
    // early.
    ++m_nOwnModal;
    if (m_bOwnUser) {
        g_GlobalSettings.ShowSystemMessage(nullptr, "不允许给自己发私聊信息", MB_ICONINFORMATION);
    } else if (CUserItem* user = RoomUser(FALSE)) {
        if (m_pContext->pRoom->GetUserCommands().CanPrivateChat(*user)) {
            m_pContext->pRoom->GetUserCommands().PrivateChatWith(user->m_dwUserID);
        }
        --m_nOwnModal;
        // Closes even when CanPrivateChat refuses.
        Close();
        return;
    } else {
        g_GlobalSettings.ShowSystemMessage(
            nullptr,
            platform::FormatString("[ %s ] 已经离开房间，发送私聊信息失败！", m_User.m_szName).c_str(),
            MB_ICONINFORMATION);
    }
    --m_nOwnModal;
}

void CDlgUserInfo::OnLookOn() {
    if (m_pContext == nullptr) {
        return;
    }
    CUserItem* user = RoomUser(TRUE);
    // The status, table and chair come from the room's record, as he may have moved since the card
    // was filled. In another status the click does nothing.
    if (user != nullptr && (user->m_cbStatus == kStatusPlaying || user->m_cbStatus == kStatusLookingOn) &&
        m_pContext->pTableFrameHandle != nullptr) {
        m_pContext->pTableFrameHandle->OnChairClick(user->m_wTableID, user->m_cbChairID, FALSE);
    }
}

void CDlgUserInfo::OnSetFriend() {
    // The relation tested is the one in the card's copy, and this call does not update it.
    if (m_pContext != nullptr && m_pContext->pConnectionManage != nullptr &&
        m_User.m_cbRelation != USER_RELATION_FRIEND) {
        m_pContext->pConnectionManage->SetConnection(m_User.m_dwUserID, m_User.m_szName, USER_RELATION_FRIEND,
                                                     nullptr);
    }
}

void CDlgUserInfo::OnMore() {
    if (m_pContext == nullptr || m_pContext->pRoom == nullptr) {
        return;
    }
    if (CUserItem* user = RoomUser(TRUE)) {
        RECT card{};
        GetWindowRect(&card);
        // The menu opens at the card's top right corner, in screen coordinates.
        m_pContext->pRoom->GetUserCommands().ShowUserMenu(user, 0, card.right, card.top);
    }
}

void CDlgUserInfo::OnAddFriend() {
    CDlgAddFriend dialog(this);
    dialog.SetFriend(m_User.m_dwUserID, m_User.m_szName);
    ++m_nOwnModal;
    {
        // The inner block limits the busy scope to the time the dialog runs. A card without a room
        // passes null.
        const CRoomBusyScope busy(m_pContext != nullptr ? m_pContext->pBusyDepth : nullptr);
        dialog.DoModal();
    }
    --m_nOwnModal;
}

BOOL CDlgUserInfo::OnCommand(WPARAM wParam, LPARAM lParam) {
    // BN_CLICKED is 0, the same high word a menu command carries, so a menu command with one of
    // these ids would be handled here too.
    if (HIWORD(wParam) != BN_CLICKED) {
        return CDialog::OnCommand(wParam, lParam);
    }
    switch (LOWORD(wParam)) {
    case kPrivateChat:
        OnPrivateChat();
        return TRUE;
    case kLookOn:
        OnLookOn();
        return TRUE;
    case kSetFriend:
        OnSetFriend();
        return TRUE;
    case kMore:
        OnMore();
        return TRUE;
    case kAddFriend:
        OnAddFriend();
        return TRUE;
    case kFindPlayer:
        if (m_pContext != nullptr && m_pContext->pRoom != nullptr) {
            m_pContext->pRoom->GetUserCommands().OnFindPlayer();
        }
        return TRUE;
    case kClose:
        Close();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}
