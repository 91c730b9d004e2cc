/*
 * Runs one game room's window from its creation to its deletion. OnInitDialog builds the children
 * and posts the connect; once the link is up the log-on goes out, and the server's answers move
 * m_lState through reading and laid out to ready. Packets pass through m_Dispatcher, and the user
 * handlers then bring seats, lists, chat and the game frame in line with the user model. Two
 * things guard the room's life: the set of live rooms, asked before a room is used, and the busy
 * depth, which puts off destruction while a handler or a message box is still running. Closing
 * only shuts things down and hides the window; a timer destroys it later.
 */
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomBusyScope.h"

#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/PropsReport.h"
#include "lobby/core/widgets/MessageHandle.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/logon/LogonRoad.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/logon/ServerTreeManage.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/DlgFindPlayer.h"
#include "lobby/room/DlgFindTable.h"
#include "lobby/room/DlgInvite.h"
#include "lobby/room/DlgUserInfo.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/services/DlgFirendManage.h"
#include "lobby/services/DlgSafeBox.h"
#include "lobby/services/DlgTransfer.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/EditTypes.h"
#include "platform/ipc/IpcProtocol.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Time.h"
#include "platform/user/StringTable.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

// May be null: the room then connects with a default tagLogonProxy and closes itself in
// CloseThroughOwner.
IRoomOwner* g_pRoomOwner = nullptr;

