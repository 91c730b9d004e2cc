/*
 * Builds and drives the branches of the lobby's tree control: a node creates its child nodes with
 * their items, changes their texts and look, opens and closes them and finds descendants by id. An
 * insertion makes the child, gives it an item below this node's own item, then lists it among the
 * children and hands the raw pointer to the caller. A node therefore needs its own item before it
 * can take children. Servers also pass through an order map that keeps them by falling online
 * count. The control is reached through one global, and without its window the operations do
 * nothing.
 */
#include "lobby/logon/TreeBase.h"

#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/ServerTreeManage.h"
#include "platform/base/Gbk.h"

// Gives null both before the tree exists and while it has no window, so callers need just one null
// test before they touch an item.
CServerTreeManage* TreeControl() {
    return g_pServerTree != nullptr && g_pServerTree->GetSafeHwnd() != nullptr ? g_pServerTree : nullptr;
}

namespace {

// Gives 0 when the module's version can't be read; the first of the two versions returned is
// dropped.
DWORD ModuleFileVersion(LPCSTR module) {
    DWORD version = 0;
    DWORD fileVersion = 0;
    return g_GlobalSettings.GetGameModuleVersion(module, version, fileVersion) ? fileVersion : 0;
}

} // namespace

// FALSE also means that the text is empty, not just that the buffer is unusable.
BOOL CTreeBase::GetText(char* buffer, WORD size) const {
    if (buffer == nullptr || size == 0) {
        return FALSE;
    }
    platform::CopyGbk(buffer, size, ItemText());
    return buffer[0] != '\0';
}

// The item data is the node's bare address, so the node must live as long as its item. A null node
// is allowed and marks an item with no node behind it, as the placeholder has.
HTREEITEM CTreeBase::InsertChildItemAfter(LPCSTR text, int image, CTreeBase* node, HTREEITEM after) {
    CServerTreeManage* tree = TreeControl();
    if (tree == nullptr || m_hItem == nullptr) {
        return nullptr;
    }
    const HTREEITEM item =
        tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image, image, 0, 0,
                         reinterpret_cast<LPARAM>(node), m_hItem, after);
    if (item != nullptr) {
        tree->SetItemTextColor(item, g_LobbyOptions.m_crServerListText, g_LobbyOptions.m_crServerListText);
    }
    return item;
}

HTREEITEM CTreeBase::InsertChildItem(LPCSTR text, int image, CTreeBase* node, BOOL last) {
    return InsertChildItemAfter(text, image, node, last ? TVI_LAST : TVI_FIRST);
}

// Turns an existing item into the item of another node, keeping its handle and position. On
// failure it gives null and the caller still holds the old item.
HTREEITEM CTreeBase::TakeOverItem(HTREEITEM item, LPCSTR text, int image, CTreeBase* node) {
    CServerTreeManage* tree = TreeControl();
    if (tree == nullptr || item == nullptr ||
        !tree->SetItem(item, TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image, image, 0,
                       0, reinterpret_cast<LPARAM>(node))) {
        return nullptr;
    }
    return item;
}

// TRUE means that the number changed and the item was redrawn with it. Without a window or item
// the stored count stays as it was, so a later call with the same number still counts as a change.
// The item keeps its place among its siblings.
BOOL CTreeBase::ChangeCount(DWORD& stored, DWORD count) {
    CServerTreeManage* tree = TreeControl();
    if (tree == nullptr || m_hItem == nullptr || count == stored) {
        return FALSE;
    }
    // Stored before the text is asked for, so that a text made from this field shows the new
    // number.
    stored = count;
    tree->SetItemText(m_hItem, ItemText().c_str());
    return TRUE;
}

void CTreeBase::AddPlaceholder() {
    HTREEITEM* slot = PlaceholderSlot();
    if (slot != nullptr && *slot == nullptr && m_arChildren.empty()) {
        *slot = InsertChildItem(TREE_PLACEHOLDER_TEXT, TREE_IMAGE_SERVER, nullptr, TRUE);
    }
}

