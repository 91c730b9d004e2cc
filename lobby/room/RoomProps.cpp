// The room's side of the props client: what the client asks of the room (IPropertySink), the
// server's prop messages handed to the client, the prop shop, and the client's panel in the prop
// strip of the right pane. The client is the lobby's one (the settings object's); its panel sits
// in the current room only, so only that room places it and the room that goes takes it back.

#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/room/RoomCodec.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/RoomPaneRules.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/RoomUserListCtrl.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/Focus.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTree.h"

#include <cstring>

namespace {

constexpr char kCaptionProps[] = "Vanto道具";
constexpr char kNoUseTarget[] = "您使用的对象用户不存在，或该玩家已退出房间！您可以在房间用户列表中选择目标玩家，用鼠标单击选定。";
constexpr char kNoBuyTarget[] = "您要购买给的用户不存在，或已退出房间！您可以在房间用户列表中选择目标玩家，用鼠标单击选定。";
constexpr char kNoGiveTarget[] = "您要赠送的用户不存在，或该玩家已退出房间！您可以在房间用户列表中选择目标玩家，用鼠标单击选定。";
constexpr char kLookonRefused[] = "旁观者不能使用传情类道具，也不能对旁观者使用。";
constexpr char kNoPropsClient[] = "您目前大厅不支持道具，或道具文件损坏，请重新下载支持道具的大厅后再使用。";
constexpr int kPropRequestBuyFor = 1;
constexpr int kBuyForSize = 37;
constexpr int kBuyForOwnId = 31;
constexpr int kBuyForFlag = 36;

// The room whose window holds the props client's panel.
CRoomFormView* g_pPropPanelRoom = nullptr;

IPropertyOperate* Props() {
    return g_GlobalSettings.GetPropsClient();
}

HWND MainWindow() {
    CWinApp* app = AfxGetApp();
    CWnd* main = app != nullptr ? app->GetMainWnd() : nullptr;
    return main != nullptr ? main->m_hWnd : nullptr;
}

// The foreground window is the lobby's main window or one of its own (owned or child) windows.
bool LobbyInForeground() {
    HWND main = MainWindow();
    for (HWND window = GetForegroundWindow(); window != nullptr; window = GetWindow(window, GW_OWNER)) {
        if (window == main || GetAncestor(window, GA_ROOT) == main) {
            return true;
        }
    }
    return false;
}

POINT CursorIn(HWND window) {
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    return cursor;
}

} // namespace

// ---- IPropertySink ----

CUserItem* CRoomFormView::FindPropTarget(LPCSTR name) {
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    CUserItem* selected = SelectedUser();
    if (selected != nullptr && std::strcmp(selected->m_szName, name) == 0) {
        return selected;
    }
    return m_UserManage.FindUserByName(name);
}

BOOL CRoomFormView::SendPropData(BYTE subCmdID, const void* data, WORD size) {
    return m_Link.SendCommand(data, size, GR_MAIN_PROP, subCmdID, 0);
}

BOOL CRoomFormView::UseProperty(int propId, LPCSTR targetName, int value1, int value2, const void* data) {
    CUserItem* target = FindPropTarget(targetName);
    if (target == nullptr) {
        g_GlobalSettings.ShowMessageBox(m_hWnd, kNoUseTarget, kCaptionProps, MB_ICONINFORMATION);
        return FALSE;
    }
    const CUserItem* own = m_Context.pOwnUser;
    const bool lookOn = target->m_cbStatus == US_LOOKON || (own != nullptr && own->m_cbStatus == US_LOOKON);
    if (lookOn && Props() != nullptr && Props()->IsRefusedForLookon(propId)) {
        g_GlobalSettings.ShowMessageBox(m_hWnd, kLookonRefused, "提示", MB_ICONINFORMATION);
        return FALSE;
    }
    const CMD_GR_PropUse use = CRoomCodec::EncodePropUse(static_cast<DWORD>(propId), target->m_dwUserID, value1,
                                                         value2, static_cast<const BYTE*>(data));
    SendPropData(GR_SUB_PROP_USE, &use, sizeof(use));
    return TRUE;
}

int CRoomFormView::BuyPropertyFor(BYTE kind, DWORD propId, WORD count, LPCSTR receiverName) {
    CUserItem* receiver = receiverName != nullptr ? m_UserManage.FindUserByName(receiverName) : nullptr;
    if (receiver == nullptr) {
        g_GlobalSettings.ShowMessageBox(m_hWnd, kNoBuyTarget, kCaptionProps, MB_ICONINFORMATION);
        return 0;
    }
    const CMD_GR_PropBuyFor buy = CRoomCodec::EncodePropBuyFor(propId, count, kind, receiver->m_dwUserID, FALSE);
    SendPropData(GR_SUB_PROP_BUY_FOR, &buy, sizeof(buy));
    return 1;
}

