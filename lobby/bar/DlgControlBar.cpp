/*
 * Runs the control bar, which decides which page the lobby shows and owns the way in and out of
 * rooms. A room starts in the connecting slot through EnterServer and EnterRoom, moves to the open
 * slots in AddRoom and leaves through CloseRoom; ShowView is the one place that swaps pages.
 * Pages, tabs and crash names all follow m_Rooms and m_pCurrentView, so a change to the slots is
 * followed by their refresh. Questions pump messages, so the code checks its rooms again after an
 * answer.
 */
#include "lobby/bar/DlgControlBar.h"

#include "components/Zallit/PropertyOperate.h"
#include "lobby/bar/ControlBarParts.h"
#include "lobby/core/crash/CrashReport.h"
#include "lobby/core/navigation/NavigationDlg.h"
#include "lobby/core/options/ClickStats.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/LobbyStrings.h"
#include "lobby/core/widgets/SkinHyperLink.h"
#include "lobby/logon/DlgConnect.h"
#include "lobby/logon/DlgGetMission.h"
#include "lobby/logon/DownloadTasks.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/logon/ProgramLauncher.h"
#include "lobby/logon/ServerTreeManage.h"
#include "lobby/logon/TreeKind.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/DlgUserInfo.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/DlgMailGet.h"
#include "lobby/services/DlgMailSend.h"
#include "lobby/services/DlgSafeBox.h"
#include "lobby/services/DlgTransfer.h"
#include "lobby/services/DlgVoip.h"
#include "lobby/services/FriendThread.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/MessageBox.h"
#include "platform/skin/NewMenu.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Registry.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

#include <cstring>

using namespace controlbar;