// On failure the node is freed here and no child is listed; on success the caller must take
// ownership, since the children array holds a plain pointer. The other insertions keep the same
// rule.
CTreeType* CTreeBase::InsertType(const CMD_LS_TypeItem* item) {
    if (item == nullptr) {
        return nullptr;
    }
    auto node = std::make_unique<CTreeType>(*item, 0);
    const DWORD id = item->dwTypeID;
    // Ids 2 to 5 have images of their own, one above the id: id 2 gives image 3, id 5 gives image
    // 6. Id 1 or 6 falls back to the common type image.
    const int image = id >= 2 && id <= 5 ? static_cast<int>(id) + 1 : TREE_IMAGE_TYPE;
    node->m_hItem = InsertChildItem(node->ItemText().c_str(), image, node.get(), TRUE);
    if (node->m_hItem == nullptr) {
        return nullptr;
    }
    m_arChildren.push_back(node.get());
    return node.release();
}

CTreeType* CTreeBase::InsertTypeEx(const CMD_LS_TypeItemEx* item) {
    CTreeType* type = item == nullptr ? nullptr : InsertType(&item->TypeItem);
    if (type != nullptr) {
        type->m_nTypeFlag = item->cbShowCount;
        // Nodes inserted below copy this flag from their parent at that moment, so it has to be
        // set before the first kind is added.
        type->m_bShowCount = item->cbShowCount;
    }
    return type;
}

CTreeKind* CTreeBase::InsertKind(const CMD_LS_KindItem* item, int image, BOOL withPlaceholder) {
    if (item == nullptr) {
        return nullptr;
    }
    auto node = std::make_unique<CTreeKind>(*item, ModuleFileVersion(item->szModuleName));
    node->m_bShowCount = m_bShowCount;
    node->m_hItem = InsertChildItem(node->ItemText().c_str(), image, node.get(), TRUE);
    if (node->m_hItem == nullptr) {
        return nullptr;
    }
    m_arChildren.push_back(node.get());
    if (withPlaceholder) {
        // Possible only now that the kind has its own item, because the placeholder is inserted
        // below it.
        node->AddPlaceholder();
    }
    return node.release();
}

CTreeSubStation* CTreeBase::InsertSubStation(const tagSubStationInfo* info, int image) {
    if (info == nullptr) {
        return nullptr;
    }
    auto node = std::make_unique<CTreeSubStation>(*info);
    node->m_hItem = InsertChildItem(node->ItemText().c_str(), image, node.get(), TRUE);
    if (node->m_hItem == nullptr) {
        return nullptr;
    }
    m_arChildren.push_back(node.get());
    node->AddPlaceholder();
    return node.release();
}

// The station takes over the placeholder's item if there is one, so the branch is at no moment
// without a child. If that fails, the slot keeps its handle and the station is dropped.
CTreeStation* CTreeBase::InsertStation(const CMD_LS_StationItem* item) {
    if (item == nullptr) {
        return nullptr;
    }
    auto node = std::make_unique<CTreeStation>(*item);
    node->m_bShowCount = m_bShowCount;
    HTREEITEM* placeholder = PlaceholderSlot();
    if (placeholder != nullptr && *placeholder != nullptr) {
        node->m_hItem = TakeOverItem(*placeholder, node->ItemText().c_str(), TREE_IMAGE_STATION, node.get());
        if (node->m_hItem != nullptr) {
            *placeholder = nullptr;
        }
    } else {
        node->m_hItem = InsertChildItem(node->ItemText().c_str(), TREE_IMAGE_STATION, node.get(), TRUE);
    }
    if (node->m_hItem == nullptr) {
        return nullptr;
    }
    m_arChildren.push_back(node.get());
    return node.release();
}

// Widens a plain server record with the kind value and module name of its kind, and reuses the
// version read when the kind was inserted. The server goes below this node, which need not be the
// kind itself.
CTreeServer* CTreeBase::InsertServerFromKind(const CMD_LS_ServerItem* item, CTreeKind* kind) {
    if (item == nullptr || kind == nullptr) {
        return nullptr;
    }
    // Zeroed first, so that fields the plain record lacks are 0 and not chance values.
    CMD_LS_ServerItemEx wide{};
    wide.ServerItem = *item;
    wide.dwKindValue = kind->m_KindItem.dwKindValue;
    platform::CopyGbk(wide.szModuleName, kind->m_KindItem.szModuleName);
    return InsertServer(&wide, kind->m_dwModuleVersion, TREE_IMAGE_SERVER);
}

