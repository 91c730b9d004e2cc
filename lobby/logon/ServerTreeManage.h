#pragma once
// The lobby's one game tree: the skinned tree control holding every node of the game list, which
// merges the replies of the log-on server by record id, keeps the online counts of kinds, servers
// and webs in the item texts, and offers the built-in branches (root, hot recommendations, recently
// played and favourite rooms, offline games, the sub-station), fast enter and the kind file.
// It owns every node; the nodes' children arrays, copy items and item data are references.

#include "lobby/logon/GameTreeTypes.h"
#include "lobby/logon/ServerListConfigINI.h"
#include "lobby/logon/ServerTreeCallBack.h"
#include "lobby/logon/TreeInside.h"
#include "lobby/logon/TreeKind.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/logon/TreeStation.h"
#include "lobby/logon/TreeSubStation.h"
#include "lobby/logon/TreeType.h"
#include "lobby/logon/TreeWeb.h"
#include "platform/mfc/ImageList.h"
#include "platform/skin/SkinTreeCtrl.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CComboBox;

// The nodes of one kind in insertion order, found by their id (the first node of an id wins).
template <class Node> class CNodeArray {
public:
    Node* Add(std::unique_ptr<Node> node, DWORD id) {
        Node* raw = node.get();
        m_nodes.push_back(std::move(node));
        m_byID.emplace(id, raw);
        return raw;
    }
    Node* Find(DWORD id) const {
        const auto it = m_byID.find(id);
        return it == m_byID.end() ? nullptr : it->second;
    }
    std::size_t GetCount() const { return m_nodes.size(); }
    // Room for `count` nodes in all; at least doubles, so that a list arriving reply by reply
    // rehashes its ids a few times, not at every reply, and walks each id twice in all.
    void Reserve(std::size_t count) {
        if (count > m_nodes.capacity()) {
            const std::size_t room = std::max(count, 2 * m_nodes.capacity());
            m_nodes.reserve(room);
            m_byID.reserve(room);
        }
    }
    Node* operator[](std::size_t i) const { return m_nodes[i].get(); }
    void Clear() {
        m_byID.clear();
        m_nodes.clear();
    }
    auto begin() const { return m_nodes.begin(); }
    auto end() const { return m_nodes.end(); }

private:
    std::vector<std::unique_ptr<Node>> m_nodes;
    std::unordered_map<DWORD, Node*> m_byID;
};

class CServerTreeManage : public CSkinTreeCtrl {
public:
    explicit CServerTreeManage(IServerTreeCallBack* callBack);
    ~CServerTreeManage() override;

    // ---- The game list ----
    BOOL BuildRoot();
    BOOL Clear();
    // Counts the clears: what waited to be merged into a cleared tree is dropped.
    unsigned Generation() const { return m_nGeneration; }
    BOOL AddTypes(const CMD_LS_TypeItem* items, int count);
    BOOL AddTypesEx(const CMD_LS_TypeItemEx* items, int count);
    BOOL AddKinds(const CMD_LS_KindItem* items, int count, BOOL hallKind, BOOL withPlaceholder,
                  BOOL programKind);
    BOOL AddStations(const CMD_LS_StationItem* items, int count);
    BOOL AddServers(const CMD_LS_ServerItem* items, int count);
    BOOL AddServersEx(const CMD_LS_ServerItemEx* items, int count);
    BOOL AddWebItems(const CMD_LS_WebItem* items, int count);
    BOOL AddSubStationStations(const CMD_LS_SubStationItem* items, int count);
    BOOL AddSubStationServers(const CMD_LS_SubStationServerItem* items, int count);
    BOOL SetKindOnline(const CMD_LS_OnlineCount* counts, int count);
    BOOL SetServerOnline(const CMD_LS_OnlineCount* counts, int count);
    BOOL SetWebOnline(const CMD_LS_OnlineCount* counts, int count);
    BOOL SetSubStationOnline(const CMD_LS_OnlineCount& record);
    BOOL UpdateRootTotal();
    BOOL UpdateTypeTotals();

    CTreeType* FindType(DWORD id) const { return m_arTypes.Find(id); }
    CTreeKind* FindKind(DWORD id) const { return m_arKinds.Find(id); }
    CTreeStation* FindStation(DWORD id) const { return m_arStations.Find(id); }
    CTreeStation* FindSubStationStation(DWORD id) const { return m_arSubStationStations.Find(id); }
    CTreeServer* FindServer(DWORD id) const { return m_arServers.Find(id); }
    CTreeServer* FindSubStationServer(DWORD id) const { return m_arSubStationServers.Find(id); }
    CTreeWeb* FindWeb(DWORD id) const { return m_arWebs.Find(id); }
    CTreeInside* GetInside(std::size_t index) const;
    // The kind's name, or null with id 0xFFFF past the last kind.
    LPCSTR GetKindAt(std::size_t index, DWORD* id) const;
    std::size_t GetKindCount() const { return m_arKinds.GetCount(); }
    std::size_t GetServerCount() const { return m_arServers.GetCount(); }
    CTreeServer* GetServerAt(std::size_t index) const { return m_arServers[index]; }
    CTreeBase* GetSelectedNode(BOOL fromCursor);

