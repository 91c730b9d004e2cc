/*
 * Merges the server's lists into the game tree and answers clicks on it. Records must arrive from
 * the top down, types, kinds, stations, then servers, because a record whose parent is not found
 * is skipped. A tree item carries a raw pointer to its node, while the node is owned by a list of
 * this class, so items and nodes have to be removed together. New servers also refresh the hot
 * entries and regain their place among the user's collected rooms. Online counts come separately,
 * and the totals are then summed from the stored records.
 */
#include "lobby/logon/ServerTreeManage.h"

#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/ServerNameRules.h"
#include "platform/base/Gbk.h"
#include "platform/gdi/GdiImages.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/sys/FileOps.h"

#include <cstdio>
#include <cstring>

CServerTreeManage* g_pServerTree = nullptr;

namespace {

// Turns the tree's redrawing off for a merge and on again after it.
class CRedrawOff {
public:
    // A tree without a window is left alone, since there is nothing to draw.
    explicit CRedrawOff(CServerTreeManage& tree) : m_tree(tree) {
        if (m_tree.GetSafeHwnd() != nullptr) {
            m_tree.SetRedraw(FALSE);
        }
    }
    ~CRedrawOff() {
        if (m_tree.GetSafeHwnd() != nullptr) {
            m_tree.SetRedraw(TRUE);
            // Turning redrawing on does not repaint what changed meanwhile, so the window is
            // invalidated.
            m_tree.Invalidate(FALSE);
        }
    }

private:
    CServerTreeManage& m_tree;
};

// Gives 0 if the name is not a bare one of the program folder or no version can be read; the name
// is tested before the lookup.
DWORD ModuleFileVersion(LPCSTR module) {
    DWORD version = 0;
    DWORD fileVersion = 0;
    return IsFolderLocalName(module) && g_GlobalSettings.GetGameModuleVersion(module, version, fileVersion)
               ? fileVersion
               : 0;
}

std::string ProgramFile(const std::string& relative) {
    return std::string(g_SettingsFiles.ProgramFolder()) + "\\" + relative;
}

} // namespace

// The default random source divides by n, so callers must pass a non-zero n.
CServerTreeManage::CServerTreeManage(IServerTreeCallBack* callBack)
    : m_pCallBack(callBack),
      m_Random([](std::size_t n) { return static_cast<std::size_t>(std::rand()) % n; }) {
    g_pServerTree = this;
}

CServerTreeManage::~CServerTreeManage() {
    // Another tree may have registered itself since, and its pointer must survive this one.
    if (g_pServerTree == this) {
        g_pServerTree = nullptr;
    }
}

// The items go first, because they point at the nodes freed below. The INI keys stay, so that
// BuildRoot can load the user's rooms again, and so do the image list and m_arImages, whose
// indices belong together. The generation number changes with each call.
BOOL CServerTreeManage::Clear() {
    ++m_nGeneration;
    if (GetSafeHwnd() != nullptr) {
        DeleteAllItems();
    }
    m_nRecentCount = 0;
    m_nFavoriteCount = 0;
    m_arTypes.Clear();
    m_arKinds.Clear();
    m_arStations.Clear();
    m_arServers.Clear();
    m_arInsides.clear();
    m_arSubStationServers.Clear();
    m_arWebs.Clear();
    m_arHotServers.clear();
    m_arSubStationStations.Clear();
    m_pSubStation.reset();
    m_arRecent.clear();
    m_arFavorite.clear();
    m_pHotBranch = nullptr;
    m_pRecentBranch = nullptr;
    m_pOfflineGroup = nullptr;
    m_Config.Clear();
    return TRUE;
}

// The vector moves the owning pointers, not the nodes, so the returned address stays valid until
// Clear.
CTreeInside* CServerTreeManage::KeepInside(std::unique_ptr<CTreeInside> node) {
    m_arInsides.push_back(std::move(node));
    return m_arInsides.back().get();
}

CTreeInside* CServerTreeManage::GetInside(std::size_t index) const {
    return index < m_arInsides.size() ? m_arInsides[index].get() : nullptr;
}

