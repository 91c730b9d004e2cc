/*
 * Supplies a game kind's item text, hands count changes to the base's ChangeCount, and decides
 * when its server list is due again. The timing rule is a free function that works on the caller's
 * tick, so each node keeps its own clock.
 */
#include "lobby/logon/TreeKind.h"

#include "lobby/logon/ServerTreeManage.h"
#include "platform/sys/Time.h"

#include <cstdio>

int NeedServerListAt(DWORD& listTick, bool hasChildren, BOOL stamp) {
    const DWORD now = GetTickCount();
    if (listTick == 0) {
        // Without a stamp the tick stays 0, so the next call answers 1 again.
        if (stamp) {
            listTick = now;
        }
        return 1;
    }
    // The childless case comes first: after 20000 ms an empty node gives 3, one with children 0.
    if (!hasChildren && now - listTick >= 15000) {
        listTick = now;
        return 3;
    }
    if (now - listTick >= 300000) {
        listTick = now;
        return 1;
    }
    return 0;
}

CTreeKind::CTreeKind(const CMD_LS_KindItem& item, DWORD moduleVersion)
    : CTreeBase(TREE_NODE_KIND), m_dwModuleVersion(moduleVersion), m_KindItem(item) {}

std::string CTreeKind::ItemText() const {
    if (m_bShowCount == 0) {
        return m_KindItem.szKindName;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s [ %ld 人 ]", m_KindItem.szKindName,
                  static_cast<long>(m_KindItem.dwOnLineCount));
    return text;
}

int CTreeKind::NeedServerList(BOOL stamp) {
    return NeedServerListAt(m_dwListTick, !m_arChildren.empty(), stamp);
}

BOOL CTreeKind::SetOnlineCount(DWORD count) {
    return ChangeCount(m_KindItem.dwOnLineCount, count);
}
