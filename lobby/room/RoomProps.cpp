// The room's side of the props client: what the client asks of the room (IPropertySink), the
// server's prop messages handed to the client, the prop shop, and the client's panel in the prop
// strip of the right pane. The client is the lobby's one (the settings object's); its panel sits
// in the current room only, so only that room places it and the room that goes takes it back.

#include "lobby/room/RoomProps.h"

#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/room/DlgUserList.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/RoomUserListCtrl.h"
#include "lobby/room/TableFrameView.h"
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
constexpr char kNoUseTarget[] =
    "您使用的对象用户不存在，或该玩家已退出房间！您可以在房间用户列表中选择目标玩家，用鼠标单击选定。";
constexpr char kNoBuyTarget[] =
    "您要购买给的用户不存在，或已退出房间！您可以在房间用户列表中选择目标玩家，用鼠标单击选定。";
constexpr char kNoGiveTarget[] =
    "您要赠送的用户不存在，或该玩家已退出房间！您可以在房间用户列表中选择目标玩家，用鼠标单击选定。";
constexpr char kLookonRefused[] = "旁观者不能使用传情类道具，也不能对旁观者使用。";
constexpr char kNoPropsClient[] = "您目前大厅不支持道具，或道具文件损坏，请重新下载支持道具的大厅后再使用。";
constexpr int kPropRequestBuyFor = 1;
// The size of a packed CMD_GR_PropBuyFor: 4 + 2 + 24 + 1 + 4 + 1 + 1 = 37 bytes. It must change
// together with that record, as must the two offsets below.
constexpr int kBuyForSize = 37;
// Offset of dwTargetUserID in CMD_GR_PropBuyFor: the prop's 4 bytes, the count's 2, the 24 zero
// bytes and the kind's 1 come before it, which makes 31.
constexpr int kBuyForOwnId = 31;
// Offset of cbFromFrame, the record's last byte: 31 + 4 for the user ID + 1 for cbOne = 36.
constexpr int kBuyForFlag = 36;

// The room whose window holds the props client's panel.
const CRoomProps* g_pPropPanelRoom = nullptr;

// Null when the lobby has no props client, so callers test the result before they use it.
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
    // Climbs the chain of owners. A dialog owned by the main window is its own root, so the first
    // round fails and the second, with its owner, matches. A window of another program runs out of
    // owners and ends the loop.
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

HWND CRoomProps::RoomWindow() const {
    return m_Room.m_hWnd;
}

// ---- IPropertySink ----

CUserItem* CRoomProps::FindTarget(LPCSTR name) {
    // A missing or empty name finds nobody, not even the selected user; the callers then show
    // their own message.
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    // The selected user wins when his name matches byte for byte, which saves the search through
    // the room's users.
    CUserItem* selected = m_Host.GetSelectedUser();
    if (selected != nullptr && std::strcmp(selected->m_szName, name) == 0) {
        return selected;
    }
    return m_Users.FindUserByName(name);
}

BOOL CRoomProps::SendPropData(BYTE subCmdID, const void* data, WORD size) {
    return m_Host.SendRoomCommand(GR_MAIN_PROP, subCmdID, data, size);
}

BOOL CRoomProps::UseProperty(int propId, LPCSTR targetName, int value1, int value2, const void* data) {
    CUserItem* target = FindTarget(targetName);
    if (target == nullptr) {
        g_GlobalSettings.ShowMessageBox(RoomWindow(), kNoUseTarget, kCaptionProps, MB_ICONINFORMATION);
        return FALSE;
    }
    const CUserItem* own = m_Host.GetOwnUser();
    // Looking on counts on either side: an onlooker may not use such a prop, and nobody may use it
    // on an onlooker. The client decides which props this concerns, so without a client nothing is
    // refused here.
    const bool lookOn = target->m_cbStatus == US_LOOKON || (own != nullptr && own->m_cbStatus == US_LOOKON);
    if (lookOn && Props() != nullptr && Props()->IsRefusedForLookon(propId)) {
        g_GlobalSettings.ShowMessageBox(RoomWindow(), kLookonRefused, "提示", MB_ICONINFORMATION);
        return FALSE;
    }
    const CMD_GR_PropUse use = CRoomCodec::EncodePropUse(static_cast<DWORD>(propId), target->m_dwUserID,
                                                         value1, value2, static_cast<const BYTE*>(data));
    SendPropData(GR_SUB_PROP_USE, &use, sizeof(use));
    return TRUE;
}

