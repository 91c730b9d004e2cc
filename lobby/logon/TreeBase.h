#pragma once
// The base of every node of the game tree: its kind, its item in the tree control, its children and
// whether texts below it show online counts. The insert operations are called on the parent; each
// creates the child, inserts its item and returns it, or null when the item cannot be inserted
// (the tree then owns nothing new). Nodes reach the tree control through g_pServerTree.

#include "lobby/core/settings/LogonUserInfo.h"
#include "lobby/core/wire/LogonRecords.h"
#include "lobby/logon/GameTreeTypes.h"
#include "platform/controls/TreeViewTypes.h"
#include "platform/gdi/GdiTypes.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CTreeType;
class CTreeKind;
class CTreeStation;
class CTreeServer;
class CTreeInside;
class CTreeSubStation;
class CServerTreeManage;

class CTreeBase {
public:
    explicit CTreeBase(BYTE nodeKind) : m_cbNodeKind(nodeKind) {}
    virtual ~CTreeBase() = default;
    CTreeBase(const CTreeBase&) = delete;
    CTreeBase& operator=(const CTreeBase&) = delete;

    virtual CTreeType* InsertType(const CMD_LS_TypeItem* item);
    virtual CTreeType* InsertTypeEx(const CMD_LS_TypeItemEx* item);
    virtual CTreeKind* InsertKind(const CMD_LS_KindItem* item, int image, BOOL withPlaceholder);
    virtual CTreeSubStation* InsertSubStation(const tagSubStationInfo* info, int image);
    virtual CTreeStation* InsertStation(const CMD_LS_StationItem* item);
    virtual CTreeServer* InsertServerFromKind(const CMD_LS_ServerItem* item, CTreeKind* kind);
    virtual CTreeServer* InsertServer(const CMD_LS_ServerItemEx* item, DWORD moduleVersion, int image);
    virtual CTreeInside* InsertInside(const tagInsideItem* item, int image);

    // The item text of the node (kinds, stations, servers, sub-stations and webs); FALSE for others.
    BOOL GetText(char* buffer, WORD size) const;
    virtual std::string ItemText() const { return {}; }

    // Items below this node's item, with the server-list text colour as text and hot colour.
    HTREEITEM InsertChildItem(LPCSTR text, int image, CTreeBase* node, BOOL last);
    HTREEITEM InsertChildItemAfter(LPCSTR text, int image, CTreeBase* node, HTREEITEM after);
    HTREEITEM TakeOverItem(HTREEITEM item, LPCSTR text, int image, CTreeBase* node);
    // Kinds and sub-stations without placeholder nor children get "正在获取房间信息...".
    void AddPlaceholder();

    BOOL Expand(int levels);
    BOOL Collapse();
    BOOL IsExpanded() const;
    void SetItemBold(BOOL bold);
    void SetItemFont(const LOGFONT& font);
    void SetItemBkColor(COLORREF colour, int enable);
    void SetItemTextColor(COLORREF text, COLORREF hot);
    void SetItemTextHotPara(int underline, int handCursor);

    CTreeKind* FindKindBelow(DWORD kindID) const;
    CTreeStation* FindStationBelow(DWORD stationID) const;
    CTreeServer* FindServerBelow(DWORD serverID) const;

    BYTE m_cbNodeKind;
    HTREEITEM m_hItem = nullptr;
    std::vector<CTreeBase*> m_arChildren;
    int m_bShowCount = 1;

protected:
    // The placeholder slot of kinds and sub-stations; null for the others.
    virtual HTREEITEM* PlaceholderSlot() { return nullptr; }
    // A server inserted in descending order of online count: before the first server child whose
    // count was at most its own when that child was placed. The order is kept in m_ServerOrder, so
    // a place is found without walking the siblings. Updates of the counts move no item.
    HTREEITEM InsertServerSorted(CTreeServer* server, int image);
    // Places a server child in the order behind the servers already placed (a taken-over
    // placeholder, an unsorted parent's last child).
    void RecordServerPlace(CTreeServer* server);
    // Creates the server child; null (nothing kept) when its item cannot be inserted.
    CTreeServer* NewServerChild(const CMD_LS_ServerItemEx* item, DWORD moduleVersion, int image, bool sorted);

    // Stores a new online count and rebuilds the item text; FALSE when unchanged or without item.
    BOOL ChangeCount(DWORD& stored, DWORD count);

    // For each online count a server child was placed with, the first of those children in the
    // tree's order: one entry a count, however many servers a game has, so that placing a server
    // costs the same in a list of a thousand as in one of a hundred thousand.
    std::map<DWORD, CTreeServer*, std::greater<>> m_ServerOrder;

private:
    template <class Node> Node* FindBelow(BYTE kind, DWORD id) const;
};

// The tree control of g_pServerTree when it has a window, else null.
CServerTreeManage* TreeControl();