namespace {

// The rooms alive now: a pointer is a room only while it is in here.
std::unordered_set<const CRoomFormView*>& LiveRooms() {
    // Built on first use and shared by all rooms. Only the address is looked up, so a pointer to a
    // room already deleted can be asked about without reading it.
    static std::unordered_set<const CRoomFormView*> rooms;
    return rooms;
}

void RegisterTemplate() {
    // The initializer of the static runs once, so the first room registers the template and later
    // rooms skip it.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_ROOM_FORM;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 640;
        t.cy = 400;
        // The title is the only control the template brings; OnInitDialog creates the others. The
        // style has no WS_VISIBLE, so the window starts hidden.
        t.controls = {
            {IDC_ROOM_TITLE, "Edit", "", WS_CHILD | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 7, 4, 170, 9},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// The instant-messaging module, when one runs, hears that the player entered or left the room.
void TellYixModuleRoom(const CRoomFormView& room, int code) {
    const CTreeServer* server = room.GetServerNode();
    if (g_pControlBar == nullptr || server == nullptr) {
        return;
    }
    const CMD_LS_ServerItem& item = server->m_ServerItem.ServerItem;
    g_pControlBar->CallYixModule([&](IYixModuleCtrl& module) {
        module.OnRoomChanged(code, room.GetKindName(), item.dwKindID, room.GetRoomName(), item.dwServerID);
    });
}

// A friend, or a member of the own club, offered as a chat target in the talk bar.
void OfferChatTarget(const CUserItem* own, CDlgTalkBar& talkBar, const CUserItem& user) {
    // Both tests are needed: before the own record has arrived, own is null and only the user id
    // tells that this is the player himself.
    if (&user == own || user.m_dwUserID == g_GlobalSettings.m_LogonUser.dwUserID) {
        return;
    }
    // Club id 0 means no club, so two players without one do not count as club mates.
    const bool clubMate = own != nullptr && own->m_dwClubID != 0 && user.m_dwClubID == own->m_dwClubID;
    if (user.m_cbRelation == USER_RELATION_FRIEND || clubMate) {
        // A name may fill its whole array without a terminator, so its length is bounded by
        // strnlen before it is used as a C string.
        talkBar.AddChatTarget(
            user.GetUserKey(),
            std::string(user.m_szName, strnlen(user.m_szName, sizeof(user.m_szName))).c_str());
    }
}

// The own user's record as the server gave it goes into the lobby's logged-on record.
void CopyOwnUserToLogonRecord(const CUserItem& own) {
    // Runs for the first own record of a log-on and again when the own membership, face or wealth
    // changes, so the lobby shows the values the room's server holds.
    tagLogonUserInfo& record = g_GlobalSettings.m_LogonUser;
    record.wFaceID = own.m_wFace;
    record.cbSex = own.m_cbGender;
    platform::CopyGbk(record.szAccount,
                      std::string(own.m_szName, strnlen(own.m_szName, sizeof(own.m_szName))).c_str());
    platform::CopyGbk(record.szDistrict, own.m_szArea[0]);
    platform::CopyGbk(record.szProvince, own.m_szArea[1]);
    platform::CopyGbk(record.szCity, own.m_szArea[2]);
    platform::CopyGbk(record.szSignature, own.m_szUnderWrite);
    platform::CopyGbk(record.szClubName, own.m_szClubName);
    record.cbMember = own.m_cbMemberLevel;
    record.cbMemberClass = own.m_cbMemberClass;
    record.cbAge = own.m_cbAge;
    record.nGrowValue = own.m_lGrowValue;
    // The logged-on record has narrower fields than the user model: the cast keeps only the low 8
    // bits of the level, and the one below only the low 16 bits of the glory id.
    record.cbGrowLevel = static_cast<BYTE>(own.m_lGrowLevel);
    record.wGloryID = static_cast<WORD>(own.m_dwGloryID);
    record.cbGloryLevel = own.m_cbGloryLevel;
    record.nGloryScore = own.m_lGloryScore;
}

} // namespace

// Creates no window and opens no connection; CreateRoom starts that. The context gathers pointers
// to this room's own members for its helpers, so it must not be used after the room is gone. The
// server may be null: the id then reads as 0 and the name as empty.
CRoomFormView::CRoomFormView(CTreeServer* server, LPCSTR kindName)
    : CDialog(IDD_ROOM_FORM, nullptr), m_pServer(server), m_UserManage(m_Context),
      m_Dispatcher(m_ReplyBridge, m_UserManage), m_Link(this) {
    RegisterTemplate();
    if (kindName != nullptr) {
        std::snprintf(m_szKindName, sizeof(m_szKindName), "%s", kindName);
    }
    if (server != nullptr) {
        m_Context.dwGameKind = server->m_ServerItem.ServerItem.dwKindID;
        std::memcpy(m_Context.szModuleName, server->m_ServerItem.szModuleName,
                    sizeof(m_Context.szModuleName));
        // The copy takes the full array, which may come without a terminator, so the last byte is
        // forced to zero.
        m_Context.szModuleName[sizeof(m_Context.szModuleName) - 1] = 0;
    }
    m_Context.pRoom = this;
    m_Context.pChannel = &m_FrameLink.GetChannel();
    m_Context.pLink = &m_Link;
    m_Context.pUserManage = &m_UserManage;
    m_Context.pRuleOptions = &m_RuleOption;
    m_Context.pConnectionManage = &g_FirendManage;
    // Helpers get the address of the counter itself, so a box they open can hold the room busy
    // just as the room's own handlers do.
    m_Context.pBusyDepth = &m_nDispatchDepth;
    // A proxy that fails says why (a wrong password, a refusal, no answer) in the link's own box,
    // as at log-on; the box holds the room as the room's own boxes do.
    m_Link.SetMessageSink([this](LPCSTR caption, LPCSTR text) {
        const CRoomBusyScope busy(m_nDispatchDepth);
        g_GlobalSettings.ShowSystemMessage(caption, text, MB_ICONERROR);
    });
    LiveRooms().insert(this);
}

CRoomFormView::~CRoomFormView() {
    // Leaves the live set before anything is closed: a socket callback raised by the closing below
    // then fails its IsValidRoom test and returns without touching a half-closed room.
    LiveRooms().erase(this);
    m_Boxes.CloseBoxes();
    m_Link.Close(FALSE, 0);
    m_FrameLink.CloseChannel();
    // Done in the body, while the members still exist, because OnDestroy uses the page top, the
    // frame link and the rule options.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

namespace {

// Rooms whose owner went while they were busy, and the thread timer that deletes them once idle.
std::vector<CRoomFormView*>& OrphanRooms() {
    static std::vector<CRoomFormView*> rooms;
    return rooms;
}
// Zero means that no timer runs. DeleteWhenIdle starts it for the first waiting room, and
// DeleteIdleOrphans stops it when the list is empty.
UINT_PTR g_nOrphanTimer = 0;
constexpr UINT kOrphanPollMs = 100;

// Each tick deletes the waiting rooms whose handlers have all returned and leaves the busy ones
// for a later tick. The timer belongs to the thread and not to a window, so it does not depend on
// any room's window.
void DeleteIdleOrphans(HWND, UINT, UINT_PTR, DWORD) {
    std::vector<CRoomFormView*>& rooms = OrphanRooms();
    // A copy: a room's deletion may run a handler that looks at the list.
    const std::vector<CRoomFormView*> waiting = rooms;
    for (CRoomFormView* room : waiting) {
        if (room->IsBusy()) {
            continue;
        }
        // Taken off the list before the window and the object go, so that a handler run by the
        // destruction does not find a dying room in it.
        rooms.erase(std::remove(rooms.begin(), rooms.end(), room), rooms.end());
        if (room->GetSafeHwnd() != nullptr) {
            room->DestroyWindow();
        }
        delete room;
    }
    if (rooms.empty() && g_nOrphanTimer != 0) {
        ::KillTimer(nullptr, g_nOrphanTimer);
        g_nOrphanTimer = 0;
    }
}

} // namespace

// A room that is not alive is ignored, and an idle one is deleted before the call returns. A busy
// one is closed at once, but its object stays until DeleteIdleOrphans finds the busy depth at
// zero, since functions further up the stack still use its members.
void CRoomFormView::DeleteWhenIdle(CRoomFormView* room) {
    if (!IsValidRoom(room)) {
        return;
    }
    if (!room->IsBusy()) {
        if (room->GetSafeHwnd() != nullptr) {
            room->DestroyWindow();
        }
        delete room;
        return;
    }
    // Closes the link and the open boxes, which lets the handlers waiting in them return. It also
    // starts ROOM_TIMER_DESTROY, which must be stopped below because the orphan timer now does the
    // deleting.
    room->CloseRoom();
    if (room->GetSafeHwnd() != nullptr) {
        // Its own timer and the owner's windows go; the room's window stays, hidden and alone, for
        // the handlers that still use it.
        room->KillTimer(ROOM_TIMER_DESTROY);
        room->ShowWindow(SW_HIDE);
        room->ModifyStyle(WS_CHILD, WS_POPUP);
        // A window that stayed a child of the owner's would be destroyed along with it, under the
        // handlers still running.
        room->SetParent(nullptr);
    }
    OrphanRooms().push_back(room);
    if (g_nOrphanTimer == 0) {
        g_nOrphanTimer = ::SetTimer(nullptr, 0, kOrphanPollMs, &DeleteIdleOrphans);
    }
}

void CRoomFormView::RefreshUserRelationInAllRooms(DWORD userID) {
    // A copy: a room's refresh may not change the set, but the copy makes sure of it.
    const std::unordered_set<const CRoomFormView*> rooms = LiveRooms();
    for (const CRoomFormView* room : rooms) {
        // Asked again for each room, since a refresh earlier in the loop may have ended a room
        // that is still in the copy.
        if (IsValidRoom(room)) {
            const_cast<CRoomFormView*>(room)->m_UserCommands.RefreshUserRelation(userID);
        }
    }
}

bool CRoomFormView::IsValidRoom(const CRoomFormView* room) {
    return room != nullptr && LiveRooms().count(room) != 0;
}

std::function<bool()> CRoomFormView::AliveProbe() const {
    // Captures the address only, so the probe may be kept and called after the room is deleted; it
    // then answers false.
    return [room = this] { return IsValidRoom(room); };
}

// Only stored here. SendLogon puts both values into the log-on record, so they must be set before
// the link connects.
void CRoomFormView::SetGameVersion(DWORD first, DWORD second) {
    m_dwGameVersion[0] = first;
    m_dwGameVersion[1] = second;
}

// Only remembered here; OnLogonFinish passes the seat to LookOnAtSeat once the users and tables
// are there.
void CRoomFormView::SetRequestedSeat(WORD table, BYTE chair) {
    m_wRequestTable = table;
    m_cbRequestChair = chair;
}

BOOL CRoomFormView::CreateRoom(CWnd* parent) {
    return Create(IDD_ROOM_FORM, parent);
}

DWORD CRoomFormView::GetServerID() const {
    return m_pServer != nullptr ? m_pServer->m_ServerItem.ServerItem.dwServerID : 0;
}

LPCSTR CRoomFormView::GetRoomName() const {
    return m_pServer != nullptr ? m_pServer->m_ServerItem.ServerItem.szServerName : "";
}

// Returns 0 without showing anything when the room has no window. The box runs its own message
// loop, so packets and timers go on behind it and the room may be closed by the time it returns: a
// caller asks IsValidRoom before it goes on. The busy scope keeps the room from being deleted
// while the box is open.
int CRoomFormView::ShowMessage(LPCSTR text, UINT flags) {
    if (m_hWnd == nullptr) {
        return 0;
    }
    const CRoomBusyScope busy(m_nDispatchDepth);
    char caption[64];
    std::snprintf(caption, sizeof(caption), "%s：", GetRoomName());
    return g_GlobalSettings.ShowSystemMessage(caption, text, flags);
}

int CRoomFormView::ShowMessage(UINT stringId, UINT flags) {
    char text[1024]{};
    LoadString(nullptr, stringId, text, sizeof(text));
    return ShowMessage(text, flags);
}

BOOL CRoomFormView::OnInitDialog() {
    CDialog::OnInitDialog();
    const CTreeStation* station =
        m_pServer != nullptr && g_pServerTree != nullptr
            ? g_pServerTree->FindStation(m_pServer->m_ServerItem.ServerItem.dwStationID)
            : nullptr;
    // The title reads kind > station > room; the middle part falls away when the server tree does
    // not know the station.
    const std::string title =
        station != nullptr ? platform::FormatString("%s > %s > %s", m_szKindName,
                                                    station->m_StationItem.szStationName, GetRoomName())
                           : platform::FormatString("%s > %s", m_szKindName, GetRoomName());
    SetDlgItemText(IDC_ROOM_TITLE, title.c_str());
    CreateUserLists();
    m_PageTop.LoadCornerPictures();
    CreateTalkBar();
    m_Tables.CreateTables();
    m_PageTop.CreatePageTop();
    m_Props.AttachPanel();
    // The children exist only from here on, so the first layout is done by hand with the current
    // client size; later sizes come through OnSize.
    CRect client;
    GetClientRect(&client);
    m_Pane.LayOutRoom(client.Width(), client.Height());
    // Posted and not called, so that the creation of the window finishes first: a failed connect
    // closes the room, which must not happen inside its own OnInitDialog.
    PostMessage(WM_ROOM_START_CONNECT, 0, 0);
    return TRUE;
}

// The frame's channel is opened before the link, so a room that could not talk to its game never
// reaches the server. A failure at either step is kept as text and handled once at the end.
LRESULT CRoomFormView::OnStartConnect(WPARAM, LPARAM) {
    LPCSTR failure = nullptr;
    if (!m_FrameLink.CreateChannel()) {
        failure = "建立游戏的通讯通道失败！";
    } else {
        g_FirendManage.LoadConnectionFile();
        m_lState = ROOM_STATE_CONNECTING;
        // Every connect goes through the proxy the lobby logs on through.
        const tagLogonProxy proxy = g_pRoomOwner != nullptr ? g_pRoomOwner->GetProxy() : tagLogonProxy{};
        m_Link.SetProxy(proxy.nProxyType, proxy.strHost.c_str(), proxy.strUserName.c_str(),
                        proxy.strPassword.c_str(), proxy.wPort);
        const CMD_LS_ServerItem& item = m_pServer->m_ServerItem.ServerItem;
        if (!m_Link.ConnectAddress(item.dwServerAddr, static_cast<WORD>(item.dwServerPort))) {
            failure = "连接游戏服务器产生错误，请检查是否正确配置网络协议！";
        } else {
            if (m_Context.pMessageHandle != nullptr) {
                m_Context.pMessageHandle->InsertTextTo("正在读取房间信息 ...", ROOM_SYSTEM_CHAT_COLOUR, TRUE,
                                                       CHAT_LINE_PUBLIC);
            }
            if (g_pControlBar != nullptr && g_pControlBar->GetPlaceView() != nullptr) {
                g_pControlBar->GetPlaceView()->GetConnectWindow().ShowConnecting("正在验证用户信息 ...");
            }
            // The link may be connected already when ConnectAddress returns; the log-on is then
            // started from here.
            if (m_Link.GetState() == LINK_STATE_CONNECTED) {
                OnSocketConnect(0, &m_Link);
            }
            TellYixModuleRoom(*this, YIX_ROOM_ENTERED);
        }
    }
    if (failure != nullptr) {
        m_lState = ROOM_STATE_CREATED;
        // Closed before the box is shown. The box comes from the global settings and uses a
        // literal text, so nothing here needs the room after its owner has taken it.
        CloseThroughOwner();
        g_GlobalSettings.ShowSystemMessage("系统错误：", failure, MB_ICONERROR);
    }
    return 0;
}

// A failed connect is reported and closes the room; a good one starts the log-on. A call for a
// room that is gone or has no window is ignored.
BOOL CRoomFormView::OnSocketConnect(int error, ISocketLine*) {
    if (!IsValidRoom(this) || m_hWnd == nullptr) {
        return TRUE;
    }
    if (error != 0) {
        m_lState = ROOM_STATE_CREATED;
        // The link showed the proxy's own reason already: a second box would only blur it.
        if (error != LINK_CONNECT_PROXY_FAILED) {
            ShowMessage(GetConnectErrorText(error).c_str(), MB_ICONERROR);
        }
        // The box above ran a message loop, in which the room may have ended.
        if (IsValidRoom(this)) {
            CloseThroughOwner();
        }
        return TRUE;
    }
    // Cleared for the new log-on: OnUserEnter takes the first own record after this as the one to
    // copy into the lobby's record.
    m_Context.pOwnUser = nullptr;
    m_lState = ROOM_STATE_LOGGING_ON;
    SendLogon();
    return TRUE;
}

// Sends one of two records: the token form when a portal account is set, otherwise the user id
// with the stored log-on key. Both carry the game version, the machine identity and the client
// version.
void CRoomFormView::SendLogon() {
    tagMachineIdentity identity{};
    g_GlobalSettings.GetMachineIdentity(identity);
    tagClientVersion version{};
    g_GlobalSettings.GetClientVersion(version);
    const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    // The token of a portal log-on stands in for the password.
    if (user.szPortalAccount[0] != 0) {
        const std::string token(user.szPortalAccount,
                                strnlen(user.szPortalAccount, sizeof(user.szPortalAccount)));
        const CMD_GR_LogonToken logon = CRoomCodec::EncodeLogonToken(
            user.dwUserID, token.c_str(), m_dwGameVersion, m_Link.GetSendIdleTime(), identity, version);
        m_Link.SendCommand(&logon, sizeof(logon), GR_MAIN_LOGON, GR_SUB_LOGON_TOKEN, 0);
        return;
    }
    const CMD_GR_Logon logon = CRoomCodec::EncodeLogon(user.dwUserID, user.szLogonKey, m_dwGameVersion,
                                                       m_Link.GetSendIdleTime(), identity, version);
    m_Link.SendCommand(&logon, sizeof(logon), GR_MAIN_LOGON, GR_SUB_LOGON_ACCOUNT, 0);
}

// The dispatcher's result goes back to the link here, while OnSocketRead answers TRUE whatever the
// dispatcher said.
BOOL CRoomFormView::OnSocketReadShort(DWORD command, const void* payload, WORD size, ISocketLine*) {
    if (!IsValidRoom(this)) {
        return TRUE;
    }
    const CRoomBusyScope busy(m_nDispatchDepth);
    return m_Dispatcher.OnSocketReadShort(command, payload, size);
}

BOOL CRoomFormView::OnSocketRead(DWORD command, const void* payload, WORD size, ISocketLine*) {
    if (!IsValidRoom(this)) {
        return TRUE;
    }
    // A handler may open a box and so let a close request in; the scope makes DeleteWhenIdle wait
    // until the dispatcher has returned.
    const CRoomBusyScope busy(m_nDispatchDepth);
    m_Dispatcher.OnSocketRead(command, payload, size);
    return TRUE;
}

// Stops whatever needs the server, then tells the player. With reason 1 in a ready room he is
// asked, and the room stays open unless he says yes; in the other cases an error is shown and the
// room closes.
BOOL CRoomFormView::OnSocketClose(ISocketLine*, int reason) {
    if (!IsValidRoom(this) || m_hWnd == nullptr) {
        return TRUE;
    }
    const CRoomBusyScope busy(m_nDispatchDepth);
    // The old state decides below between the question and the plain error, so it is kept before
    // being overwritten. The new state is set before any box opens, because messages handled
    // behind the box must already see the room as closed.
    const LONG before = m_lState;
    m_lState = ROOM_STATE_CLOSED;
    m_FrameLink.CloseChannel();
    KillTimer(ROOM_TIMER_DELAY_PROBE);
    m_Tables.GetTableFrame().ShowUsers(FALSE);
    if (m_Context.pMessageHandle != nullptr) {
        m_Context.pMessageHandle->InsertTextTo("与服务器的连接关闭", ROOM_SYSTEM_CHAT_COLOUR, TRUE,
                                               CHAT_LINE_PUBLIC);
    }
    m_Voip.EndVoiceCall();
    char text[256];
    if (reason == 1) {
        if (before == ROOM_STATE_READY) {
            std::snprintf(text, sizeof(text), "房间 [ %s ] 与服务器的连接中断了，是否现在关闭游戏房间？",
                          GetRoomName());
            // No is the default button, so a stray Enter does not close the room.
            if (ShowMessage(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES && IsValidRoom(this)) {
                CloseThroughOwner();
            }
            return TRUE;
        }
        std::snprintf(text, sizeof(text), "[ %s ] 服务器中断连接！", GetRoomName());
    } else {
        std::snprintf(text, sizeof(text), "由于数据处理发生错误，与 [ %s ] 服务器的连接中断了！",
                      GetRoomName());
    }
    ShowMessage(text, MB_ICONERROR);
    if (IsValidRoom(this)) {
        CloseThroughOwner();
    }
    return TRUE;
}

// The server now sends the room's data and users. Seats show no users and the list does not redraw
// until OnLogonFinish switches both on again, which spares a repaint for each user.
void CRoomFormView::OnLogonSuccess() {
    m_lState = ROOM_STATE_READING;
    m_Tables.GetTableFrame().ShowUsers(FALSE);
    m_UserList.SetRedraw(FALSE);
    // A first value for the delay, cut to 16 bits, which stands until OnOwnDelay brings the own
    // user's figure.
    m_wNetDelay = static_cast<WORD>(m_Link.GetSendIdleTime());
    SetTimer(ROOM_TIMER_DELAY_PROBE, ROOM_DELAY_PROBE_MS, nullptr);
    CMD_LS_ReportModule report{0, 0};
    GetPropsReportValues(report.dwValue1, report.dwValue2);
    m_Link.SendCommand(&report, sizeof(report), LS_MAIN_REPORT, LS_SUB_REPORT_MODULE, 0);
    const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    // The encoder returns an optional value: the record goes out only when there is one to send.
    if (const auto extra = CRoomCodec::EncodeLogonExtra(user.szPasswordCard[0], user.szPasswordCard[1])) {
        m_Link.SendCommand(&*extra, sizeof(*extra), GR_MAIN_LOGON, GR_SUB_LOGON_EXTRA, 0);
    }
    if (g_pControlBar != nullptr && g_pControlBar->GetPlaceView() != nullptr) {
        g_pControlBar->GetPlaceView()->GetConnectWindow().ShowConnecting("正在读取房间信息 ...");
    }
}

void CRoomFormView::OnListColumns(const std::vector<CMD_GR_ListColumn>& columns) {
    // The count is capped before the cast: 70000 columns are passed as 65535, where a bare cast
    // would wrap to 4464.
    m_UserList.SetColumns(columns.data(), static_cast<WORD>(std::min<std::size_t>(columns.size(), 0xFFFF)));
    m_RuleOption.Load(static_cast<WORD>(m_Context.dwGameKind));
    if (m_Tables.TablesFailed()) {
        return; // neither laid out nor given a tab: the room is on its way out
    }
    if (g_pRoomOwner != nullptr) {
        g_pRoomOwner->AddRoom(this);
    }
    m_lState = ROOM_STATE_LAID_OUT;
}

void CRoomFormView::OnLogonFinish(WORD) {
    // From here on, users coming and going update the online count in the server tree, search
    // results are accepted, and a lost connection asks before it closes the room.
    m_lState = ROOM_STATE_READY;
    m_Tables.GetTableFrame().ShowUsers(TRUE);
    m_UserList.SetRedraw(TRUE);
    m_UserList.RefreshOwnUser();
    RouteUsersToLists();
    SendSeatFilter();
    m_Chat.StartRoomChat();
    m_Tables.LookOnAtSeat(m_wRequestTable, m_cbRequestChair);
    if (m_pServer != nullptr) {
        m_pServer->SetItemTextColor(RGB(0, 255, 0), RGB(0, 255, 0));
    }
    if (g_pControlBar != nullptr) {
        // 0, meaning no club, when the own record never arrived.
        const DWORD clubID = m_Context.pOwnUser != nullptr ? m_Context.pOwnUser->m_dwClubID : 0;
        g_pControlBar->CallYixModule([](IYixModuleCtrl& module) { module.Refresh(); });
        g_pControlBar->UpdateUserTips();
        g_pControlBar->CallYixModule([clubID](IYixModuleCtrl& module) { module.SetClubID(clubID); });
    }
}

void CRoomFormView::OnRoomInfo(const CMD_GR_RoomInfo& info) {
    m_RoomInfo = info;
    // The kind the server states replaces the one the constructor took from the server tree.
    m_Context.dwGameKind = info.cbGameKind;
    // The result is dropped on purpose: OnListColumns asks TablesFailed before it gives the room a
    // tab.
    static_cast<void>(m_Tables.InitTables(info));
}

void CRoomFormView::OnRoomMode(const CMD_GR_RoomMode& mode) {
    m_bSeatAllocation = mode.cbSeatAllocation != 0;
    // Seats, frame index, frame link and user list each get the same flag; a part left out would
    // go on working in the other mode.
    m_Tables.GetSeatLogic().m_bSeatAllocation = m_bSeatAllocation;
    m_FrameIndex.SetSeatAllocation(m_bSeatAllocation);
    m_FrameLink.SetRoomMode(m_bSeatAllocation, mode.cbReadyByGameData != 0);
    m_UserList.SetSeatAllocationMode(m_bSeatAllocation);
    // The server places the players: the chairs wait for its word, and nobody's coming and going
    // is told. (Only there: every server sends its mode, and a room of the other kind would switch
    // the player's option off for good.)
    m_Tables.GetTableFrame().SetFreezeUsers(m_bSeatAllocation);
    if (m_bSeatAllocation) {
        g_RoomOptions.bShowUserMessage = FALSE;
    }
}

void CRoomFormView::OnOwnRights(DWORD) {
    if (m_Context.pOwnUser != nullptr) {
        m_UserList.RefreshUserTexts(m_Context.pOwnUser);
    }
}

void CRoomFormView::OnOwnDelay(CUserItem& own) {
    m_wNetDelay = own.m_wNetDelay;
    m_UserList.RefreshUserTexts(&own);
}

LRESULT CRoomFormView::OnRoomClosed(WPARAM, LPARAM) {
    if (IsValidRoom(this)) {
        m_PageTop.ReleaseNavigationBar();
        CloseThroughOwner();
    }
    return 0;
}

// Takes a user into the room's views. For the own user the lobby's record and the context pointer
// come first, because the steps after them, such as the choice of chat targets, look at the own
// user.
void CRoomFormView::OnUserEnter(CUserItem& user) {
    const bool own = user.m_dwUserID == g_GlobalSettings.m_LogonUser.dwUserID;
    if (own && m_Context.pOwnUser == nullptr) {
        CopyOwnUserToLogonRecord(user);
        if (g_pControlBar != nullptr) {
            g_pControlBar->UpdateUserTips();
        }
    }
    if (own) {
        m_Context.pOwnUser = &user;
        m_Props.GiveOwnUser(user);
    }
    // No table and no chair as the old place: a user who has just entered leaves no seat behind.
    m_Tables.MoveChairUser(user, TABLE_NO_TABLE, TABLE_NO_CHAIR);
    m_UserList.AddUser(&user);
    m_ChatLines.OnUserEntered(user);
    if (m_lState == ROOM_STATE_READY && m_pServer != nullptr) {
        m_pServer->SetOnlineCount(m_UserManage.GetUserCount());
    }
    if (!own) {
        OfferChatTarget(m_Context.pOwnUser, m_TalkBar, user);
    } else {
        // The server lists the own user after others: the club members among them are known as
        // such only now.
        for (WORD i = 0; const CUserItem* other = m_UserManage.GetUserAt(i); ++i) {
            // GetUserAt gives null past the last user, which ends the loop; OfferChatTarget passes
            // over the own user itself.
            OfferChatTarget(m_Context.pOwnUser, m_TalkBar, *other);
        }
    }
    if (!own && m_FrameLink.IsOwnTableUser(user) && user.m_cbStatus >= US_SIT) {
        // A user who enters the room already seated at the own table: the frame learns him as it
        // would learn a user who sat down.
        m_FrameLink.SendUserToFrame(user);
    }
}

// Called while the user is still in the user model, so his record can be read and compared here.
// Old table, chair and status come as arguments, since the record may no longer hold them.
void CRoomFormView::OnUserLeave(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus) {
    m_ChatLines.OnUserLeft(user);
    if (m_UserCommands.GetChatTargetKey() == user.GetUserKey() && m_lState == ROOM_STATE_READY) {
        const std::string name(user.m_szName, strnlen(user.m_szName, sizeof(user.m_szName)));
        // The name is escaped because the notice is shown as markup, where a name with angle
        // brackets would be read as a tag.
        m_UserCommands.ShowChatNotice(
            platform::FormatString("[ %s ] 离开房间了，谈话对象切换为所有玩家。", EscapeHtml(name).c_str()));
        // Key 0 stands for all players. The target is switched before the user leaves the talk
        // bar's list below.
        m_UserCommands.SetChatTarget(0);
    }
    m_UserList.RemoveUser(&user);
    m_TalkBar.RemoveChatTarget(user.GetUserKey());
    m_Chat.ForgetChatUser(user);
    // The chair is emptied only if this user is still the one in it; somebody else may have been
    // seated there meanwhile.
    if (CTableFrameView& tables = m_Tables.GetTableFrame();
        oldTable != TABLE_NO_TABLE && tables.GetChairUser(oldTable, oldChair) == &user) {
        tables.SetChairUser(oldTable, oldChair, nullptr);
    }
    if (CDlgFindPlayer* finder = m_UserCommands.GetFindPlayerWindow()) {
        finder->RemovePlayer(&user);
    }
    if (&user == m_Context.pOwnUser) {
        m_Context.pOwnUser = nullptr;
    } else if (m_Context.pOwnUser != nullptr && oldTable != 0xFFFF &&
               oldTable == m_Context.pOwnUser->m_wTableID) {
        m_FrameLink.SendIndexCommand(IPC_CMD_USER_LEFT, m_FrameIndex.IndexAt(user, oldChair, oldStatus));
    }
    if (m_lState == ROOM_STATE_READY && m_pServer != nullptr) {
        // The leaving user is still counted, hence one less: with 12 in the model the tree shows
        // 11, and an empty model shows 0.
        m_pServer->SetOnlineCount(m_UserManage.GetUserCount() > 0 ? m_UserManage.GetUserCount() - 1 : 0);
    }
}

void CRoomFormView::OnUserStatus(CUserItem& user, WORD oldTable, BYTE oldChair, BYTE oldStatus) {
    // Chair, list and find window are updated before the game frame hears of the change.
    m_Tables.MoveChairUser(user, oldTable, oldChair);
    m_UserList.RefreshUserTexts(&user);
    if (CDlgFindPlayer* finder = m_UserCommands.GetFindPlayerWindow()) {
        finder->UpdatePlayer(&user);
    }
    m_FrameLink.OnUserStatus(user, oldTable, oldChair, oldStatus);
}

void CRoomFormView::OnUserScore(CUserItem& user, const std::vector<BYTE>& score) {
    m_UserList.RefreshUserTexts(&user);
    m_FrameLink.OnUserScore(user, score);
}

void CRoomFormView::OnUserChanged(CUserItem& user, BYTE subCmdID) {
    m_UserList.UpdateUser(&user);
    // A new value may change the user's place in the sort order, so the row is moved after its
    // texts are updated.
    m_UserList.ReorderUser(&user, FALSE);
    if (&user == m_Context.pOwnUser &&
        (subCmdID == GR_SUB_USER_MEMBER || subCmdID == GR_SUB_USER_FACE || subCmdID == GR_SUB_USER_WEALTH)) {
        CopyOwnUserToLogonRecord(user);
        if (g_pControlBar != nullptr) {
            g_pControlBar->UpdateUserTips();
        }
    }
    if (CTableFrameView& tables = m_Tables.GetTableFrame();
        subCmdID == GR_SUB_USER_FACE && user.m_wTableID != TABLE_NO_TABLE) {
        // Puts the chair's present user back in the same chair, so the seat takes up the new face
        // without anyone moving.
        tables.SetChairUser(user.m_wTableID, user.m_cbChairID,
                            tables.GetChairUser(user.m_wTableID, user.m_cbChairID));
    }
    if (subCmdID == GR_SUB_USER_FACE) {
        m_FrameLink.OnUserFace(user);
    }
}

void CRoomFormView::OnOwnWealth(const CMD_GR_UserWealth& wealth) {
    // The control bar's user area shows these (the total and what the next level still needs).
    g_GlobalSettings.m_LogonUser.nBaseGrowValue = wealth.lBaseGrowValue;
    g_GlobalSettings.m_LogonUser.nUpgradeGrowValue = wealth.lUpgradeGrowValue;
}

// The callers here use nothing of the room after this returns except a busy scope's counter. Keep
// it that way, since the owner decides what becomes of the room.
void CRoomFormView::CloseThroughOwner() {
    if (g_pRoomOwner != nullptr) {
        g_pRoomOwner->CloseRoom(this);
    } else {
        CloseRoom();
    }
}

// Shuts the room down without deleting it: windows, options, frame, link and chat end here, and
// the object lives on until its window is destroyed. Returns 0 for a room no longer alive,
// otherwise 1.
int CRoomFormView::CloseRoom() {
    if (!IsValidRoom(this)) {
        return 0;
    }
    m_Tables.ForgetOwnGoldTable();
    m_Services.CloseWindows();
    m_RuleOption.Save();
    g_FirendManage.SaveConnectionFile();
    m_UserList.ReleasePartners();
    m_Boxes.CloseBoxes();
    m_Props.DetachPanel();
    m_PlugIns.ForgetWebSink();
    m_FrameLink.End();
    m_Link.Close(FALSE, 0);
    m_TalkBar.ReleaseChat();
    // Cleared once the chat is released; code that writes room notices, such as OnSocketClose,
    // tests this pointer first.
    m_Context.pMessageHandle = nullptr;
    if (m_pServer != nullptr) {
        m_pServer->SetRoomState(2);
    }
    TellYixModuleRoom(*this, YIX_ROOM_LEFT);
    if (m_hWnd != nullptr) {
        m_PageTop.ReleaseNavigationBar();
        ShowWindow(SW_HIDE);
        // The window is only hidden for now, because the close may have come from one of its own
        // handlers. OnTimer destroys it when the busy depth is back at zero.
        SetTimer(ROOM_TIMER_DESTROY, ROOM_DESTROY_DELAY_MS, nullptr);
    }
    return 1;
}

void CRoomFormView::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    m_Pane.LayOutRoom(cx, cy);
}

BOOL CRoomFormView::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // The first handler that takes the command ends the chain: seat commands, then user commands,
    // then the dialog's own.
    return m_Tables.OnSeatCommand(id) || m_UserCommands.OnUserCommand(id) ||
           CDialog::OnCommand(wParam, lParam);
}

void CRoomFormView::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == ROOM_TIMER_DELAY_PROBE) {
        // The probe carries the present tick count. It is sent at each tick from the log-on's
        // success until OnSocketClose stops the timer.
        const tagOldPacket probe = CRoomCodec::EncodeDelayProbe(GetTickCount());
        m_Link.SendShort(probe.cbCommand, probe.Payload.data(), static_cast<WORD>(probe.Payload.size()));
    } else if (nIDEvent == ROOM_TIMER_DESTROY) {
        // A box of a handler still open: the window goes at a later tick, once it returned.
        if (m_nDispatchDepth > 0) {
            // The timer is left running, so the next tick tries again.
            return;
        }
        KillTimer(ROOM_TIMER_DESTROY);
        DestroyWindow();
        CWinApp* app = AfxGetApp();
        if (CWnd* main = app != nullptr ? app->GetMainWnd() : nullptr;
            main != nullptr && main->m_hWnd != nullptr) {
            // Posted to the main window, because the object cannot be deleted while its own timer
            // handler is still running on it.
            main->PostMessage(WM_ROOM_DELETE, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(this));
        }
    }
}