int CRoomProps::BuyPropertyFor(BYTE kind, DWORD propId, WORD count, LPCSTR receiverName) {
    // Goes by the name alone, without regard to the selected user, unlike the use and give
    // requests.
    CUserItem* receiver = receiverName != nullptr ? m_Users.FindUserByName(receiverName) : nullptr;
    if (receiver == nullptr) {
        g_GlobalSettings.ShowMessageBox(RoomWindow(), kNoBuyTarget, kCaptionProps, MB_ICONINFORMATION);
        return 0;
    }
    const CMD_GR_PropBuyFor buy =
        CRoomCodec::EncodePropBuyFor(propId, count, kind, receiver->m_dwUserID, FALSE);
    SendPropData(GR_SUB_PROP_BUY_FOR, &buy, sizeof(buy));
    return 1;
}

BOOL CRoomProps::GiveProperty(int propId, LPCSTR receiverName) {
    CUserItem* receiver = FindTarget(receiverName);
    if (receiver == nullptr) {
        g_GlobalSettings.ShowMessageBox(RoomWindow(), kNoGiveTarget, kCaptionProps, MB_ICONINFORMATION);
        return FALSE;
    }
    const CMD_GR_PropGive give = CRoomCodec::EncodePropGive(static_cast<DWORD>(propId), receiver->m_dwUserID);
    SendPropData(GR_SUB_PROP_GIVE, &give, sizeof(give));
    return TRUE;
}

int CRoomProps::BuyProperty(int propId) {
    // The message body is the bare four-byte prop ID; no receiver is named.
    const DWORD prop = static_cast<DWORD>(propId);
    SendPropData(GR_SUB_PROP_BUY, &prop, sizeof(prop));
    return 1;
}

bool CRoomProps::IsUserListWindow(HWND window) const {
    // A list whose window does not exist has a null handle too, so without this test null would
    // pass as a user list.
    if (window == nullptr) {
        return false;
    }
    return window == m_Lists.OnlineList().m_hWnd || window == m_Lists.ClubList().m_hWnd ||
           window == m_Lists.AreaList().m_hWnd;
}

void CRoomProps::EndPickTarget() {
    m_bPickingTarget = false;
}

void CRoomProps::OnPickTargetMove(HWND window) {
    if (IsUserListWindow(window)) {
        // The list gets the move as a posted message in its own client coordinates and handles it
        // like a real one, while the table view below is called directly.
        const POINT at = CursorIn(window);
        ::PostMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    } else if (window != nullptr && window == m_Tables.m_hWnd) {
        const POINT at = CursorIn(window);
        m_Tables.HoverAt(at.x, at.y);
    }
}

// Translates the cursor into the window's coordinates, then asks the list or the table view who is
// there. The buffer is written only when a user is found, so on FALSE it keeps its old content.
BOOL CRoomProps::NameAtCursor(LPSTR buffer, int size, HWND window) {
    if (buffer == nullptr || size <= 0 || window == nullptr) {
        return FALSE;
    }
    const POINT at = CursorIn(window);
    CUserItem* user = nullptr;
    if (IsUserListWindow(window)) {
        // The cast holds only because the handle has just been matched against the room's user
        // lists.
        auto* list = static_cast<CRoomUserListCtrl*>(CWnd::FromHandle(window));
        // Anywhere on a row, as the list's own clicks take it.
        LVHITTESTINFO hit{};
        hit.pt = at;
        // A row of -1 stands for both a missing list and a point off the rows, so the next line
        // uses the list only when it exists.
        const int row = list != nullptr ? list->SubItemHitTest(&hit) : -1;
        user = row >= 0 ? list->GetUserAt(row) : nullptr;
    } else if (window == m_Tables.m_hWnd) {
        user = m_Tables.GetUserAtPoint(at.x, at.y);
    }
    if (user == nullptr) {
        return FALSE;
    }
    platform::CopyGbk(buffer, static_cast<std::size_t>(size), user->m_szName);
    return TRUE;
}

