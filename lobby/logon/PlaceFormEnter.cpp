// Entering servers from the lobby view: the find-seat command, a server by node or id, a kind
// entered automatically, and the enter that waits for a kind's servers to arrive.

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/LogonTypes.h"
#include "lobby/logon/MissionGetServer.h"
#include "lobby/logon/PlaceControlBar.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/logon/ServerNameRules.h"
#include "platform/base/Format.h"
#include "platform/mfc/MessageBoxTypes.h"

namespace {

constexpr const char* TEXT_NOT_LOGGED_ON = "请先登录游戏广场！";
constexpr const char* TEXT_SELECT_FIRST =
    "\n请先选择一种游戏或者一个游戏房间\n\n例如：选择 [ 棋类 ] ==>  [ 升级 ] ==> [ 升级服务器 ]  ";

// The kind a station stands under, through the stations above it.
CTreeKind* KindAbove(const CServerTreeManage& tree, const CTreeStation* station) {
    // Walks up by parent id: each id is tried as a kind first and as a station only when no kind
    // has it. With station 9 under station 4 under kind 2, the first round finds no kind 4 and
    // moves to station 4, the second returns kind 2. The limit of 64 rounds ends the walk if
    // parent ids form a loop.
    for (int depth = 0; station != nullptr && depth < 64; ++depth) {
        const DWORD parent = station->m_StationItem.dwParentID;
        if (CTreeKind* kind = tree.FindKind(parent)) {
            return kind;
        }
        station = tree.FindStation(parent);
    }
    return nullptr;
}

} // namespace