// Shared path for servers. Sorted ones are placed by online count and may be marked full; unsorted
// ones go last, in order of arrival, with the image passed in.
CTreeServer* CTreeBase::NewServerChild(const CMD_LS_ServerItemEx* item, DWORD moduleVersion, int image,
                                       bool sorted) {
    if (item == nullptr) {
        return nullptr;
    }
    auto node = std::make_unique<CTreeServer>(*item, moduleVersion, image);
    node->m_bShowCount = m_bShowCount;
    HTREEITEM* placeholder = PlaceholderSlot();
    if (placeholder != nullptr && *placeholder != nullptr) {
        // The first server of a kind stands where the placeholder stood; its first online update
        // tells whether it is full.
        node->m_hItem = TakeOverItem(*placeholder, node->ItemText().c_str(), image, node.get());
        if (node->m_hItem == nullptr) {
            return nullptr;
        }
        *placeholder = nullptr;
        if (sorted) {
            // Taking over an item bypasses the sorted insertion, so the server must be entered in
            // the order here or later ones could not be placed against it.
            RecordServerPlace(node.get());
        }
    } else {
        // Set before Image() is asked on the next line, so that the image can follow the full
        // mark.
        node->m_bFull = sorted && node->IsFull() ? 1 : 0;
        node->m_hItem = sorted ? InsertServerSorted(node.get(), node->Image())
                               : InsertChildItem(node->ItemText().c_str(), image, node.get(), TRUE);
        if (node->m_hItem == nullptr) {
            return nullptr;
        }
    }
    m_arChildren.push_back(node.get());
    return node.release();
}

CTreeServer* CTreeBase::InsertServer(const CMD_LS_ServerItemEx* item, DWORD moduleVersion, int image) {
    return NewServerChild(item, moduleVersion, image, true);
}

// Keeps the items in falling order of online count. The map holds one server per count, the
// topmost. With 50, 30 and 30 placed, a server of 40 finds the first 30 and goes above it; another
// 30 goes there too and replaces it in the map; a 20 finds nothing and goes last.
HTREEITEM CTreeBase::InsertServerSorted(CTreeServer* server, int image) {
    const DWORD online = server->OnLine();
    // The first placed with a count <= online: the first of the nearest such count.
    const auto before = m_ServerOrder.lower_bound(online);
    HTREEITEM after = TVI_LAST;
    if (before != m_ServerOrder.end()) {
        CServerTreeManage* tree = TreeControl();
        const HTREEITEM previous =
            tree == nullptr ? nullptr : tree->GetPrevSiblingItem(before->second->m_hItem);
        // The control can insert after an item but not before one, so the sibling above is used;
        // having none means the top of the branch.
        after = previous == nullptr ? TVI_FIRST : previous;
    }
    const HTREEITEM item = InsertChildItemAfter(server->ItemText().c_str(), image, server, after);
    if (item != nullptr) {
        // The caller sets the server's m_hItem on return, before the next insertion reads it
        // through this map.
        m_ServerOrder.insert_or_assign(before, online, server); // the new first of its count
    }
    return item;
}

// With 10 as the smallest key, a server of 25 is filed under 10, where the existing entry stays; a
// server of 5 opens a new key 5.
void CTreeBase::RecordServerPlace(CTreeServer* server) {
    // Behind every server already placed: the smallest key keeps the order descending.
    const DWORD key =
        m_ServerOrder.empty() ? server->OnLine() : std::min(server->OnLine(), m_ServerOrder.rbegin()->first);
    m_ServerOrder.try_emplace(m_ServerOrder.end(), key, server); // a count's first stays first
}

CTreeInside* CTreeBase::InsertInside(const tagInsideItem* item, int image) {
    if (item == nullptr) {
        return nullptr;
    }
    auto node = std::make_unique<CTreeInside>(*item);
    node->m_bShowCount = m_bShowCount;
    node->m_hItem = InsertChildItem(item->szName, image, node.get(), TRUE);
    if (node->m_hItem == nullptr) {
        return nullptr;
    }
    m_arChildren.push_back(node.get());
    return node.release();
}