namespace {

// The channel commands that tell a room's frame the lobby hid or came back.
constexpr BYTE kLobbyHidden = 23;
constexpr BYTE kLobbyShown = 25;

// No is the default button, so a stray Enter does not close a room or log the user off.
constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

// One picture button: its control, its picture below the skin folder, and whether it shows on the
// lobby page the bar starts with.
struct ButtonPicture {
    int id;
    LPCSTR picture;
    bool shown;
};
// The order counts: LoadPictures ties entry i to m_Buttons[i], so m_Buttons needs at least as many
// elements, and the first entry has to stay the my-info button, whose text colour is set by index.
constexpr ButtonPicture kButtons[] = {
    {IDC_CB_MY_INFO, "\\Orbel\\BTN_CONTROL_BAR_MYINFO.BMP", false},
    {IDC_CB_QUIT_ROOM, "\\Orbel\\BTN_CONTROL_BAR_QUIT_CORVANE.BMP", false},
    {IDC_CB_WEB1, "\\Orbel\\BTN_CONTROL_BAR_WEB_ITEM1.BMP", true},
    {IDC_CB_WEB2, "\\Orbel\\BTN_CONTROL_BAR_WEB_ITEM2.BMP", true},
    {IDC_CB_WEB3, "\\Orbel\\BTN_CONTROL_BAR_WEB_ITEM3.BMP", true},
    {IDC_CB_WEB4, "\\Orbel\\BTN_CONTROL_BAR_WEB_ITEM4.BMP", true},
    {IDC_CB_WEB5, "\\Orbel\\BTN_CONTROL_BAR_WEB_ITEM5.BMP", true},
    {IDC_CB_SWITCH_USER, "\\Orbel\\BTN_CONTROL_BAR_CHANGE_USER.BMP", true},
    {IDC_CB_QUIT_LOBBY, "\\Orbel\\BTN_CONTROL_BAR_QUIT_CORVANE.BMP", true},
    {IDC_CB_PROPS, "\\Orbel\\BTN_CONTROL_BAR_PROP.BMP", false},
    {IDC_CB_MESSAGES, "\\Orbel\\BTN_CONTROL_BAR_MSG.BMP", false},
    {IDC_CB_PAY, "\\Orbel\\BTN_SMALL_PAY.BMP", false},
    {IDC_CB_PROP_SHOP, "\\Orbel\\BTN_SMALL_PROP.BMP", false},
};

// The static local makes the registration run once per process, however many bars are constructed.
// The places are dialog units; OnInitDialog moves the user's fields to pixel places and takes the
// bar's height from the middle picture.
void RegisterTemplate() {
    static const bool registered = [] {
        constexpr DWORD kPush = WS_CHILD | BS_PUSHBUTTON;
        platform::DialogTemplate t;
        t.id = IDD_CONTROL_BAR;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 548;
        t.cy = 42;
        t.controls = {
            {IDC_CB_MY_INFO, "Button", "", kPush, 31, 3, 10, 10},
            {IDC_CB_USER_NAME, "Edit", "", WS_CHILD | ES_READONLY | ES_AUTOHSCROLL, 40, 5, 90, 9},
            {IDC_CB_USER_ID, "Edit", "", WS_CHILD | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 53, 18, 60, 9},
            {IDC_CB_ID_LABEL, "Static", "ID:", WS_CHILD | WS_VISIBLE | SS_LEFT, 40, 18, 12, 9},
            {IDC_CB_QUIT_ROOM, "Button", "", kPush, 195, 5, 30, 25},
            {IDC_CB_WEB1, "Button", "", kPush | WS_VISIBLE, 200, 0, 30, 25},
            {IDC_CB_WEB2, "Button", "", kPush | WS_VISIBLE, 240, 0, 30, 25},
            {IDC_CB_WEB3, "Button", "", kPush | WS_VISIBLE, 280, 0, 30, 25},
            {IDC_CB_WEB4, "Button", "", kPush | WS_VISIBLE, 320, 0, 30, 25},
            {IDC_CB_WEB5, "Button", "", kPush | WS_VISIBLE, 360, 0, 30, 25},
            {IDC_CB_SWITCH_USER, "Button", "", kPush | WS_VISIBLE, 400, 0, 30, 25},
            {IDC_CB_QUIT_LOBBY, "Button", "", kPush | WS_VISIBLE, 440, 0, 30, 25},
            {IDC_CB_PROPS, "Button", "", kPush, 440, 0, 30, 25},
            {IDC_CB_MESSAGES, "Button", "", kPush, 480, 0, 20, 12},
            {IDC_CB_MAIL_RECEIVE, "Button", "收", kPush, 480, 14, 10, 10},
            {IDC_CB_MAIL_SEND, "Button", "发", kPush, 492, 14, 10, 10},
            {IDC_CB_PAY, "Button", "", kPush, 505, 0, 20, 12},
            {IDC_CB_PROP_SHOP, "Button", "", kPush, 505, 14, 20, 12},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgControlBar::CDlgControlBar() : CDialog(IDD_CONTROL_BAR, nullptr) {
    RegisterTemplate();
}

CDlgControlBar::~CDlgControlBar() {
    // The module's thread is stopped first, while the window and the objects that its events
    // concern still exist.
    StopYixThread();
    if (m_pMissionTip) {
        m_pMissionTip.reset();
    }
    m_pMailBox.reset();
    m_pMailSend.reset();
    for (size_t i = 0; i < 5; ++i) {
        // A room whose handler is on the stack (a box open when the lobby closes) goes once it
        // returned, not under it.
        if (CRoomFormView* room = m_Rooms.m_pRooms[i]; room != nullptr && CRoomFormView::IsValidRoom(room)) {
            CRoomFormView::DeleteWhenIdle(room);
        }
        m_Rooms.m_pRooms[i] = nullptr;
    }
    // The rooms were let go above, before the lobby view, and the window goes before the fonts,
    // because its edit fields still use m_hNameFont until they are destroyed.
    m_pPlaceView.reset();
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    for (HFONT font : {m_hNameFont, m_hSmallFont}) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
    // Each global is cleared only when it still points here, so that another object that has taken
    // the place meanwhile is not unhooked.
    if (g_pControlBar == this) {
        g_pControlBar = nullptr;
    }
    if (g_pRoomOwner == this) {
        g_pRoomOwner = nullptr;
    }
    if (g_pDownService == &m_DownService) {
        g_pDownService = nullptr;
    }
    CSkinHyperLink::SetPlaceWebHost(nullptr);
}

// The main window and the navigation bar are stored before Create because OnInitDialog runs inside
// it and uses the main window as the lobby view's parent and for the bar's width.
BOOL CDlgControlBar::CreateBar(CWnd* mainWindow, CNavigationDlg* navigation) {
    m_pMainWindow = mainWindow;
    m_pNavigation = navigation;
    if (m_pNavigation != nullptr) {
        m_pNavigation->SetHost(this);
    }
    // The lobby's link labels open their pages in the lobby view.
    CSkinHyperLink::SetPlaceWebHost(this);
    return Create(IDD_CONTROL_BAR, mainWindow);
}

BOOL CDlgControlBar::OnInitDialog() {
    CDialog::OnInitDialog();
    g_pControlBar = this;
    g_pRoomOwner = this;
    LoadPictures();
    m_hNameFont = MakeFont(13, false);
    m_hSmallFont = MakeFont(11, false);
    for (int id : {IDC_CB_USER_NAME, IDC_CB_USER_ID, IDC_CB_ID_LABEL}) {
        SendDlgItemMessage(id, WM_SETFONT, reinterpret_cast<WPARAM>(m_hNameFont), TRUE);
    }
    // Pixel places replace those of the template. The name field at 59, 8 starts at the corner of
    // kNameArea, so a change to one needs a change to the other.
    GetDlgItem(IDC_CB_MY_INFO)->SetWindowPos(nullptr, 46, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetDlgItem(IDC_CB_USER_NAME)->SetWindowPos(nullptr, 59, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetDlgItem(IDC_CB_USER_ID)->SetWindowPos(nullptr, 79, 28, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetDlgItem(IDC_CB_ID_LABEL)->SetWindowPos(nullptr, 59, 28, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT quitRoom{};
    GetDlgItem(IDC_CB_QUIT_ROOM)->GetWindowRect(&quitRoom);
    ScreenToClient(&quitRoom);
    m_ptRoomQuit = {quitRoom.left, quitRoom.top}; // its own place, kept by the layout when it can

    m_ToolTip.Create(this);
    m_ToolTip.Activate(TRUE);
    // No initial delay: a tip shows as soon as the mouse rests on its part.
    m_ToolTip.SetDelayTime(TTDT_INITIAL, 0);
    m_ToolTip.AddTool(GetDlgItem(IDC_CB_MY_INFO), kMyInfoTip);
    // The growth bar and the avatar are areas of the bar, not controls, so their tips are tied to
    // rectangles in the bar's own client area and told apart by id.
    m_ToolTip.AddTool(this, "成长信息", &kGrowRect, kTipGrow);
    m_ToolTip.AddTool(this, kMyInfoTip, &kAvatarRect, kTipAvatar);

    // The service is published only when it could be created; otherwise g_pDownService keeps its
    // former value.
    if (m_DownService.Create(0)) {
        g_pDownService = &m_DownService;
    }

    // The view gets its links back to the bar before its window is created. If the creation fails,
    // m_pCurrentView is not set to it, and ShowView later refuses the view because it has no
    // window.
    m_pPlaceView = std::make_unique<CPlaceFormView>();
    m_pPlaceView->SetControlBar(this);
    m_pPlaceView->GetWebNavigation().SetHost(this);
    if (m_pPlaceView->CreateView(m_pMainWindow)) {
        m_pPlaceView->MoveWindow(&m_rcPage, FALSE);
        m_pPlaceView->ShowWindow(SW_SHOW);
        m_pCurrentView = m_pPlaceView.get();
        m_pPlaceView->DockNavigationBar(this);
    }
    // The bar is as high as its middle picture and as wide as the main window's client area.
    // Without the picture it keeps the template's size.
    if (!m_ImageMid.IsNull()) {
        RECT client{};
        if (m_pMainWindow != nullptr) {
            m_pMainWindow->GetClientRect(&client);
        }
        SetWindowPos(nullptr, 0, 0, client.right, m_ImageMid.GetHeight(), SWP_NOMOVE | SWP_NOZORDER);
    }
    return TRUE;
}

// Runs from OnInitDialog, when the child controls exist and can be subclassed. Each button gets
// its picture and then its starting visibility, which overrides the template's WS_VISIBLE.
void CDlgControlBar::LoadPictures() {
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        m_Buttons[i].SubclassDlgItem(kButtons[i].id, this);
        m_Buttons[i].SetButtonImage(g_GlobalSettings.GetSkinPath(kButtons[i].picture), 1);
        m_Buttons[i].ShowWindow(kButtons[i].shown ? SW_SHOW : SW_HIDE);
    }
    m_Buttons[0].SetTextColor(RGB(0, 0, 0));
    m_ImageMid.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BG_CONTROL_BAR_MID.BMP"));
    m_ImageLeft.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BG_CONTROL_BAR_LEFT.BMP"));
    m_ImageMember.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\MEMBER_LOGO.bmp"));
    m_ImageGrow.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BG_GROW_BAR.bmp"));
    m_ImageMission.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\MISSION_NPC.bmp"));
}

// The view's link decides, not the log-on record, and without a lobby view nobody counts as logged
// on.
BOOL CDlgControlBar::IsLoggedOn() const {
    return m_pPlaceView != nullptr && m_pPlaceView->GetLink().IsLoggedOn();
}

int CDlgControlBar::ShowQuestion(LPCSTR text, UINT flags) {
    return g_GlobalSettings.ShowSystemMessage(nullptr, text, flags);
}

// ---- Pages ----

BOOL CDlgControlBar::ShowView(CWnd* target) {
    // TRUE only when the page really changed; a page already in front gives FALSE, which is no
    // failure. A target other than the lobby view is cast to a room, so nothing else may be passed
    // in.
    if (target == nullptr || target->m_hWnd == nullptr) {
        return FALSE;
    }
    if (IPropertyOperate* props = g_GlobalSettings.GetPropsClient()) {
        props->EndPicking(); // the page changed
    }
    // Docking comes before the test for the page already in front, so showing the same page again
    // still brings the navigation bar and the room's props panel back to it.
    const bool toLobby = target == m_pPlaceView.get();
    if (toLobby) {
        m_pPlaceView->DockNavigationBar(this);
    } else {
        auto* room = static_cast<CRoomFormView*>(target);
        room->GetProps().AttachPanel();
        room->OnPageShown();
        room->GetPageTop().DockNavigationBar();
    }
    if (m_pCurrentView != nullptr && m_pCurrentView->m_hWnd == target->m_hWnd) {
        return FALSE;
    }
    // Between two rooms the buttons stay as they are, since both pages use the same set. They
    // change only when the lobby view is the old or the new page; after a closed room
    // m_pCurrentView is null, and toLobby alone brings the lobby's set back.
    const bool lobbyTakesPart = toLobby || m_pCurrentView == m_pPlaceView.get();
    // The target is placed and shown before the old page is hidden, so the page area is covered
    // throughout. m_rcPage is applied here because SetViewRect moves only the page in front.
    target->MoveWindow(&m_rcPage, FALSE);
    target->ShowWindow(SW_SHOW);
    if (m_pCurrentView != nullptr && m_pCurrentView->m_hWnd != nullptr) {
        m_pCurrentView->ShowWindow(SW_HIDE);
    }
    m_pCurrentView = target;
    if (lobbyTakesPart) {
        GetDlgItem(IDC_CB_QUIT_ROOM)->ShowWindow(toLobby ? SW_HIDE : SW_SHOW);
        GetDlgItem(IDC_CB_QUIT_LOBBY)->ShowWindow(toLobby ? SW_SHOW : SW_HIDE);
        GetDlgItem(IDC_CB_PROPS)->ShowWindow(toLobby ? SW_HIDE : SW_SHOW);
        // A room's page has its quit button left of the row: the row keeps clear of it.
        RECT client{};
        GetClientRect(&client);
        LayoutButtons(client.right);
    }
    return TRUE;
}

// Rebuilds all four tabs from the slots instead of changing one, so call it after a slot or the
// current page changed. Slots without a room stay empty entries, and the active pointer is null
// while the lobby view is in front.
void CDlgControlBar::RefreshRoomTabs() {
    if (m_pNavigation == nullptr) {
        return;
    }
    std::array<tagNavigationRoomTab, 4> tabs;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (CRoomFormView* room = m_Rooms.Get(i)) {
            tabs[i] = {room, room->GetKindName(), room->GetRoomName()};
        }
    }
    const void* active = m_pCurrentView != m_pPlaceView.get() ? m_pCurrentView : nullptr;
    m_pNavigation->SetRoomTabs(active, tabs);
}

// The argument is not used. The tabs are refreshed even when there is no view to show.
BOOL CDlgControlBar::ShowPlaceView(int) {
    if (m_pPlaceView) {
        ShowView(m_pPlaceView.get());
    }
    RefreshRoomTabs();
    return TRUE;
}

// FALSE when no open room belongs to the server, which EnterServer takes as the sign to open one.
// This keeps a server from getting two rooms.
BOOL CDlgControlBar::ActivateRoom(DWORD serverID) {
    CRoomFormView* room = FindRoomByServer(serverID);
    if (room == nullptr) {
        return FALSE;
    }
    ShowView(room);
    RefreshRoomTabs();
    UpdateCrashRoomNames();
    return TRUE;
}

// Searches the open rooms only. A room still connecting is not counted in m_nRoomCount, so
// EnterRoom tests that one itself.
CRoomFormView* CDlgControlBar::FindRoomByServer(DWORD serverID) const {
    for (UINT i = 0; i < m_Rooms.m_nRoomCount; ++i) {
        CRoomFormView* room = m_Rooms.m_pRooms[i];
        if (room != nullptr && room->GetServerNode() != nullptr && room->GetServerID() == serverID) {
            return room;
        }
    }
    return nullptr;
}

tagLogonProxy CDlgControlBar::GetProxy() {
    if (m_pPlaceView && m_pPlaceView->GetLogonDialog() != nullptr) {
        return m_pPlaceView->GetLogonDialog()->GetProxy();
    }
    return {};
}

// Copies the notice into the bar's own record and posts a message, so the work is done from the
// message loop after the caller has returned. There is one record: a second notice that comes
// before the message is handled replaces the first.
void CDlgControlBar::OnUpdateNotice(const tagUpdateNotice& notice) {
    m_UpdateNotice = tagBarUpdateNotice{};
    m_UpdateNotice.cbAsk = notice.cbAsk;
    m_UpdateNotice.cbType = notice.cbType;
    m_UpdateNotice.cbFlag = notice.cbFlag;
    platform::CopyGbk(m_UpdateNotice.szFirstText, notice.strFirstText.c_str());
    platform::CopyGbk(m_UpdateNotice.szVersion, notice.strVersion.c_str());
    platform::CopyGbk(m_UpdateNotice.szUrl, notice.strAddress.c_str());
    if (m_hWnd != nullptr) {
        PostMessage(WM_CB_UPDATE_PACKAGE, 0, 0);
    }
}

// Posted rather than called, so the caller's own work is finished before OnReenterKind enters a
// room.
void CDlgControlBar::ReenterKind(DWORD gameKind) {
    if (m_hWnd != nullptr) {
        PostMessage(WM_CB_REENTER_KIND, gameKind, 0);
    }
}

LPCSTR CDlgControlBar::GetGameKindAt(std::size_t index, DWORD* id) const {
    return g_pServerTree != nullptr ? g_pServerTree->GetKindAt(index, id) : nullptr;
}

void CDlgControlBar::SetGameListColours(COLORREF text, COLORREF back) {
    if (g_pServerTree != nullptr && g_pServerTree->GetSafeHwnd() != nullptr) {
        g_pServerTree->SetTextColor(text);
        g_pServerTree->SetBkColor(back);
    }
}

void CDlgControlBar::RefreshUserRelationInRooms(DWORD userID) {
    CRoomFormView::RefreshUserRelationInAllRooms(userID);
}

BOOL CDlgControlBar::NavigatePlaceWeb(LPCSTR url, int first, int second) {
    ShowPlaceView(0);
    if (m_pPlaceView) {
        m_pPlaceView->NavigateWeb(url, first, second, 0);
    }
    return TRUE;
}

// Moves only the page in front. The hidden ones get the stored rectangle when ShowView brings them
// up.
BOOL CDlgControlBar::SetViewRect(const RECT& rect) {
    m_rcPage = rect;
    if (m_pCurrentView != nullptr && m_pCurrentView->m_hWnd != nullptr) {
        m_pCurrentView->MoveWindow(&m_rcPage, TRUE);
    }
    return TRUE;
}

BOOL CDlgControlBar::NotifyRoomsHidden(BOOL hidden) {
    for (size_t i = 0; i < CRoomSlots<CRoomFormView>::kMaxOpen; ++i) {
        CRoomFormView* room = m_Rooms.m_pRooms[i];
        // The first empty slot ends the loop, so the open rooms have to fill the slots from the
        // front without gaps.
        if (room == nullptr) {
            break;
        }
        if (CRoomFormView::IsValidRoom(room)) {
            room->GetFrameLink().SendFrameCommand(hidden ? kLobbyHidden : kLobbyShown, nullptr, 0);
        }
    }
    return TRUE;
}

// The crash report takes the names of the first two slots, and null for an empty one. Call it
// again after rooms were added, removed or moved, or the report names the wrong rooms.
void CDlgControlBar::UpdateCrashRoomNames() {
    CRoomFormView* first = m_Rooms.m_pRooms[0];
    CRoomFormView* second = m_Rooms.m_pRooms[1];
    lobby::g_CrashReport.SetRoomNames(first != nullptr ? first->GetRoomName() : nullptr,
                                      second != nullptr ? second->GetRoomName() : nullptr);
}

// ---- Rooms ----

BOOL CDlgControlBar::EnterServer(CTreeServer* server, CTreeKind* kind, WORD table, BYTE chair) {
    // Gives 1 only when the server's room was open already and was brought to the front. The 0 of
    // the other paths does not mean failure: a room may just have begun to connect.
    if (server == nullptr || kind == nullptr) {
        return 0;
    }
    if (ActivateRoom(server->m_ServerItem.ServerItem.dwServerID)) {
        return 1;
    }
    DWORD version = 0, fileVersion = 0;
    // Checked before a room is opened, because the room needs both versions. Without the module
    // the user is offered the installer and no room is made.
    if (!g_GlobalSettings.GetGameModuleVersion(server->m_ServerItem.szModuleName, version, fileVersion)) {
        const std::string question =
            platform::FormatString("[ %s ] 游戏还没有安装，现在是否下载？", kind->m_KindItem.szKindName);
        if (ShowQuestion(question.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
            g_GlobalSettings.DownloadGameInstaller(kind->m_KindItem.szKindName,
                                                   server->m_ServerItem.szModuleName);
        }
        if (m_pPlaceView) {
            m_pPlaceView->WatchDownload(kind);
        }
        return 0;
    }
    // The room limit is tested for all three ways of entering, though only the last one fills a
    // slot. A program kind is tested first, so it wins over a server that is marked as a hall as
    // well.
    if (m_Rooms.m_nRoomCount < CRoomSlots<CRoomFormView>::kMaxOpen) {
        if (kind->m_bProgramKind) {
            if (m_pPlaceView) {
                m_pPlaceView->QueueTokenMission(server, kind);
            }
        } else if (server->m_bHallKind) {
            RunHallProgram(server, kind);
        } else {
            EnterRoom(server, kind, table, chair, version, fileVersion);
        }
        Invalidate(FALSE);
    } else {
        g_GlobalSettings.ShowSystemMessageID(nullptr, IDS_TOO_MANY_ROOMS, MB_ICONQUESTION);
    }
    return 0;
}

BOOL CDlgControlBar::EnterRoom(CTreeServer* server, CTreeKind* kind, WORD table, BYTE chair, DWORD version,
                               DWORD fileVersion) {
    const CMD_LS_ServerItem& item = server->m_ServerItem.ServerItem;
    // There is one connecting slot, so a room still connecting has to be settled first. The same
    // server again asks whether to cancel and then stops in any case; another server asks whether
    // to replace.
    if (CRoomFormView* connecting = m_Rooms.Connecting()) {
        // Copied, because the room and its name can be gone by the time the question is answered.
        const std::string name = connecting->GetRoomName();
        if (connecting->GetServerID() == item.dwServerID) {
            const std::string question =
                platform::FormatString("正在连接房间 [ %s ] ，是否取消连接？", name.c_str());
            if (ShowQuestion(question.c_str(), kQuestion) == IDYES && m_Rooms.Connecting() == connecting) {
                CloseRoom(connecting);
            }
            return TRUE;
        }
        const std::string question =
            platform::FormatString("正在连接房间 [ %s ] ，是否替换连接？", name.c_str());
        const int answer = ShowQuestion(question.c_str(), kQuestion);
        // The connecting room may have connected or closed while the question was open.
        if (answer != IDYES && m_Rooms.Connecting() == connecting) {
            return FALSE;
        }
        if (m_Rooms.Connecting() == connecting) {
            CloseRoom(connecting);
        }
    }
    if (m_pPlaceView) {
        m_pPlaceView->GetConnectWindow().ShowConnecting(
            platform::FormatString("正在连接：[ %s ]", item.szServerName).c_str());
    }
    // Marks the connecting window as the bar's; AddRoom and DropConnectWindow test this before
    // they let it go.
    SetConnectOwner(this);
    auto room = std::make_unique<CRoomFormView>(server, kind->m_KindItem.szKindName);
    server->SetRoomState(1);
    room->SetGameVersion(version, fileVersion);
    room->SetRequestedSeat(table, chair);
    // The slot is filled before CreateRoom because AddRoom accepts only the room that stands in
    // it. Until the creation has succeeded the unique_ptr still owns the room and the slot merely
    // points to it.
    m_Rooms.m_pRooms[CRoomSlots<CRoomFormView>::kConnecting] = room.get();
    if (!room->CreateRoom(m_pMainWindow)) {
        // Without a window no timer will have the main window delete it: it goes here.
        CloseRoom(room.get());
        room.reset();
        g_GlobalSettings.ShowSystemMessage(nullptr, "系统资源不足，游戏房间创建失败！", MB_ICONERROR);
        return FALSE;
    }
    room.release(); // the slots hold it; the main window deletes it once it closed
    // The last kind and server are written once the room's window exists, so a failed creation
    // leaves the former entries.
    g_GlobalSettings.WriteIniInt(INI_KIND_USER, "OptionsLogon", "LastGameKind",
                                 static_cast<int>(kind->m_KindItem.dwKindID));
    g_GlobalSettings.WriteIniInt(INI_KIND_USER, "OptionsLogon", "LastGameServer",
                                 static_cast<int>(item.dwServerID));
    return TRUE;
}

BOOL CDlgControlBar::AddRoom(CRoomFormView* room) {
    // Turns the connecting room into an open one. A call for another room, or with four rooms open
    // already, is refused and changes nothing.
    if (room == nullptr || room != m_Rooms.Connecting() || m_Rooms.m_nRoomCount > 3) {
        return FALSE;
    }
    // The room is ready: the connecting window goes, unless someone else took it meanwhile.
    if (g_pConnectOwner == this) {
        DropConnectWindow();
    }
    ShowView(room);
    // The slots are read by the two refreshes below, so the room is added before them.
    m_Rooms.Add(room);
    RefreshRoomTabs();
    UpdateCrashRoomNames();
    if (m_pPlaceView && room->GetServerNode() != nullptr) {
        m_pPlaceView->GetTree().AddCollection(room->GetServerNode(), FALSE);
    }
    return TRUE;
}

// FALSE means the room is still there: it was null or unknown, or the player kept the voice call.
// Callers such as SwitchUser rely on this to stop.
BOOL CDlgControlBar::CloseRoom(CRoomFormView* room) {
    if (room == nullptr) {
        return FALSE;
    }
    // The room carries the voice call: closing it ends the call, so the player is asked first.
    if (m_pVoip && m_pVoip->m_wVoipServerID != CDlgVoip::kNoServer &&
        room->GetServerID() == m_pVoip->m_wVoipServerID) {
        const int answer = ShowQuestion("您正在游戏房间中语聊,关闭房间会结束语聊,您确定要关闭游戏房间吗?",
                                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        // The room may have closed by itself while the question was open; the second test keeps a
        // Yes from touching a deleted room.
        if (answer != IDYES || !CRoomFormView::IsValidRoom(room)) {
            return FALSE;
        }
        m_pVoip->EndForClosedRoom();
    }
    // A connecting room has neither a page in front nor a tab, so it needs only its slot and the
    // connecting window cleared.
    if (room == m_Rooms.Connecting()) {
        DropConnectWindow();
        m_Rooms.m_pRooms[CRoomSlots<CRoomFormView>::kConnecting] = nullptr;
        room->CloseRoom();
        return TRUE;
    }
    if (m_Rooms.Find(room) < 0) {
        return FALSE;
    }
    // Cleared before the room closes, so the ShowView below has no closing window to hide.
    if (m_pCurrentView == room) {
        m_pCurrentView = nullptr;
    }
    // The room leaves the slots before it closes, so nothing that runs during the close finds it
    // there as an open room.
    m_Rooms.Remove(room);
    room->CloseRoom();
    RefreshRoomTabs();
    UpdateCrashRoomNames();
    // The lobby view comes to the front after each closed room, even when a different room was
    // showing. The room object is still alive at this point, so its server node can be read below.
    ShowPlaceView(0);
    // The server's item keeps the closed-room image the room gave it, and its text, green while the
    // room was open, takes the list's colour again.
    if (CTreeServer* server = room->GetServerNode()) {
        server->SetItemTextColor(g_LobbyOptions.m_crServerListText, g_LobbyOptions.m_crServerListText);
    }
    DropConnectWindow();
    return TRUE;
}

// Gives up the ownership only if the bar still has it, then destroys the window if there is one. A
// second call finds nothing to do.
void CDlgControlBar::DropConnectWindow() {
    if (g_pConnectOwner == this) {
        SetConnectOwner(nullptr);
    }
    if (m_pPlaceView && m_pPlaceView->GetConnectWindow().m_hWnd != nullptr) {
        m_pPlaceView->GetConnectWindow().DestroyWindow();
    }
}

void CDlgControlBar::OnShowRoom(UINT index) {
    // The index comes from a menu that may have stood open while rooms closed, so it is tested
    // against the present count.
    if (index >= m_Rooms.m_nRoomCount) {
        return;
    }
    ShowView(m_Rooms.m_pRooms[index]);
    RefreshRoomTabs();
    UpdateCrashRoomNames();
    m_Rooms.m_cbCurrentRoom = static_cast<BYTE>(index);
}

void CDlgControlBar::OnCloseRoom(UINT index) {
    if (index < m_Rooms.m_nRoomCount) {
        CloseRoom(m_Rooms.m_pRooms[index]);
    }
}

LRESULT CDlgControlBar::OnConnectCancel(WPARAM, LPARAM) {
    // A late cancel, after the room connected or was closed, finds no connecting room.
    if (CRoomFormView* connecting = m_Rooms.Connecting()) {
        CloseRoom(connecting);
    }
    return 0;
}

LRESULT CDlgControlBar::OnRoomMenu(WPARAM wParam, LPARAM) {
    const UINT index = static_cast<UINT>(wParam);
    CRoomFormView* room = m_Rooms.Get(index);
    if (room == nullptr) {
        return 0;
    }
    CNewMenu menu;
    // The menu's commands come back through OnCommand, where the base id is subtracted to get the
    // index again.
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, IDM_CB_ROOM_TITLE,
                    platform::FormatString("房间：[ %s ]  ", room->GetRoomName()).c_str());
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, IDM_CB_SHOW_ROOM0 + index, "显示房间");
    menu.AppendMenu(MF_STRING, IDM_CB_CLOSE_ROOM0 + index, "关闭房间");
    POINT at{};
    GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, this);
    return 0;
}

LRESULT CDlgControlBar::OnReenterKind(WPARAM wParam, LPARAM) {
    // A request that comes while m_bNoModalQuestion is 0 is dropped, not kept for later.
    if (m_pPlaceView && m_bNoModalQuestion) {
        m_pPlaceView->AutoEnterKindByID(static_cast<DWORD>(wParam));
    }
    return 0;
}

// Lists the open rooms in slot order, with the same command ids as the tab menu, so a choice ends
// in OnShowRoom. With no open room there is no menu.
void CDlgControlBar::PopupRoomMenu() {
    if (m_Rooms.m_nRoomCount == 0) {
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    for (UINT i = 0; i < m_Rooms.m_nRoomCount; ++i) {
        CRoomFormView* room = m_Rooms.m_pRooms[i];
        menu.AppendMenu(
            MF_STRING, IDM_CB_SHOW_ROOM0 + i,
            platform::FormatString("［ %s ］--［ %s ］", room->GetKindName(), room->GetRoomName()).c_str());
    }
    POINT at{};
    GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_LEFTBUTTON, at.x, at.y, this);
}

// Looks at the player's own status in each open room. A room whose own user is not known yet
// counts as not playing, and the connecting room is not looked at.
bool CDlgControlBar::IsGamePlaying() const {
    for (UINT i = 0; i < m_Rooms.m_nRoomCount; ++i) {
        const CUserItem* own =
            m_Rooms.m_pRooms[i] != nullptr ? m_Rooms.m_pRooms[i]->GetContext().pOwnUser : nullptr;
        if (own != nullptr && own->m_cbStatus == US_PLAYING) {
            return true;
        }
    }
    return false;
}

// Gives 1 when nobody is logged on, so nothing was asked of the main window here; the other paths
// give 0. With exit FALSE a room's page closes just that room, while the lobby page, or exit TRUE,
// posts WM_CLOSE to the main window.
int CDlgControlBar::CloseCurrentView(BOOL exit) {
    // Quitting the lobby ends a game being played in a frame, which counts as leaving it: the
    // player is asked first, as the frame's own close asks.
    if (exit && IsGamePlaying() &&
        ShowQuestion("您正在游戏中，退出游戏广场将结束游戏（按逃跑处理），确实要退出吗？", kQuestion) !=
            IDYES) {
        return 0;
    }
    if (!IsLoggedOn()) {
        return 1;
    }
    if (m_pCurrentView == m_pPlaceView.get() || exit) {
        if (m_pMainWindow != nullptr) {
            m_pMainWindow->PostMessage(WM_CLOSE);
        }
    } else if (CRoomFormView* room = GetCurrentRoom()) {
        CloseRoom(room);
    }
    return 0;
}

// TRUE only when the user was really logged off. Each refusal on the way leaves him logged on,
// though rooms closed before the refusal stay closed.
BOOL CDlgControlBar::SwitchUser(BOOL askAlways) {
    // A switch already under way (its question or a room's close pumps messages) is not started again.
    if (!IsLoggedOn() || (m_pPlaceView && m_pPlaceView->IsSwitchingUser())) {
        return FALSE;
    }
    // Marks the switch as running for the test above. Each way out from here has to clear it
    // again, or no later switch would start.
    auto switching = [this](BOOL on) {
        if (m_pPlaceView) {
            m_pPlaceView->SetSwitchingUser(on);
        }
    };
    // With a room open or connecting the question is put in any case, since rooms will be lost.
    // Without one, askAlways decides.
    if (m_Rooms.m_nRoomCount > 0 || m_Rooms.Connecting() != nullptr) {
        switching(TRUE);
        if (ShowQuestion("切换用户帐号，将会退出所有游戏房间，确实要切换用户帐号吗？ ", kQuestion) != IDYES) {
            switching(FALSE);
            return FALSE;
        }
        if (CRoomFormView* connecting = m_Rooms.Connecting()) {
            CloseRoom(connecting);
        }
        // Counts down because CloseRoom takes the room out of the slots: with three rooms it
        // closes 2, 1 and 0, and the lower indexes stay valid.
        for (UINT i = m_Rooms.m_nRoomCount; i > 0; --i) {
            // A room that refuses to close keeps the user logged on: its server node must outlive it.
            if (!CloseRoom(m_Rooms.m_pRooms[i - 1])) {
                switching(FALSE);
                return FALSE;
            }
        }
    } else {
        switching(TRUE);
        if (askAlways && ShowQuestion("确实要注销当前用户，切换用户帐号吗？ ", kQuestion) != IDYES) {
            switching(FALSE);
            return FALSE;
        }
    }
    // Sent while the log-on still stands, before the steps below take it down.
    if (m_pPlaceView) {
        m_pPlaceView->SendEditionReport();
    }
    if (m_pPlaceView) {
        // The card texts of the record and of the view's card window, the typed password and key.
        m_pPlaceView->ForgetLogonSecrets();
    } else {
        for (char* card : g_GlobalSettings.m_LogonUser.szPasswordCard) {
            std::memset(card, 0, sizeof(g_GlobalSettings.m_LogonUser.szPasswordCard[0]));
        }
    }
    ShowPlaceView(0);
    SetLoggedOn(FALSE);
    StopYixThread();
    if (m_pMailBox) {
        m_pMailBox->ClearMails();
    }
    // The mails were cleared with the old account, so the list has to count as not loaded for the
    // next one.
    m_bMailListLoaded = 0;
    if (m_pPlaceView) {
        m_pPlaceView->ResetLogon();
    }
    g_GlobalSettings.SaveOnExit();
    // The user's values are saved: the record forgets him, so that a click where his avatar was
    // asks for a log-on instead of showing his card, and the next account starts from nothing.
    platform::WipeSecret(&g_GlobalSettings.m_LogonUser, sizeof(g_GlobalSettings.m_LogonUser));
    // The wipe leaves raw zeros; the assignment then gives the members their proper starting
    // values.
    g_GlobalSettings.m_LogonUser = tagLogonUserInfo{};
    if (m_pPlaceView) {
        m_pPlaceView->ShowLeftPane();
        // Posted, so the log-on window opens only after this method has cleared the switching
        // mark.
        m_pPlaceView->PostMessage(WM_COMMAND, IDM_SHOW_LOGON, 0);
    }
    switching(FALSE);
    if (g_pConnectOwner == this) {
        SetConnectOwner(nullptr);
    }
    return TRUE;
}

// ---- Programs ----

int CDlgControlBar::RunProgram(LPCSTR path, const std::vector<std::string>& arguments, BOOL ownFolder,
                               BOOL wait) {
    // An empty path gives -1 without a launch; otherwise the result is that of LaunchProgram.
    if (path == nullptr || path[0] == '\0') {
        return -1;
    }
    std::string program = path;
    if (ownFolder) {
        // With ownFolder only the file name of the path counts: "tools\Card" becomes "Card.exe" in
        // the program folder. A name with a dot keeps its ending, and a path without a separator
        // is taken whole, since npos + 1 is 0.
        std::string name = program.substr(program.find_last_of("\\/") + 1);
        if (name.find('.') == std::string::npos) {
            name += ".exe";
        }
        program = std::string(g_GlobalSettings.m_szProgramFolder) + name;
    }
    return LaunchProgram(program, arguments, wait != FALSE);
}

// The text is passed on as one single argument, spaces included, and is not split into words. Null
// or empty text gives no argument at all.
BOOL CDlgControlBar::RunProgram(LPCSTR path, LPCSTR arguments) {
    std::vector<std::string> args;
    if (arguments != nullptr && arguments[0] != '\0') {
        args.emplace_back(arguments);
    }
    return RunProgram(path, args, TRUE, FALSE) >= 0;
}

BOOL CDlgControlBar::RunGameProgram(CTreeServer* server, CTreeKind* kind, LPCSTR token) {
    if (server == nullptr || kind == nullptr) {
        return FALSE;
    }
    const CMD_LS_ServerItem& item = server->m_ServerItem.ServerItem;
    const std::string program = FindServerProgram(
        std::string(server->m_ServerItem.szModuleName,
                    strnlen(server->m_ServerItem.szModuleName, sizeof(server->m_ServerItem.szModuleName))));
    if (program.empty()) {
        return FALSE; // not a bare name of a program the lobby has
    }
    // The program reads its arguments by position, so a missing token is passed as an empty one
    // instead of being left out. The address is written as a signed number: 0xFFFFFFFF becomes -1.
    // The strnlen limits keep a name that fills its field from being read past its end.
    RunProgram(program.c_str(),
               {std::to_string(g_GlobalSettings.m_LogonUser.dwUserID), token != nullptr ? token : "",
                std::to_string(static_cast<LONG>(item.dwServerAddr)), std::to_string(item.dwServerPort),
                std::to_string(kind->m_KindItem.dwKindID),
                std::string(kind->m_KindItem.szKindName, strnlen(kind->m_KindItem.szKindName, 16)),
                std::string(item.szServerName, strnlen(item.szServerName, 32))},
               FALSE, FALSE);
    if (m_pPlaceView) {
        m_pPlaceView->GetTree().AddCollection(server, FALSE);
    }
    return TRUE;
}

// FALSE when the hall program is not installed: no registry key, no text value in it, or no file
// at the place it names.
BOOL CDlgControlBar::RunHallProgram(CTreeServer* server, CTreeKind* kind) {
    if (server == nullptr || kind == nullptr) {
        return FALSE;
    }
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Vantorio\\Zaradez", 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return FALSE;
    }
    char folder[261]{};
    // A value longer than the 260 bytes offered makes the query fail, so a cut path is never used.
    DWORD size = sizeof(folder) - 1; // room for the terminator the value may lack
    DWORD type = 0;
    const LONG read =
        RegQueryValueEx(key, "ZarAdezPath", nullptr, &type, reinterpret_cast<LPBYTE>(folder), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ || folder[0] == '\0') {
        return FALSE;
    }
    // The size is now the number of bytes read. A value of 7 bytes stored without a terminator
    // gets one at index 7; one stored with its terminator merely gets a second.
    folder[std::min<DWORD>(size, sizeof(folder) - 1)] = '\0';
    std::string program = folder;
    // A stored folder may end in a backslash or not; one is taken off so that the join below has a
    // single one.
    if (!program.empty() && program.back() == '\\') {
        program.pop_back();
    }
    program += "\\ZarAdez.exe";
    if (GetFileAttributes(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return FALSE;
    }
    const CMD_LS_ServerItem& item = server->m_ServerItem.ServerItem;
    // The hall program is an outside program whose command line carries the log-on key.
    RunProgram(
        program.c_str(),
        {std::to_string(g_GlobalSettings.m_LogonUser.dwUserID),
         std::string(g_GlobalSettings.m_LogonUser.szLogonKey,
                     strnlen(g_GlobalSettings.m_LogonUser.szLogonKey,
                             sizeof(g_GlobalSettings.m_LogonUser.szLogonKey))),
         std::to_string(static_cast<LONG>(item.dwServerAddr)), std::to_string(item.dwServerPort),
         std::string(server->m_ServerItem.szModuleName, strnlen(server->m_ServerItem.szModuleName, 16)),
         std::to_string(kind->m_KindItem.dwKindID),
         std::string(kind->m_KindItem.szKindName, strnlen(kind->m_KindItem.szKindName, 16)),
         std::string(item.szServerName, strnlen(item.szServerName, 32))},
        FALSE, FALSE);
    return TRUE;
}

// ---- Navigation-bar commands ----

void CDlgControlBar::FindSeat(int a, int mode, BOOL useOption) {
    // On the lobby page there are no seats, so the command enters the selected game instead. In a
    // room the player's own setting replaces the mode when useOption is set.
    if (m_pCurrentView == m_pPlaceView.get()) {
        m_pPlaceView->EnterSelectedGame();
    } else if (CRoomFormView* room = GetCurrentRoom()) {
        room->GetTables().GetSeatLogic().FindSeat(a, useOption ? g_RoomOptions.bSitImmediately : mode);
    }
}

void CDlgControlBar::CallNetAdmin() {
    // The call goes through the room in front; on the lobby page the user is only told to call
    // from a room.
    if (m_pCurrentView != m_pPlaceView.get() && GetCurrentRoom() != nullptr) {
        GetCurrentRoom()->GetComplaint().CallNetAdmin();
        return;
    }
    g_GlobalSettings.ShowMessageBox(m_hWnd, "请在游戏房间中呼叫网管!", "呼叫网管", MB_ICONINFORMATION);
}

void CDlgControlBar::PlaceWebCommand(NavigationWebCommand command) {
    // The web view belongs to the lobby page, so that page comes to the front before the command
    // runs, even from a room.
    ShowPlaceView(0);
    if (!m_pPlaceView) {
        return;
    }
    CHtmlViewEx& web = m_pPlaceView->GetWebView();
    switch (command) {
    case NavigationWebCommand::Back:
        web.GoBack();
        break;
    case NavigationWebCommand::Forward:
        web.GoForward();
        break;
    case NavigationWebCommand::Stop:
        web.Stop();
        break;
    case NavigationWebCommand::Refresh:
        web.Refresh();
        break;
    case NavigationWebCommand::Home:
        // Without a configured home address the page stays as it is.
        if (const std::string home = g_GlobalSettings.GetServicePage("/"); !home.empty()) {
            m_pPlaceView->NavigateWeb(home.c_str(), 0, 0, 0);
        }
        break;
    }
}

// This and the next three methods pass the page's docking calls on to the navigation bar. Without
// one the height is 0, so a page leaves no space for it.
CWnd* CDlgControlBar::GetBarWnd() {
    return m_pNavigation;
}

int CDlgControlBar::GetBarHeight() {
    return m_pNavigation != nullptr ? m_pNavigation->GetBarHeight() : 0;
}

BOOL CDlgControlBar::SetParentWnd(CWnd* parent) {
    if (m_pNavigation != nullptr) {
        m_pNavigation->SetParentWnd(parent);
    }
    return TRUE;
}

BOOL CDlgControlBar::SetLayout(int left, BOOL lobbyPage, BOOL keep) {
    return m_pNavigation != nullptr ? m_pNavigation->SetLayout(left, lobbyPage, keep) : FALSE;
}

// ---- Buttons ----

void CDlgControlBar::OnQuit() {
    // Asks before it leaves the lobby, unlike CloseCurrentView. WM_CLOSE is posted, so the
    // button's command is finished before the window starts to close.
    if (m_pCurrentView == m_pPlaceView.get()) {
        if (ShowQuestion("确实要退出游戏广场吗？", kQuestion) == IDYES && m_pMainWindow != nullptr) {
            m_pMainWindow->PostMessage(WM_CLOSE);
        }
    } else if (CRoomFormView* room = GetCurrentRoom()) {
        CloseRoom(room);
    }
}

// In a room the button opens that room's own shop; elsewhere it opens the configured props page.
void CDlgControlBar::OnProps() {
    if (m_pCurrentView != m_pPlaceView.get() && GetCurrentRoom() != nullptr) {
        GetCurrentRoom()->GetProps().ShowShop();
        return;
    }
    OpenServiceUrl("ControlBar_Prop", 260);
}

// An entry without an address does nothing, so the page in front stays.
void CDlgControlBar::OpenServiceUrl(LPCSTR key, DWORD size) {
    const std::string url = GetServiceUrl(key, size);
    if (!url.empty()) {
        NavigatePlaceWeb(url.c_str(), 0, 0);
    }
}

// The table ties each button to its number in the settings file and to its click counter. An id
// outside the table falls through without effect.
void CDlgControlBar::OnWebButton(int id) {
    static constexpr struct {
        int id;
        int number;
        LPCSTR counter;
    } kWeb[] = {{IDC_CB_WEB1, 1, "A11"},
                {IDC_CB_WEB2, 2, "A12"},
                {IDC_CB_WEB3, 3, "A13"},
                {IDC_CB_WEB4, 4, "A14"},
                {IDC_CB_WEB5, 5, "A15"}};
    for (const auto& web : kWeb) {
        if (web.id != id) {
            continue;
        }
        // Counted before anything can return, so a button without an address is counted too.
        CountClick(web.counter);
        // In a room the third button opens the room's shop, and its configured page is not read.
        if (id == IDC_CB_WEB3 && m_pCurrentView != m_pPlaceView.get() && GetCurrentRoom() != nullptr) {
            GetCurrentRoom()->GetProps().ShowShop();
            return;
        }
        const std::string file =
            platform::FormatString("%sNavigationV2.ini", g_GlobalSettings.m_szDataFolder);
        // A longer address is cut to 259 characters and the terminator.
        char url[260]{};
        GetPrivateProfileString("ControlBar_Info",
                                platform::FormatString("WebButtonUrl%d", web.number).c_str(), "", url,
                                sizeof(url), file.c_str());
        const UINT openType = GetPrivateProfileInt(
            "ControlBar_Info", platform::FormatString("WebButtonOpenType%d", web.number).c_str(), 0,
            file.c_str());
        if (url[0] == '\0') {
            return;
        }
        std::string address = url;
        if (GetPrivateProfileInt("ControlBar_Info", "AddInfo", 0, file.c_str()) != 0) {
            // The names are those of the room in the first slot, not of the page in front, and are
            // empty when no room is open.
            CRoomFormView* room = m_Rooms.m_pRooms[0];
            address =
                AppendQueryValues(address, {{"userid", std::to_string(g_GlobalSettings.m_LogonUser.dwUserID)},
                                            {"gamename", room != nullptr ? room->GetKindName() : ""},
                                            {"roomname", room != nullptr ? room->GetRoomName() : ""}});
        }
        // Only the value 1 opens the system's browser. Any other, and a missing entry, which reads
        // as 0, uses the lobby page.
        if (openType == 1) {
            g_GlobalSettings.OpenUrlInBrowser(address.c_str(), 0);
        } else {
            NavigatePlaceWeb(address.c_str(), 0, 0);
        }
        return;
    }
}

BOOL CDlgControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Each of the two menu ranges takes five ids from its base, so other commands have to stay out
    // of them. The index still gets its own test against the number of open rooms.
    if (id >= IDM_CB_SHOW_ROOM0 && id < IDM_CB_SHOW_ROOM0 + 5) {
        OnShowRoom(id - IDM_CB_SHOW_ROOM0);
        return TRUE;
    }
    if (id >= IDM_CB_CLOSE_ROOM0 && id < IDM_CB_CLOSE_ROOM0 + 5) {
        OnCloseRoom(id - IDM_CB_CLOSE_ROOM0);
        return TRUE;
    }
    switch (id) {
    case IDC_CB_MY_INFO:
        ShowMyInfo();
        return TRUE;
    case IDC_CB_QUIT_ROOM:
        OnQuit();
        return TRUE;
    case IDC_CB_SWITCH_USER:
        CountClick("A16");
        SwitchUser(TRUE);
        return TRUE;
    case IDC_CB_QUIT_LOBBY:
        CountClick("A17");
        CloseCurrentView(FALSE);
        return TRUE;
    case IDC_CB_PROPS:
        OnProps();
        return TRUE;
    case IDC_CB_MESSAGES:
        StartYixProgram(TRUE, FALSE, TRUE);
        return TRUE;
    case IDC_CB_MAIL_RECEIVE:
        OnReceiveMail();
        return TRUE;
    case IDC_CB_MAIL_SEND:
        OnSendMail();
        return TRUE;
    case IDC_CB_PAY:
        OpenServiceUrl("CB_Pay", 256);
        return TRUE;
    case IDC_CB_PROP_SHOP:
        OpenServiceUrl("CB_Property", 256);
        return TRUE;
    case IDC_CB_WEB1:
    case IDC_CB_WEB2:
    case IDC_CB_WEB3:
    case IDC_CB_WEB4:
    case IDC_CB_WEB5:
        // Leaves the switch instead of returning, so these commands also reach the base class.
        OnWebButton(static_cast<int>(id));
        break;
    default:
        break;
    }
    // When the name or id field loses the focus, its area of the bar is erased and painted again.
    // The window rectangle is in screen coordinates, hence the conversion.
    if (HIWORD(wParam) == EN_KILLFOCUS && (id == IDC_CB_USER_NAME || id == IDC_CB_USER_ID)) {
        RECT rect{};
        GetDlgItem(static_cast<int>(id))->GetWindowRect(&rect);
        ScreenToClient(&rect);
        InvalidateRect(&rect, TRUE);
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The buttons and menu commands are not listed here: they go through OnCommand, so a new one needs
// its case there. The map holds the window messages and the messages posted to the bar.
BEGIN_MESSAGE_MAP(CDlgControlBar, CDialog)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
ON_MESSAGE(WM_CONNECT_CANCEL, &CDlgControlBar::OnConnectCancel)
ON_MESSAGE(WM_CB_ROOM_MENU, &CDlgControlBar::OnRoomMenu)
ON_MESSAGE(WM_CB_REENTER_KIND, &CDlgControlBar::OnReenterKind)
ON_MESSAGE(WM_YIX_ENTER_ROOM, &CDlgControlBar::OnYixEnterRoom)
ON_MESSAGE(WM_YIX_NEW_MESSAGE, &CDlgControlBar::OnYixNewMessage)
ON_MESSAGE(WM_YIX_EVENT, &CDlgControlBar::OnYixEvent)
ON_MESSAGE(WM_CB_UPDATE_PACKAGE, &CDlgControlBar::OnUpdatePackage)
ON_MESSAGE(WM_CB_CLUB_LINES, &CDlgControlBar::OnClubLines)
END_MESSAGE_MAP()
