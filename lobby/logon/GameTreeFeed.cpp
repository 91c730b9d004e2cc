#include "lobby/logon/GameTreeFeed.h"

#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/ServerTreeManage.h"

template <class Merge> void CGameTreeFeed::Merging(Merge&& merge) {
    const bool window = m_Tree.GetSafeHwnd() != nullptr;
    if (window) {
        m_Tree.SetRedraw(FALSE);
    }
    merge();
    if (window) {
        m_Tree.SetRedraw(TRUE);
        m_Tree.Invalidate(FALSE);
    }
}

void CGameTreeFeed::OnListType(const std::vector<CMD_LS_TypeItem>& types) {
    Merging([&] { m_Tree.AddTypes(types.data(), static_cast<int>(types.size())); });
}

void CGameTreeFeed::OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& types) {
    Merging([&] { m_Tree.AddTypesEx(types.data(), static_cast<int>(types.size())); });
}

void CGameTreeFeed::OnListKind(BYTE subCmdID, BYTE flag, const std::vector<CMD_LS_KindItem>& kinds) {
    const BOOL hall = subCmdID == LS_SUB_LIST_KIND_HALL;
    const BOOL placeholder = subCmdID != LS_SUB_LIST_KIND_QUIET;
    const BOOL program = subCmdID == LS_SUB_LIST_KIND_PROGRAM;
    Merging([&] {
        m_Tree.AddKinds(kinds.data(), static_cast<int>(kinds.size()), hall, placeholder, program);
        m_Tree.UpdateRootTotal();
        m_Tree.UpdateTypeTotals();
        if (flag == 0) {
            m_Tree.ExpandConfiguredTypes();
        }
    });
}

void CGameTreeFeed::OnListStation(BYTE subCmdID, const std::vector<CMD_LS_StationItem>& stations) {
    Merging([&] {
        if (subCmdID == LS_SUB_LIST_SUBSTATION) {
            m_Tree.AddSubStationStations(stations.data(), static_cast<int>(stations.size()));
        } else {
            m_Tree.AddStations(stations.data(), static_cast<int>(stations.size()));
        }
    });
}

void CGameTreeFeed::OnListServer(const std::vector<CMD_LS_ServerItem>& servers) {
    Merging([&] { m_Tree.AddServers(servers.data(), static_cast<int>(servers.size())); });
}

void CGameTreeFeed::OnListServerEx(const std::vector<CMD_LS_ServerItemEx>& servers) {
    Merging([&] { m_Tree.AddServersEx(servers.data(), static_cast<int>(servers.size())); });
}

void CGameTreeFeed::OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>& servers) {
    Merging([&] { m_Tree.AddSubStationServers(servers.data(), static_cast<int>(servers.size())); });
}

void CGameTreeFeed::OnListWeb(const std::vector<CMD_LS_WebItem>& webs) {
    Merging([&] {
        m_Tree.AddWebItems(webs.data(), static_cast<int>(webs.size()));
        m_Tree.UpdateRootTotal();
    });
}

void CGameTreeFeed::OnListOnline(BYTE subCmdID, const std::vector<CMD_LS_OnlineCount>& counts) {
    const int count = static_cast<int>(counts.size());
    switch (subCmdID) {
    case LS_SUB_LIST_KIND_ONLINE:
        m_Tree.SetKindOnline(counts.data(), count);
        m_Tree.UpdateRootTotal();
        m_Tree.UpdateTypeTotals();
        break;
    case LS_SUB_LIST_SERVER_ONLINE:
        m_Tree.SetServerOnline(counts.data(), count);
        break;
    case LS_SUB_LIST_STATION_ONLINE: // carries the web pages' counts
        m_Tree.SetWebOnline(counts.data(), count);
        m_Tree.UpdateRootTotal();
        break;
    case LS_SUB_LIST_SUBSTATION_ONLINE:
        if (!counts.empty()) {
            m_Tree.SetSubStationOnline(counts.front());
        }
        break;
    default:
        break;
    }
}