// Merges by id: a type already present keeps its old record. Without a root nothing is added, yet
// the result is TRUE; FALSE stands for empty input alone.
BOOL CServerTreeManage::AddTypes(const CMD_LS_TypeItem* items, int count) {
    CTreeInside* root = GetInside(0);
    if (count <= 0 || items == nullptr) {
        return FALSE;
    }
    for (int i = 0; i < count && root != nullptr; ++i) {
        if (FindType(items[i].dwTypeID) == nullptr) {
            if (CTreeType* type = root->InsertType(&items[i])) {
                m_arTypes.Add(std::unique_ptr<CTreeType>(type), items[i].dwTypeID)->SetItemBold(TRUE);
            }
        }
    }
    return TRUE;
}

BOOL CServerTreeManage::AddTypesEx(const CMD_LS_TypeItemEx* items, int count) {
    CTreeInside* root = GetInside(0);
    if (count <= 0 || items == nullptr) {
        return FALSE;
    }
    for (int i = 0; i < count && root != nullptr; ++i) {
        if (FindType(items[i].TypeItem.dwTypeID) == nullptr) {
            if (CTreeType* type = root->InsertTypeEx(&items[i])) {
                m_arTypes.Add(std::unique_ptr<CTreeType>(type), items[i].TypeItem.dwTypeID)
                    ->SetItemBold(TRUE);
            }
        }
    }
    return TRUE;
}

// Kinds of an unknown type and kinds already present are skipped, so the types have to be added
// first.
BOOL CServerTreeManage::AddKinds(const CMD_LS_KindItem* items, int count, BOOL hallKind, BOOL withPlaceholder,
                                 BOOL programKind) {
    if (count <= 0 || items == nullptr) {
        return FALSE;
    }
    CTreeType* type = nullptr;
    DWORD typeID = 0;
    for (int i = 0; i < count; ++i) {
        const CMD_LS_KindItem& item = items[i];
        // Kinds of one type usually follow each other, so the last type found is reused until the
        // id changes.
        if (type == nullptr || typeID != item.dwTypeID) {
            typeID = item.dwTypeID;
            type = FindType(typeID);
        }
        if (type == nullptr || FindKind(item.dwKindID) != nullptr) {
            continue;
        }
        CTreeKind* kind = type->InsertKind(&item, GetKindImage(item, withPlaceholder), withPlaceholder);
        if (kind == nullptr) {
            continue;
        }
        m_arKinds.Add(std::unique_ptr<CTreeKind>(kind), item.dwKindID);
        COLORREF text = static_cast<COLORREF>(-1);
        COLORREF back = static_cast<COLORREF>(-1);
        // A colour of -1 means none is set, so text and background can be configured separately.
        if (m_Config.GetKindColors(item.dwKindID, text, back)) {
            if (back != static_cast<COLORREF>(-1)) {
                kind->SetItemBkColor(back, 1);
            }
            if (text != static_cast<COLORREF>(-1)) {
                kind->SetItemTextColor(text, text);
            }
        }
        // AddServers hands both flags on to the kind's servers.
        kind->m_bHallKind = hallKind;
        kind->m_bProgramKind = programKind;
    }
    return TRUE;
}

BOOL CServerTreeManage::AddStations(const CMD_LS_StationItem* items, int count) {
    if (count <= 0 || items == nullptr) {
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        const CMD_LS_StationItem& item = items[i];
        if (FindStation(item.dwStationID) != nullptr) {
            continue;
        }
        // The parent id may name a kind or a station; if both exist, the kind wins. A parent
        // station must come earlier in the array or in an earlier call.
        CTreeBase* parent = FindKind(item.dwParentID);
        if (parent == nullptr) {
            parent = FindStation(item.dwParentID);
        }
        if (parent == nullptr) {
            continue;
        }
        if (CTreeStation* station = parent->InsertStation(&item)) {
            m_arStations.Add(std::unique_ptr<CTreeStation>(station), item.dwStationID)->SetItemBold(TRUE);
        }
    }
    return TRUE;
}

