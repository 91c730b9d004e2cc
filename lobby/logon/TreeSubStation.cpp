/*
 * Keeps the sub-station's item text, online count and list timing, using the same refresh rule and
 * count helper as kinds. Its servers are created through NewServerChild with sorting off, and each
 * one is set to show its count.
 */
#include "lobby/logon/TreeSubStation.h"

#include "lobby/logon/ServerTreeManage.h"
#include "lobby/logon/TreeKind.h"

#include <cstdio>

CTreeSubStation::CTreeSubStation(const tagSubStationInfo& info)
    : CTreeBase(TREE_NODE_SUBSTATION), m_SubStation(info) {
    // A count arriving with the info is dropped; the text shows 0 until SetOnlineCount.
    m_SubStation.dwOnlineCount = 0;
}

CTreeServer* CTreeSubStation::InsertServer(const CMD_LS_ServerItemEx* item, DWORD moduleVersion, int image) {
    CTreeServer* server = NewServerChild(item, moduleVersion, image, false);
    if (server != nullptr) {
        server->m_bShowCount = 1;
    }
    return server;
}

std::string CTreeSubStation::ItemText() const {
    char text[128];
    std::snprintf(text, sizeof text, "%s [ %ld 人 ]", m_SubStation.szTitle,
                  static_cast<long>(m_SubStation.dwOnlineCount));
    return text;
}

int CTreeSubStation::NeedServerList(BOOL stamp) {
    return NeedServerListAt(m_dwListTick, !m_arChildren.empty(), stamp);
}

BOOL CTreeSubStation::SetOnlineCount(DWORD count) {
    return ChangeCount(m_SubStation.dwOnlineCount, count);
}