BOOL CRoomFormView::GiveProperty(int propId, LPCSTR receiverName) {
    CUserItem* receiver = FindPropTarget(receiverName);
    if (receiver == nullptr) {
        g_GlobalSettings.ShowMessageBox(m_hWnd, kNoGiveTarget, kCaptionProps, MB_ICONINFORMATION);
        return FALSE;
    }
    const CMD_GR_PropGive give = CRoomCodec::EncodePropGive(static_cast<DWORD>(propId), receiver->m_dwUserID);
    SendPropData(GR_SUB_PROP_GIVE, &give, sizeof(give));
    return TRUE;
}

int CRoomFormView::BuyProperty(int propId) {
    const DWORD prop = static_cast<DWORD>(propId);
    SendPropData(GR_SUB_PROP_BUY, &prop, sizeof(prop));
    return 1;
}

bool CRoomFormView::IsUserListWindow(HWND window) const {
    if (window == nullptr) {
        return false;
    }
    CDlgUserList& lists = const_cast<CDlgUserList&>(m_UserList);
    return window == lists.OnlineList().m_hWnd || window == lists.ClubList().m_hWnd ||
           window == lists.AreaList().m_hWnd;
}

void CRoomFormView::EndPickTarget() {
    m_bPickingTarget = false;
}

void CRoomFormView::OnPickTargetMove(HWND window) {
    if (IsUserListWindow(window)) {
        const POINT at = CursorIn(window);
        ::PostMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    } else if (window != nullptr && window == m_TableFrame.m_hWnd) {
        const POINT at = CursorIn(window);
        m_TableFrame.HoverAt(at.x, at.y);
    }
}

BOOL CRoomFormView::NameAtCursor(LPSTR buffer, int size, HWND window) {
    if (buffer == nullptr || size <= 0 || window == nullptr) {
        return FALSE;
    }
    const POINT at = CursorIn(window);
    CUserItem* user = nullptr;
    if (IsUserListWindow(window)) {
        auto* list = static_cast<CRoomUserListCtrl*>(CWnd::FromHandle(window));
        // Anywhere on a row, as the list's own clicks take it.
        LVHITTESTINFO hit{};
        hit.pt = at;
        const int row = list != nullptr ? list->SubItemHitTest(&hit) : -1;
        user = row >= 0 ? list->GetUserAt(row) : nullptr;
    } else if (window == m_TableFrame.m_hWnd) {
        user = m_TableFrame.GetUserAtPoint(at.x, at.y);
    }
    if (user == nullptr) {
        return FALSE;
    }
    platform::CopyGbk(buffer, static_cast<std::size_t>(size), user->m_szName);
    return TRUE;
}

BOOL CRoomFormView::BeginPickTarget(LPSTR buffer, int size, HWND window) {
    const BOOL named = NameAtCursor(buffer, size, window);
    for (CWnd* redraw : {static_cast<CWnd*>(m_UserList.GetCurrentList()), static_cast<CWnd*>(&m_TableFrame)}) {
        if (redraw != nullptr && redraw->m_hWnd != nullptr) {
            redraw->Invalidate(FALSE);
        }
    }
    m_bPickingTarget = true;
    return named;
}

BOOL CRoomFormView::GetTargetAtCursor(LPSTR buffer, int size, HWND window) {
    return NameAtCursor(buffer, size, window);
}

void CRoomFormView::OpenUrl(LPCSTR url) {
    if (url != nullptr && IsWebAddress(url) && g_pRoomOwner != nullptr) {
        g_pRoomOwner->NavigatePlaceWeb(url, 0, 0);
    }
}

int CRoomFormView::PropertyRequest(int kind, const void* data, int length) {
    if (kind != kPropRequestBuyFor || data == nullptr || length != kBuyForSize) {
        return 0;
    }
    BYTE record[kBuyForSize];
    std::memcpy(record, data, sizeof(record));
    const DWORD ownID = m_Context.pOwnUser != nullptr ? m_Context.pOwnUser->m_dwUserID : 0;
    std::memcpy(record + kBuyForOwnId, &ownID, sizeof(ownID));
    record[kBuyForFlag] = 0;
    SendPropData(GR_SUB_PROP_BUY_FOR, record, sizeof(record));
    return 0;
}

// ---- The server's prop messages ----

void CRoomFormView::OnPropEffect(const CMD_GR_PropEffectHead& head, const void* data, WORD) {
    IPropertyOperate* props = Props();
    if (props == nullptr) {
        return;
    }
    if (!LobbyInForeground()) {
        props->HideWindows();
    }
    const DWORD ownID = m_Context.pOwnUser != nullptr ? m_Context.pOwnUser->m_dwUserID : 0;
    RECT rect{};
    if (ownID == 0 || (head.dwSourceUserID != ownID && head.dwTargetUserID != ownID)) {
        if (!g_GlobalSettings.m_bAcceptAllProp) {
            return;
        }
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        rect = {width - 490, height - 560, width - 10, height - 200};
    }
    props->PlayAnimation(static_cast<int>(head.dwPropID), &rect, data);
}