    int GetKindImage(const CMD_LS_KindItem& item, BOOL checkInstalled);
    int GetGameImage(DWORD kindID, LPCSTR name);
    BOOL RefreshKindImage(CTreeKind* kind);
    BOOL ExpandKind(DWORD typeID, DWORD kindID);
    void ExpandConfiguredTypes();
    std::size_t CollectKindsToRefresh(std::vector<CTreeKind*>& kinds) const;
    HTREEITEM CopyItem(HTREEITEM newParent, HTREEITEM item, BOOL last);
    BOOL CopyChildren(HTREEITEM newParent, HTREEITEM firstChild);

    // ---- Favourites, recent rooms and the servers asked for by address ----
    BOOL AddCollection(CTreeServer* server, BOOL favourite);
    BOOL RemoveCollection(CTreeServer* server);
    BOOL TakeWaitingServer(DWORD address, WORD port);
    // Fills the 302-byte body of the request for servers by address; returns the entry count.
    WORD BuildServerRequest(BYTE* buffer) const;
    BOOL CollectKind(CTreeKind*) { return TRUE; }
    BOOL UncollectKind(CTreeKind* kind);

    // ---- Fast enter ----
    // A uniform pick among 0..n-1; the lobby's own draws from the C library's generator.
    using RandomSource = std::function<std::size_t(std::size_t n)>;
    void SetRandomSource(RandomSource source) { m_Random = std::move(source); }
    CTreeServer* ChooseFastEnterServer(DWORD kindID) const;

    // ---- The kind file of the log-on window ----
    BOOL SaveKindFile() const;
    static BOOL LoadKindFile(CComboBox* combo);

    CTreeSubStation* GetSubStation() const { return m_pSubStation.get(); }
    CTreeInside* GetHotBranch() const { return m_pHotBranch; }
    CTreeInside* GetRecentBranch() const { return m_pRecentBranch; }
    // The group of offline practice games, and whether a node is one of its games.
    CTreeInside* GetOfflineGroup() const { return m_pOfflineGroup; }
    bool IsOfflineGame(const CTreeBase* node);
    const std::vector<tagCollectionInfo>& Favorites() const { return m_arFavorite; }
    const std::vector<tagCollectionInfo>& Recents() const { return m_arRecent; }
    const std::vector<tagWaitID>& Waiting() const { return m_arWaiting; }
    std::size_t GetHotServerCount() const { return m_arHotServers.size(); }

protected:
    // Paints, then tells the owner; a double click reaches the parent only on the label of a
    // server, inside or web item (or off every item).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A click selects the item under the pointer and, on its label, opens or closes it.
    void OnClickReflected(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    BOOL AddRootItem(const tagInsideItem& item, int image);
    BOOL LoadHotEntries();
    void LoadHotEntriesFrom(LPCSTR file);
    BOOL UpdateHotServers(const CTreeServer* server);
    void LoadWaitingList();
    void LoadNoFastEnter();
    void AddOfflineGames(CTreeInside* group);
    void CreateImageList();
    // After a server joined: its hot copies, and the favourites or recent rooms it was waited for in.
    void AfterServerAdded(CTreeServer* server);
    CTreeBase* ServerParent(DWORD kindID, DWORD stationID, CTreeKind** kind) const;
    CTreeInside* KeepInside(std::unique_ptr<CTreeInside> node);
    void DropCopy(const tagCollectionInfo& entry, LPCSTR section);
    bool IsExcludedStation(DWORD stationID) const;

    CNodeArray<CTreeType> m_arTypes;
    CNodeArray<CTreeKind> m_arKinds;
    CNodeArray<CTreeStation> m_arStations;
    CNodeArray<CTreeServer> m_arServers;
    std::vector<std::unique_ptr<CTreeInside>> m_arInsides;
    CNodeArray<CTreeServer> m_arSubStationServers;
    CNodeArray<CTreeWeb> m_arWebs;
    std::vector<std::unique_ptr<CTreeServer>> m_arHotServers;
    CNodeArray<CTreeStation> m_arSubStationStations;

    unsigned m_nGeneration = 0;
    DWORD m_nRecentCount = 0;
    DWORD m_nFavoriteCount = 0;
    CTreeInside* m_pHotBranch = nullptr;
    CTreeInside* m_pRecentBranch = nullptr;
    CTreeInside* m_pOfflineGroup = nullptr;
    std::unique_ptr<CTreeSubStation> m_pSubStation;
    std::vector<tagCollectionInfo> m_arRecent;
    std::vector<tagCollectionInfo> m_arFavorite;
    std::vector<tagWaitID> m_arWaiting;

    CImageList m_ImageList;
    struct tagImageInfo {
        DWORD dwKindID;
        int nImage;
    };
    std::vector<tagImageInfo> m_arImages;
    CServerListConfigINI m_Config;
    char m_szNoFastEnter[MAX_NO_FAST_ENTER][16]{};
    IServerTreeCallBack* m_pCallBack;
    RandomSource m_Random;
};

extern CServerTreeManage* g_pServerTree;