// Bit 0 of m_nHiddenFinders stands for the find-player window and bit 1 for the find-table window.
// If both are open when the room is hidden the mask becomes 3; on the next show both come back and
// it returns to 0.
void CRoomFormView::OnShowWindow(BOOL show, UINT status) {
    CDialog::OnShowWindow(show, status);
    CWnd* const finders[] = {m_UserCommands.GetFindPlayerWindow(), m_Tables.GetFindTableWindow()};
    for (int i = 0; i < 2; ++i) {
        CWnd* finder = finders[i];
        if (finder == nullptr || finder->GetSafeHwnd() == nullptr) {
            continue;
        }
        // An open find window goes with the room and comes back with it; a closed one stays closed.
        const unsigned bit = 1u << i;
        if (!show && finder->IsWindowVisible()) {
            finder->ShowWindow(SW_HIDE);
            m_nHiddenFinders |= bit;
        } else if (show && (m_nHiddenFinders & bit) != 0) {
            finder->ShowWindow(SW_SHOW);
            m_nHiddenFinders &= ~bit;
        }
    }
    if (show && m_PageTop.HoldsNavigationBar()) {
        m_PageTop.DockNavigationBar();
    }
    m_Tables.GetTableFrame().OnRoomShow(show);
    if (show && g_pControlBar != nullptr) {
        // A room on show ends the lobby's connecting window (the view keeps one a room's connect
        // still holds).
        if (CPlaceFormView* view = g_pControlBar->GetPlaceView();
            view != nullptr && view->m_hWnd != nullptr) {
            view->PostMessage(WM_END_CONNECT_WINDOW, 0, 0);
        }
    }
}