// Acts on the node selected in the tree: a server is entered directly, a kind or a station leads
// to a question about entering its kind automatically, anything else gets a hint. TRUE after the
// question means only that it was asked, whichever button was pressed.
BOOL CPlaceFormView::EnterSelectedGame() {
    if (!IsLoggedOn()) {
        ShowMessage(TEXT_NOT_LOGGED_ON, MB_ICONQUESTION);
        return FALSE;
    }
    CTreeBase* node = m_Tree.GetSelectedNode(FALSE);
    if (node != nullptr && node->m_cbNodeKind == TREE_NODE_SERVER) {
        EnterServer(static_cast<CTreeServer*>(node), PLACE_ANY_TABLE, PLACE_ANY_CHAIR);
        return TRUE;
    }
    CTreeKind* kind = nullptr;
    if (node != nullptr && node->m_cbNodeKind == TREE_NODE_KIND) {
        kind = static_cast<CTreeKind*>(node);
    } else if (node != nullptr && node->m_cbNodeKind == TREE_NODE_STATION) {
        kind = KindAbove(m_Tree, static_cast<CTreeStation*>(node));
        // A station with no kind above it ends quietly, without the hint.
        if (kind == nullptr) {
            return FALSE;
        }
    }
    if (kind == nullptr) {
        ShowMessage(TEXT_SELECT_FIRST, MB_ICONQUESTION);
        return FALSE;
    }
    const std::string question = platform::FormatString(
        "你没有选择任何的游戏房间，是否需要为你自动进入 [ %s ] 游戏？", kind->m_KindItem.szKindName);
    if (ShowMessage(question.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        AutoEnterKind(kind, PLACE_ANY_TABLE, PLACE_ANY_CHAIR);
    }
    return TRUE;
}

// The kind comes from the server's own record, so a server whose kind is not in the tree is not
// entered.
BOOL CPlaceFormView::EnterServer(CTreeServer* server, WORD table, BYTE chair) {
    CTreeKind* kind = server != nullptr ? m_Tree.FindKind(server->m_ServerItem.ServerItem.dwKindID) : nullptr;
    if (kind == nullptr) {
        return FALSE;
    }
    const CTreeType* type = m_Tree.FindType(kind->m_KindItem.dwTypeID);
    if (type != nullptr && IsWebTypeName(type->m_TypeItem.szTypeName)) {
        return TRUE; // a web kind's servers are pages, not rooms
    }
    EnterThroughBar(server, kind, table, chair);
    return FALSE;
}

BOOL CPlaceFormView::EnterThroughBar(CTreeServer* server, CTreeKind* kind, WORD table, BYTE chair) {
    return m_pControlBar != nullptr && m_pControlBar->EnterServer(server, kind, table, chair);
}

// Callers remember the pending kind first and ignore the result: whether the list is asked for
// here or sent unasked, OnKindServersLoaded resumes the enter when it arrives.
BOOL CPlaceFormView::QueueServerList(CTreeKind* kind) {
    if (GetLink().GetServerListFlag() != 0) {
        return FALSE; // the server sends every list itself
    }
    GetLink().AddMission(
        new CMissionGetServer(&GetSocketLine(), kind->m_KindItem.dwTypeID, kind->m_KindItem.dwKindID));
    return TRUE;
}

// Server id 0 stands for any server of the kind. The kind id is kept as a WORD, so
// OnKindServersLoaded narrows the arriving id the same way before comparing.
void CPlaceFormView::RememberPending(DWORD kindID, DWORD serverID) {
    m_wPendingKind = static_cast<WORD>(kindID);
    m_dwPendingServer = serverID;
}

// Table and chair stay as they are; OnKindServersLoaded still reads them after clearing.
void CPlaceFormView::ClearPending() {
    m_wPendingKind = PLACE_NO_KIND;
    m_dwPendingServer = 0;
}

void CPlaceFormView::ExpandToServer(CTreeKind* kind, CTreeServer* server) {
    if (!kind->IsExpanded()) {
        kind->Expand(1);
    }
    if (CTreeStation* station = m_Tree.FindStation(server->m_ServerItem.ServerItem.dwStationID)) {
        station->Expand(1);
    }
}

// Enters now if the kind's list is at hand, otherwise leaves the enter pending. Table and chair
// are stored first because the pending enter reads them later.
BOOL CPlaceFormView::EnterServerInKind(CTreeKind* kind, DWORD serverID, WORD table, BYTE chair) {
    m_wPendingTable = table;
    m_cbPendingChair = chair;
    const int need = kind->NeedServerList(TRUE);
    if (need == 1 || need == 3) {
        RememberPending(kind->m_KindItem.dwKindID, serverID);
        QueueServerList(kind);
        return TRUE;
    }
    ClearPending();
    CTreeServer* server = kind->FindServerBelow(serverID);
    if (!kind->IsExpanded()) {
        kind->Expand(1);
    }
    // The list is here but lacks this server: the enter stays pending for the next list of the
    // kind, and FALSE tells the caller that nothing was entered.
    if (server == nullptr) {
        RememberPending(kind->m_KindItem.dwKindID, serverID);
        return FALSE;
    }
    ExpandToServer(kind, server);
    EnterServer(server, table, chair);
    return TRUE;
}

BOOL CPlaceFormView::EnterServerByID(DWORD kindID, DWORD serverID, WORD table, BYTE chair) {
    CTreeKind* kind = m_Tree.FindKind(kindID);
    return kind != nullptr && EnterServerInKind(kind, serverID, table, chair);
}

// Like EnterServerInKind, but the tree picks the server; pending server id 0 makes
// OnKindServersLoaded come back here once the list has arrived.
BOOL CPlaceFormView::AutoEnterKind(CTreeKind* kind, WORD table, BYTE chair) {
    m_wPendingTable = table;
    m_cbPendingChair = chair;
    const int need = kind->NeedServerList(TRUE);
    if (need == 1 || need == 3) {
        RememberPending(kind->m_KindItem.dwKindID, 0);
        QueueServerList(kind);
        return TRUE;
    }
    // Returns before ClearPending, so a kind already pending stays pending until servers arrive
    // for it.
    if (kind->m_arChildren.empty()) {
        return TRUE;
    }
    ClearPending();
    CTreeServer* server = m_Tree.ChooseFastEnterServer(kind->m_KindItem.dwKindID);
    if (!kind->IsExpanded()) {
        kind->Expand(1);
    }
    if (server == nullptr) {
        g_GlobalSettings.ShowSystemMessageID("游戏广场：", IDS_NO_FAST_ENTER_SERVER, MB_ICONQUESTION);
        return FALSE;
    }
    ExpandToServer(kind, server);
    EnterServer(server, table, chair);
    return TRUE;
}

BOOL CPlaceFormView::AutoEnterKindByID(DWORD kindID) {
    CTreeKind* kind = m_Tree.FindKind(kindID);
    return kind != nullptr && AutoEnterKind(kind, PLACE_ANY_TABLE, PLACE_ANY_CHAIR);
}

void CPlaceFormView::OnKindServersLoaded(DWORD kindID) {
    if (GetLink().GetServerListFlag() == 0 && m_Tree.GetSafeHwnd() != nullptr) {
        m_Tree.UpdateWindow();
    }
    if (m_wPendingKind == PLACE_NO_KIND || m_wPendingKind != static_cast<WORD>(kindID)) {
        return;
    }
    CTreeKind* kind = m_Tree.FindKind(kindID);
    const DWORD serverID = m_dwPendingServer;
    // Cleared before going on, since AutoEnterKind may set a new pending kind that must survive.
    ClearPending();
    if (kind == nullptr) {
        return;
    }
    if (serverID == 0) {
        AutoEnterKind(kind, m_wPendingTable, m_cbPendingChair);
        return;
    }
    // A server the list did not bring is dropped.
    if (CTreeServer* server = kind->FindServerBelow(serverID)) {
        EnterThroughBar(server, kind, m_wPendingTable, m_cbPendingChair);
    }
}

// Only a list with flag 0 and at least one server resumes a pending enter.
void CPlaceFormView::LoadedServers(DWORD kindID, bool any, BYTE flag) {
    if (flag == 0 && any) {
        OnKindServersLoaded(kindID);
    }
}

void CPlaceFormView::OnListServer(BYTE flag, const std::vector<CMD_LS_ServerItem>& servers) {
    // The first record's kind id stands for the whole list. The callback holds copies of id and
    // flag, so it does not need `servers` to live on.
    const DWORD kindID = servers.empty() ? 0 : servers.front().dwKindID;
    m_Feed.OnListServer(servers,
                        [this, kindID, any = !servers.empty(), flag] { LoadedServers(kindID, any, flag); });
}

void CPlaceFormView::OnListServerEx(BYTE flag, const std::vector<CMD_LS_ServerItemEx>& servers) {
    const DWORD kindID = servers.empty() ? 0 : servers.front().ServerItem.dwKindID;
    m_Feed.OnListServerEx(servers,
                          [this, kindID, any = !servers.empty(), flag] { LoadedServers(kindID, any, flag); });
}

// CheckDownload runs once, 3 seconds after the latest call: setting the timer again under the same
// id restarts it, and OnTimer kills it when it fires.
void CPlaceFormView::WatchDownload(CTreeKind* kind) {
    m_pDownloadKind = kind;
    SetTimer(IDT_PLACE_DOWNLOAD, 3000, nullptr);
}