// Finds the node below which a server belongs: the kind itself for station id 0, else the station,
// provided it stands below that kind. kindOut is set even when the result is nullptr.
CTreeBase* CServerTreeManage::ServerParent(DWORD kindID, DWORD stationID, CTreeKind** kindOut) const {
    CTreeKind* kind = FindKind(kindID);
    *kindOut = kind;
    if (kind == nullptr || stationID == 0) {
        return kind;
    }
    // Station ids are one per tree: the station found by id is the one below the kind when its
    // item stands below the kind's, without walking the kind's servers.
    CTreeStation* station = FindStation(stationID);
    // Without a window or a kind item there are no items to climb, so the search goes down from
    // the kind's node instead.
    if (station == nullptr || kind->m_hItem == nullptr || GetSafeHwnd() == nullptr) {
        return station == nullptr ? nullptr : kind->FindStationBelow(stationID);
    }
    // Climbs from the station to the top of the tree; a station of another kind never meets this
    // kind's item and gives nullptr.
    for (HTREEITEM up = GetParentItem(station->m_hItem); up != nullptr; up = GetParentItem(up)) {
        if (up == kind->m_hItem) {
            return station;
        }
    }
    return nullptr;
}

BOOL CServerTreeManage::AddServers(const CMD_LS_ServerItem* items, int count) {
    if (count <= 0 || items == nullptr) {
        return FALSE;
    }
    // Room for the whole reply is reserved at once, even if duplicates then leave some of it
    // unused.
    m_arServers.Reserve(m_arServers.GetCount() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CMD_LS_ServerItem& item = items[i];
        CTreeKind* kind = nullptr;
        CTreeBase* parent = FindServer(item.dwServerID) != nullptr
                                ? nullptr
                                : ServerParent(item.dwKindID, item.dwStationID, &kind);
        CTreeServer* server = parent == nullptr ? nullptr : parent->InsertServerFromKind(&item, kind);
        if (server == nullptr) {
            continue;
        }
        m_arServers.Add(std::unique_ptr<CTreeServer>(server), item.dwServerID);
        // The kind cannot be null here: ServerParent returns a parent only when it has found the
        // kind.
        server->m_bHallKind = kind->m_bHallKind;
        server->m_bProgramKind = kind->m_bProgramKind;
        AfterServerAdded(server);
    }
    return TRUE;
}

BOOL CServerTreeManage::AddServersEx(const CMD_LS_ServerItemEx* items, int count) {
    if (count <= 0 || items == nullptr) {
        return FALSE;
    }
    m_arServers.Reserve(m_arServers.GetCount() + static_cast<std::size_t>(count));
    // The servers of a reply are mostly of one game: its module's version is read once for them.
    const char* versionOf = nullptr;
    DWORD version = 0;
    for (int i = 0; i < count; ++i) {
        const CMD_LS_ServerItem& item = items[i].ServerItem;
        CTreeKind* kind = nullptr;
        CTreeBase* parent = FindServer(item.dwServerID) != nullptr
                                ? nullptr
                                : ServerParent(item.dwKindID, item.dwStationID, &kind);
        // The comparison is bounded by the field's size. For modules A, A, B the version is read
        // twice, and servers that will not be added cause no reading. versionOf points into the
        // caller's array, which must stay unchanged during the call.
        if (parent != nullptr && (versionOf == nullptr || std::strncmp(versionOf, items[i].szModuleName,
                                                                       sizeof items[i].szModuleName) != 0)) {
            versionOf = items[i].szModuleName;
            version = ModuleFileVersion(versionOf);
        }
        CTreeServer* server =
            parent == nullptr ? nullptr : parent->InsertServer(&items[i], version, TREE_IMAGE_SERVER_EX);
        if (server != nullptr) {
            m_arServers.Add(std::unique_ptr<CTreeServer>(server), item.dwServerID);
            AfterServerAdded(server);
        }
    }
    return TRUE;
}

// Refreshes the hot entries of the same address, then collects the server again if the user's
// saved list was waiting for it.
void CServerTreeManage::AfterServerAdded(CTreeServer* server) {
    UpdateHotServers(server);
    const CMD_LS_ServerItem& item = server->m_ServerItem.ServerItem;
    if (TakeWaitingServer(item.dwServerAddr, static_cast<WORD>(item.dwServerPort))) {
        AddCollection(server, FALSE);
    }
}

