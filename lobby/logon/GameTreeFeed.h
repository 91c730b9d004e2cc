#pragma once
// The game-list replies of the log-on server (main 101) as the lobby view merges them into its
// tree: which reply adds what, with which flags, and the totals and expansions that follow. The
// view, as the log-on link's data sink, hands each reply on unchanged.

#include "lobby/core/wire/LogonRecords.h"
#include "platform/base/Types.h"

#include <vector>

class CServerTreeManage;

class CGameTreeFeed {
public:
    explicit CGameTreeFeed(CServerTreeManage& tree) : m_Tree(tree) {}

    void OnListType(const std::vector<CMD_LS_TypeItem>& types);
    void OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& types);
    // The four kind replies: plain, hall (hall flag), quiet (no placeholder) and program kinds.
    // The root and type totals follow; the configured types open after the last kinds packet.
    void OnListKind(BYTE subCmdID, BYTE flag, const std::vector<CMD_LS_KindItem>& kinds);
    void OnListStation(BYTE subCmdID, const std::vector<CMD_LS_StationItem>& stations);
    void OnListServer(const std::vector<CMD_LS_ServerItem>& servers);
    void OnListServerEx(const std::vector<CMD_LS_ServerItemEx>& servers);
    void OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>& servers);
    void OnListWeb(const std::vector<CMD_LS_WebItem>& webs);
    void OnListOnline(BYTE subCmdID, const std::vector<CMD_LS_OnlineCount>& counts);

private:
    // Runs a merge with the tree's redrawing off.
    template <class Merge> void Merging(Merge&& merge);

    CServerTreeManage& m_Tree;
};