BOOL CRoomProps::BeginPickTarget(LPSTR buffer, int size, HWND window) {
    // The name is read at once, so a cursor already on a user gives a target with the first call.
    const BOOL named = NameAtCursor(buffer, size, window);
    // The list on show and the tables are repainted without erasing their background. Either may
    // have no window yet, and is then passed over.
    for (CWnd* redraw : {static_cast<CWnd*>(m_Lists.GetCurrentList()), static_cast<CWnd*>(&m_Tables)}) {
        if (redraw != nullptr && redraw->m_hWnd != nullptr) {
            redraw->Invalidate(FALSE);
        }
    }
    m_bPickingTarget = true;
    return named;
}

BOOL CRoomProps::GetTargetAtCursor(LPSTR buffer, int size, HWND window) {
    // Only reads the name; it neither repaints nor changes the picking state, so it can be called
    // repeatedly during a pick.
    return NameAtCursor(buffer, size, window);
}

void CRoomProps::OpenUrl(LPCSTR url) {
    if (url != nullptr && IsWebAddress(url) && g_pRoomOwner != nullptr) {
        g_pRoomOwner->NavigatePlaceWeb(url, 0, 0);
    }
}

int CRoomProps::PropertyRequest(int kind, const void* data, int length) {
    // The exact length is required because the fixed offsets below are written into a copy of that
    // size.
    if (kind != kPropRequestBuyFor || data == nullptr || length != kBuyForSize) {
        return 0;
    }
    BYTE record[kBuyForSize];
    std::memcpy(record, data, sizeof(record));
    const CUserItem* own = m_Host.GetOwnUser();
    const DWORD ownID = own != nullptr ? own->m_dwUserID : 0;
    // Whatever user ID the caller put in the record is replaced by the own user's, or by 0 when
    // there is no own user. The caller's data stays as it was, since only the copy changes.
    std::memcpy(record + kBuyForOwnId, &ownID, sizeof(ownID));
    record[kBuyForFlag] = 0;
    SendPropData(GR_SUB_PROP_BUY_FOR, record, sizeof(record));
    return 0;
}

// ---- The server's prop messages ----

void CRoomProps::OnPropEffect(const CMD_GR_PropEffectHead& head, const void* data, WORD) {
    IPropertyOperate* props = Props();
    if (props == nullptr) {
        return;
    }
    // Done before the effect is filtered, so the client's windows are hidden even for an effect
    // that is then dropped.
    if (!LobbyInForeground()) {
        props->HideWindows();
    }
    const CUserItem* own = m_Host.GetOwnUser();
    const DWORD ownID = own != nullptr ? own->m_dwUserID : 0;
    RECT rect{};
    // An effect between other users plays only when the settings accept all props. With no own
    // user known, every effect counts as one of others.
    if (ownID == 0 || (head.dwSourceUserID != ownID && head.dwTargetUserID != ownID)) {
        if (!g_GlobalSettings.m_bAcceptAllProp) {
            return;
        }
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        // A 480 by 360 area near the lower right corner of the screen. At 1920 by 1080 it runs
        // from (1430, 520) to (1910, 880). An effect that involves the own user skips this and
        // passes the rectangle as zeros.
        rect = {width - 490, height - 560, width - 10, height - 200};
    }
    props->PlayAnimation(static_cast<int>(head.dwPropID), &rect, data);
}

void CRoomProps::OnPropCheck(DWORD propID) {
    IPropertyOperate* props = Props();
    // The server gets its answer even without a props client; the prop is then reported as
    // unknown.
    const BOOL known = props != nullptr && props->IsKnownProp(static_cast<int>(propID));
    const CMD_GR_PropCheckReply reply = CRoomCodec::EncodePropCheckReply(propID, known);
    SendPropData(GR_SUB_PROP_CHECK_REPLY, &reply, sizeof(reply));
}

void CRoomProps::OnPropLevel(BYTE level) {
    // Kept even when there is no client, because ShowShop hands the level over again after opening
    // the shop.
    m_cbPropLevel = level;
    if (IPropertyOperate* props = Props()) {
        props->SetPropLevel(level);
    }
}