// Web pages stand beside the root, not below it. Each is inserted directly after the root item, so
// pages A and B of one reply appear as B, A.
BOOL CServerTreeManage::AddWebItems(const CMD_LS_WebItem* items, int count) {
    CTreeInside* root = GetInside(0);
    if (count <= 0 || items == nullptr) {
        return FALSE;
    }
    for (int i = 0; i < count && root != nullptr && GetSafeHwnd() != nullptr; ++i) {
        if (FindWeb(items[i].dwWebID) != nullptr) {
            continue; // merged by id like every record, so that totals count it once
        }
        auto web = std::make_unique<CTreeWeb>(items[i]);
        web->m_hItem = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
                                  web->ItemText().c_str(), TREE_IMAGE_WEB, TREE_IMAGE_WEB, 0, 0,
                                  reinterpret_cast<LPARAM>(web.get()), TVI_ROOT, root->m_hItem);
        if (web->m_hItem != nullptr) {
            SetItemTextColor(web->m_hItem, g_LobbyOptions.m_crServerListText,
                             g_LobbyOptions.m_crServerListText);
            // Moving the owner into the list does not move the node, so the pointer in the tree
            // item stays valid.
            m_arWebs.Add(std::move(web), items[i].dwWebID);
        }
    }
    return TRUE;
}

// Counts for unknown ids are skipped. Redrawing is off for the whole batch, so the tree repaints
// once instead of per kind.
BOOL CServerTreeManage::SetKindOnline(const CMD_LS_OnlineCount* counts, int count) {
    CRedrawOff redraw(*this);
    for (int i = 0; i < count && counts != nullptr; ++i) {
        if (CTreeKind* kind = FindKind(counts[i].dwID)) {
            kind->SetOnlineCount(counts[i].dwOnLineCount);
        }
    }
    return TRUE;
}

BOOL CServerTreeManage::SetServerOnline(const CMD_LS_OnlineCount* counts, int count) {
    CRedrawOff redraw(*this);
    for (int i = 0; i < count && counts != nullptr; ++i) {
        if (CTreeServer* server = FindServer(counts[i].dwID)) {
            server->SetOnlineCount(counts[i].dwOnLineCount);
        }
        // The sub-station branch has its own node for a server, so one id may have to be updated
        // in both lists.
        if (CTreeServer* server = FindSubStationServer(counts[i].dwID)) {
            server->SetOnlineCount(counts[i].dwOnLineCount);
        }
    }
    return TRUE;
}

BOOL CServerTreeManage::SetWebOnline(const CMD_LS_OnlineCount* counts, int count) {
    for (int i = 0; i < count && counts != nullptr; ++i) {
        if (CTreeWeb* web = FindWeb(counts[i].dwID)) {
            web->SetOnlineCount(counts[i].dwOnLineCount);
        }
    }
    return TRUE;
}