void CRoomFormView::OnDestroy() {
    // Comes before the base class's part: WM_DESTROY reaches a window before its children are
    // destroyed, so the bar can still be let go in time.
    m_PageTop.ReleaseNavigationBar();
    CDialog::OnDestroy();
    m_FrameLink.End();
    // CloseRoom saves these too, but DeleteWhenIdle destroys an idle room's window without calling
    // it, and then this is the only save.
    m_RuleOption.Save();
    g_FirendManage.SaveConnectionFile();
}

LRESULT CRoomFormView::OnChannelNotify(WPARAM, LPARAM lParam) {
    if (IsValidRoom(this)) {
        // A message from the game frame may lead to a box or a close, so it holds the room as a
        // packet does.
        const CRoomBusyScope busy(m_nDispatchDepth);
        m_FrameLink.OnChannelNotify(lParam);
    }
    return 0;
}

// WM_ROOM_DELETE sent to the room's own window closes it through the owner. The one OnTimer posts
// goes to the main window instead, after this window has been destroyed.
BEGIN_MESSAGE_MAP(CRoomFormView, CDialog)
ON_MESSAGE(WM_ROOM_START_CONNECT, &CRoomFormView::OnStartConnect)
ON_MESSAGE(WM_ROOM_DELETE, &CRoomFormView::OnRoomClosed)
ON_MESSAGE(WM_IPC_NOTIFY, &CRoomFormView::OnChannelNotify)
ON_MESSAGE(WM_COPYDATA, &CRoomFormView::OnCopyData)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CRoomFormView, CDialog)