void CRoomProps::OnPropList(const tagPropList& list) {
    // Stored before the client is looked for, so GetPropList has the latest list in either case.
    m_PropList = list;
    IPropertyOperate* props = Props();
    if (props == nullptr) {
        return;
    }
    // An empty list clears the client's, whichever of the two list messages brought it. Otherwise
    // the sub-command chooses between the plain list and the option call.
    if (list.nCount == 0) {
        props->ClearList();
    } else if (list.cbSubCmdID == GR_SUB_PROP_LIST) {
        props->SetPropList(list.Bytes.data(), list.nCount);
    } else {
        props->SetOption(PROPERTY_OPTION_PROP_LIST, list.Bytes.data(), list.nCount);
    }
}

void CRoomProps::OnPropService(const CMD_GR_PropService& service) {
    m_PropService = service;
    // The record is packed, so its first byte is cbType. Every record is kept for the frame, but
    // only types 1 and 3 reach the client.
    const BYTE type = reinterpret_cast<const BYTE*>(&service)[0];
    if (IPropertyOperate* props = Props(); props != nullptr && (type == 1 || type == 3)) {
        props->OnPropService(&service, sizeof(service));
    }
}

void CRoomProps::GiveOwnUser(const CUserItem& own) {
    if (IPropertyOperate* props = Props()) {
        props->SetLocalUser(own.m_dwUserID, own.m_szName, 0, 0, own.m_cbMemberLevel);
    }
}

// ---- The shop, the panel and the strip ----

void CRoomProps::ShowShop() {
    IPropertyOperate* props = Props();
    if (props == nullptr) {
        AfxMessageBox(kNoPropsClient, MB_ICONINFORMATION);
        return;
    }
    const CUserItem* own = m_Host.GetOwnUser();
    // The shop starts with the own user as target, or an empty name when he is not known.
    props->SetTarget(own != nullptr ? own->m_szName : "", 1);
    props->OpenShop(this);
    props->SetPropLevel(m_cbPropLevel);
}

void CRoomProps::UseOnSelected() {
    IPropertyOperate* props = Props();
    CUserItem* user = m_Host.GetSelectedUser();
    if (props != nullptr && user != nullptr) {
        props->SetTarget(user->m_szName, 0);
        props->ShowMyProps(0);
    }
}

bool CRoomProps::HasStrip() const {
    return m_bPropPaneShown && Props() != nullptr;
}

bool CRoomProps::IsPickingTarget() const {
    IPropertyOperate* props = Props();
    // Either of the client's two picking modes: a prop chosen in its bar, or a target asked for.
    return props != nullptr && (props->IsPickingTarget() || props->IsChoosingTarget());
}

void CRoomProps::AttachPanel() {
    IPropertyOperate* props = Props();
    if (props == nullptr || RoomWindow() == nullptr) {
        return;
    }
    // Must be set before the layout at the end, since PlacePanel moves the panel only for the room
    // recorded here. A room that held the panel before loses its say over it.
    g_pPropPanelRoom = this;
    props->AttachPropertyBar(this, RoomWindow());
    const CUserItem* own = m_Host.GetOwnUser();
    props->SetTarget(own != nullptr ? own->m_szName : "", 1);
    CRoomUserListCtrl* list = m_Lists.GetCurrentList();
    props->SetUserListWindow(list != nullptr ? list->m_hWnd : nullptr);
    // The layout places the panel in the strip as it is now.
    m_Host.LayOutRightPane();
}

void CRoomProps::PlacePanel(const RECT& rect) {
    // The area is remembered even when another room holds the panel, so GetPanelRect still gives
    // this room's own layout.
    m_rcPropPanel = rect;
    if (IPropertyOperate* props = Props(); props != nullptr && g_pPropPanelRoom == this) {
        props->PlacePanel(&m_rcPropPanel);
    }
}

void CRoomProps::DetachPanel() {
    IPropertyOperate* props = Props();
    // A room that has already lost the panel to another must not detach it, or it would cut off
    // the room that holds it now.
    if (props == nullptr || g_pPropPanelRoom != this) {
        return;
    }
    // A pick under way is ended while the client still has this room as its sink; the sink is
    // taken back only afterwards.
    if (props->IsPickingTarget() || props->IsChoosingTarget()) {
        props->EndPicking();
    }
    // The client must not call a room that is gone.
    props->AttachPropertyBar(nullptr, nullptr);
    g_pPropPanelRoom = nullptr;
}