// Adds up kinds and web pages: 1200 and 300 players in kinds and 50 on a page end the text with "[
// 1550 人 ]". The stored name is not changed, so repeated calls do not pile up suffixes.
BOOL CServerTreeManage::UpdateRootTotal() {
    CTreeInside* root = GetInside(0);
    if (root == nullptr || root->m_hItem == nullptr || GetSafeHwnd() == nullptr) {
        return TRUE;
    }
    long long total = 0;
    for (const auto& kind : m_arKinds) {
        total += kind->m_KindItem.dwOnLineCount;
    }
    for (const auto& web : m_arWebs) {
        total += web->m_WebItem.dwOnLineCount;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%s - [ %lld 人 ]", root->m_InsideItem.szName, total);
    SetItemText(root->m_hItem, text);
    return TRUE;
}

// Sums the kinds by type in one pass. A type without kinds gets 0, and types with a non-zero
// m_bShowCount keep their text.
BOOL CServerTreeManage::UpdateTypeTotals() {
    std::unordered_map<DWORD, long> sums;
    for (const auto& kind : m_arKinds) {
        sums[kind->m_KindItem.dwTypeID] += static_cast<long>(kind->m_KindItem.dwOnLineCount);
    }
    for (const auto& type : m_arTypes) {
        if (type->m_bShowCount == 0 && type->m_hItem != nullptr && GetSafeHwnd() != nullptr) {
            type->m_nTotal = sums[type->m_TypeItem.dwTypeID];
            SetItemText(type->m_hItem, type->ItemText().c_str());
        }
    }
    return TRUE;
}

// An index past the end gives nullptr and the id 0xFFFF, so a caller can count up until the name
// is null.
LPCSTR CServerTreeManage::GetKindAt(std::size_t index, DWORD* id) const {
    if (index >= m_arKinds.GetCount()) {
        if (id != nullptr) {
            *id = 0xFFFF;
        }
        return nullptr;
    }
    if (id != nullptr) {
        *id = m_arKinds[index]->m_KindItem.dwKindID;
    }
    return m_arKinds[index]->m_KindItem.szKindName;
}

// With fromCursor the item under the mouse is selected first, and empty space gives nullptr. A hot
// entry with a game gives its server node, because its item data was replaced.
CTreeBase* CServerTreeManage::GetSelectedNode(BOOL fromCursor) {
    if (GetSafeHwnd() == nullptr) {
        return nullptr;
    }
    HTREEITEM item = nullptr;
    if (fromCursor) {
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        item = HitTest(CPoint(cursor.x, cursor.y));
        if (item == nullptr) {
            return nullptr;
        }
        SelectItem(item);
    } else {
        item = GetSelectedItem();
    }
    return item == nullptr ? nullptr : reinterpret_cast<CTreeBase*>(GetItemData(item));
}

// A remembered picture is returned before the module is looked for. The not-installed and
// no-picture results are not remembered, so a later call can find a module or picture that has
// arrived since.
int CServerTreeManage::GetKindImage(const CMD_LS_KindItem& item, BOOL checkInstalled) {
    for (const tagImageInfo& info : m_arImages) {
        if (info.dwKindID == item.dwKindID) {
            return info.nImage;
        }
    }
    if (checkInstalled) {
        // Module names come from the server: only a bare name of the program folder counts.
        const std::string module = platform::GbkToUpper(item.szModuleName);
        if (!IsFolderLocalName(module)) {
            return TREE_IMAGE_NOT_INSTALLED;
        }
        const bool hasEnding = module.size() > 3 && (module.ends_with(".EXE") || module.ends_with(".DLL"));
        // A name with an ending is looked up as it is; "Chess" without one counts as installed if
        // CHESS.DLL or CHESS.EXE exists.
        const bool installed = hasEnding ? PathFileExists(ProgramFile(item.szModuleName).c_str()) != FALSE
                                         : PathFileExists(ProgramFile(module + ".DLL").c_str()) != FALSE ||
                                               PathFileExists(ProgramFile(module + ".EXE").c_str()) != FALSE;
        if (!installed) {
            return TREE_IMAGE_NOT_INSTALLED;
        }
    }
    // The id 0xFFFFFFFF stands for no particular kind, so the picture is found by name; it is then
    // remembered under the kind's real id.
    const int image = GetGameImage(0xFFFFFFFF, item.szKindName);
    if (image != TREE_IMAGE_NO_PICTURE) {
        m_arImages.push_back({item.dwKindID, image});
    }
    return image;
}

// Looks among the remembered pictures, then loads the named bitmap from GameImage. A null name
// limits it to the first step. It does not remember a new picture itself; GetKindImage does that.
int CServerTreeManage::GetGameImage(DWORD kindID, LPCSTR name) {
    for (const tagImageInfo& info : m_arImages) {
        if (info.dwKindID == kindID) {
            return info.nImage;
        }
    }
    if (name == nullptr || !IsFolderLocalName(name) || m_ImageList.GetSafeHandle() == nullptr) {
        return TREE_IMAGE_NO_PICTURE;
    }
    const std::string path = ProgramFile(std::string("GameImage\\") + name + ".BMP");
    const auto bitmap = static_cast<HBITMAP>(
        LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (bitmap == nullptr) {
        return TREE_IMAGE_NO_PICTURE;
    }
    const int image = m_ImageList.Add(bitmap, RGB(255, 0, 255));
    // The image list has made its own copy, so the bitmap must be freed whether or not Add
    // succeeded.
    DeleteObject(bitmap);
    return image < 0 ? TREE_IMAGE_NO_PICTURE : image;
}

// Checks the module again, so that a kind marked as not installed gets its picture once the module
// is there.
BOOL CServerTreeManage::RefreshKindImage(CTreeKind* kind) {
    if (kind == nullptr || kind->m_hItem == nullptr || GetSafeHwnd() == nullptr) {
        return FALSE;
    }
    const int image = GetKindImage(kind->m_KindItem, TRUE);
    return SetItemImage(kind->m_hItem, image, image);
}

BOOL CServerTreeManage::ExpandKind(DWORD typeID, DWORD kindID) {
    if (CTreeType* type = FindType(typeID)) {
        type->Expand(1);
    }
    if (CTreeKind* kind = FindKind(kindID)) {
        kind->Expand(1);
    }
    if (CTreeInside* root = GetInside(0)) {
        root->Expand(1);
    }
    return TRUE;
}

// Types are expanded after their kinds have arrived, as there is nothing to open before.
void CServerTreeManage::ExpandConfiguredTypes() {
    for (const auto& type : m_arTypes) {
        if (m_Config.IsExpandType(type->m_TypeItem.dwTypeID)) {
            type->Expand(1);
        }
    }
}

// Appends the kinds for which NeedServerList answers 3. The result is the size of the whole
// vector, including what it held before the call.
std::size_t CServerTreeManage::CollectKindsToRefresh(std::vector<CTreeKind*>& kinds) const {
    for (const auto& kind : m_arKinds) {
        if (kind->NeedServerList(FALSE) == 3) {
            kinds.push_back(kind.get());
        }
    }
    return kinds.size();
}

// Copies text, images and node pointer of one item, not its children, colours or bold state. The
// text is cut to 99 bytes, and the source item stays.
HTREEITEM CServerTreeManage::CopyItem(HTREEITEM newParent, HTREEITEM item, BOOL last) {
    char text[100]{};
    TVITEM source{};
    source.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    source.hItem = item;
    source.pszText = text;
    source.cchTextMax = sizeof text;
    if (GetSafeHwnd() == nullptr || !GetItem(&source)) {
        return nullptr;
    }
    return InsertItem(source.mask, text, source.iImage, source.iSelectedImage, 0, 0, source.lParam, newParent,
                      last ? TVI_LAST : TVI_FIRST);
}

// Copies a whole branch in order, one level per recursion. If an item cannot be copied, its
// children are left out with it.
BOOL CServerTreeManage::CopyChildren(HTREEITEM newParent, HTREEITEM firstChild) {
    for (HTREEITEM child = firstChild; child != nullptr; child = GetNextSiblingItem(child)) {
        const HTREEITEM copy = CopyItem(newParent, child, TRUE);
        if (copy == nullptr) {
            continue;
        }
        // The node now belongs to the copy; without this it would keep the handle of an item that
        // UncollectKind deletes next.
        if (auto* node = reinterpret_cast<CTreeBase*>(GetItemData(child))) {
            node->m_hItem = copy;
        }
        CopyChildren(copy, GetChildItem(child));
    }
    return TRUE;
}

BEGIN_MESSAGE_MAP(CServerTreeManage, CSkinTreeCtrl)
ON_NOTIFY_REFLECT(NM_CLICK, &CServerTreeManage::OnClickReflected)
END_MESSAGE_MAP()

void CServerTreeManage::OnClickReflected(NMHDR*, LRESULT* result) {
    *result = 0;
    POINT cursor{};
    // The click notification carries no position, so the cursor's is used.
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    UINT flags = 0;
    const HTREEITEM item = HitTest(CPoint(cursor.x, cursor.y), &flags);
    if (item == nullptr) {
        return;
    }
    SelectItem(item);
    // A click on the expand button is handled by the control itself, so just the label toggles
    // here; otherwise the branch would open and close at once.
    if ((flags & TVHT_ONITEMLABEL) != 0 && ItemHasChildren(item)) {
        Expand(item, TVE_TOGGLE);
    }
}

LRESULT CServerTreeManage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDBLCLK) {
        UINT flags = 0;
        const HTREEITEM item = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), &flags);
        if (item != nullptr) {
            const auto* node = reinterpret_cast<const CTreeBase*>(GetItemData(item));
            // By default a double click toggles a branch, which the single click has already done.
            // It is therefore swallowed for types, kinds and stations, and passed on for nodes
            // that can be entered or opened.
            const bool passes =
                node != nullptr && (flags & TVHT_ONITEMLABEL) != 0 &&
                (node->m_cbNodeKind == TREE_NODE_SERVER || node->m_cbNodeKind == TREE_NODE_INSIDE ||
                 node->m_cbNodeKind == TREE_NODE_WEB);
            if (!passes) {
                return 0;
            }
        }
    }
    const LRESULT result = CSkinTreeCtrl::WindowProc(message, wParam, lParam);
    // Called after the base class has painted, so that the owner places its buttons by the
    // finished tree.
    if (message == WM_PAINT && m_pCallBack != nullptr) {
        m_pCallBack->OnTreePaint();
    }
    return result;
}