void CRoomFormView::OnPropCheck(DWORD propID) {
    IPropertyOperate* props = Props();
    const BOOL known = props != nullptr && props->IsKnownProp(static_cast<int>(propID));
    const CMD_GR_PropCheckReply reply = CRoomCodec::EncodePropCheckReply(propID, known);
    SendPropData(GR_SUB_PROP_CHECK_REPLY, &reply, sizeof(reply));
}

void CRoomFormView::OnPropLevel(BYTE level) {
    m_cbPropLevel = level;
    if (IPropertyOperate* props = Props()) {
        props->SetPropLevel(level);
    }
}

void CRoomFormView::GivePropListToClient(const tagPropList& list) {
    IPropertyOperate* props = Props();
    if (props == nullptr) {
        return;
    }
    if (list.nCount == 0) {
        props->ClearList();
    } else if (list.cbSubCmdID == GR_SUB_PROP_LIST) {
        props->SetPropList(list.Bytes.data(), list.nCount);
    } else {
        props->SetOption(PROPERTY_OPTION_PROP_LIST, list.Bytes.data(), list.nCount);
    }
}

void CRoomFormView::GivePropServiceToClient(const CMD_GR_PropService& service) {
    const BYTE type = reinterpret_cast<const BYTE*>(&service)[0];
    if (IPropertyOperate* props = Props(); props != nullptr && (type == 1 || type == 3)) {
        props->OnPropService(&service, sizeof(service));
    }
}

void CRoomFormView::GiveOwnUserToPropsClient(const CUserItem& own) {
    if (IPropertyOperate* props = Props()) {
        props->SetLocalUser(own.m_dwUserID, own.m_szName, 0, 0, own.m_cbMemberLevel);
    }
}

// ---- The shop, the panel and the strip ----

void CRoomFormView::ShowPropShop() {
    IPropertyOperate* props = Props();
    if (props == nullptr) {
        AfxMessageBox(kNoPropsClient, MB_ICONINFORMATION);
        return;
    }
    props->SetTarget(m_Context.pOwnUser != nullptr ? m_Context.pOwnUser->m_szName : "", 1);
    props->OpenShop(this);
    props->SetPropLevel(m_cbPropLevel);
}

void CRoomFormView::UsePropOnSelected() {
    IPropertyOperate* props = Props();
    CUserItem* user = SelectedUser();
    if (props != nullptr && user != nullptr) {
        props->SetTarget(user->m_szName, 0);
        props->ShowMyProps(0);
    }
}

bool CRoomFormView::HasPropStrip() const {
    return m_bPropPaneShown && Props() != nullptr;
}

bool CRoomFormView::IsPickingPropTarget() const {
    IPropertyOperate* props = Props();
    return props != nullptr && props->IsPickingTarget();
}

void CRoomFormView::AttachPropPanel() {
    IPropertyOperate* props = Props();
    if (props == nullptr || m_hWnd == nullptr) {
        return;
    }
    g_pPropPanelRoom = this;
    props->AttachPropertyBar(this, m_hWnd);
    props->SetTarget(m_Context.pOwnUser != nullptr ? m_Context.pOwnUser->m_szName : "", 1);
    CRoomUserListCtrl* list = m_UserList.GetCurrentList();
    props->SetUserListWindow(list != nullptr ? list->m_hWnd : nullptr);
    // The layout places the panel in the strip as it is now.
    CRect client;
    GetClientRect(&client);
    LayOutRightPane(client.Width(), client.Height());
}

void CRoomFormView::PlacePropPanel(const RECT& rect) {
    m_rcPropPanel = rect;
    if (IPropertyOperate* props = Props(); props != nullptr && g_pPropPanelRoom == this) {
        props->PlacePanel(&m_rcPropPanel);
    }
}

void CRoomFormView::DetachPropsClient() {
    IPropertyOperate* props = Props();
    if (props == nullptr || g_pPropPanelRoom != this) {
        return;
    }
    if (props->IsPickingTarget() || props->IsChoosingTarget()) {
        props->EndPicking();
    }
    // The client must not call a room that is gone.
    props->AttachPropertyBar(nullptr, nullptr);
    g_pPropPanelRoom = nullptr;
}

void CRoomFormView::TogglePropPane() {
    if (m_TalkSplitter.GetSafeHwnd() != nullptr) {
        const CRect talk = RectInRoom(m_TalkSplitter);
        const int top = RectInRoom(m_ListsSplitter).bottom + (m_bPropPaneShown ? 0 : ROOM_PROP_STRIP_HEIGHT);
        m_TalkSplitter.SetWindowPos(nullptr, talk.left, top, talk.Width(), talk.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        GetClientRect(&client);
        LayOutRoom(client.Width(), client.Height());
    }
    m_bPropPaneShown = !m_bPropPaneShown;
}