// Opens this node and the levels below it: 1 opens this node alone, 2 its children too, -1 the
// whole branch. 0 and anything below -1 are refused.
BOOL CTreeBase::Expand(int levels) {
    CServerTreeManage* tree = TreeControl();
    if (tree == nullptr || m_hItem == nullptr || levels == 0 || levels < -1) {
        return FALSE;
    }
    tree->Expand(m_hItem, TVE_EXPAND);
    if (levels != 1) {
        for (CTreeBase* child : m_arChildren) {
            child->Expand(levels == -1 ? -1 : levels - 1);
        }
    }
    return TRUE;
}

// Answers TRUE even when there was no item to close.
BOOL CTreeBase::Collapse() {
    CServerTreeManage* tree = TreeControl();
    if (tree != nullptr && m_hItem != nullptr) {
        tree->Expand(m_hItem, TVE_COLLAPSE);
    }
    return TRUE;
}

BOOL CTreeBase::IsExpanded() const {
    CServerTreeManage* tree = TreeControl();
    return tree != nullptr && m_hItem != nullptr &&
           (tree->GetItemState(m_hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

void CTreeBase::SetItemBold(BOOL bold) {
    if (CServerTreeManage* tree = TreeControl(); tree != nullptr && m_hItem != nullptr) {
        tree->SetItemBold(m_hItem, bold);
    }
}

void CTreeBase::SetItemFont(const LOGFONT& font) {
    if (CServerTreeManage* tree = TreeControl(); tree != nullptr && m_hItem != nullptr) {
        tree->SetItemFont(m_hItem, font);
    }
}

void CTreeBase::SetItemBkColor(COLORREF colour, int enable) {
    if (CServerTreeManage* tree = TreeControl(); tree != nullptr && m_hItem != nullptr) {
        tree->SetItemBkColor(m_hItem, colour, enable);
    }
}

void CTreeBase::SetItemTextColor(COLORREF text, COLORREF hot) {
    if (CServerTreeManage* tree = TreeControl(); tree != nullptr && m_hItem != nullptr) {
        tree->SetItemTextColor(m_hItem, text, hot);
    }
}

void CTreeBase::SetItemTextHotPara(int underline, int handCursor) {
    if (CServerTreeManage* tree = TreeControl(); tree != nullptr && m_hItem != nullptr) {
        tree->SetItemTextHotPara(m_hItem, underline, handCursor);
    }
}

namespace {

// Node kinds without a case here give 0, so a search must compare the node kind as well as the id.
DWORD NodeID(const CTreeBase* node) {
    switch (node->m_cbNodeKind) {
    case TREE_NODE_KIND:
        return static_cast<const CTreeKind*>(node)->m_KindItem.dwKindID;
    case TREE_NODE_STATION:
        return static_cast<const CTreeStation*>(node)->m_StationItem.dwStationID;
    case TREE_NODE_SERVER:
        return static_cast<const CTreeServer*>(node)->m_ServerItem.ServerItem.dwServerID;
    default:
        return 0;
    }
}

} // namespace

// Tests the direct children first, then searches each child's branch in turn, so a direct child
// wins over a deeper node with the same id. The cast relies on the node kind having been checked.
// This node itself is not tested.
template <class Node> Node* CTreeBase::FindBelow(BYTE kind, DWORD id) const {
    for (CTreeBase* child : m_arChildren) {
        if (child->m_cbNodeKind == kind && NodeID(child) == id) {
            return static_cast<Node*>(child);
        }
    }
    for (CTreeBase* child : m_arChildren) {
        if (Node* found = child->FindBelow<Node>(kind, id)) {
            return found;
        }
    }
    return nullptr;
}

CTreeKind* CTreeBase::FindKindBelow(DWORD kindID) const {
    return FindBelow<CTreeKind>(TREE_NODE_KIND, kindID);
}

CTreeStation* CTreeBase::FindStationBelow(DWORD stationID) const {
    return FindBelow<CTreeStation>(TREE_NODE_STATION, stationID);
}

CTreeServer* CTreeBase::FindServerBelow(DWORD serverID) const {
    return FindBelow<CTreeServer>(TREE_NODE_SERVER, serverID);
}
