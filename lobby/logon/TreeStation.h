#pragma once
// A station: a group of servers below a kind, a station or the sub-station.

#include "lobby/logon/TreeBase.h"

class CTreeStation : public CTreeBase {
public:
    explicit CTreeStation(const CMD_LS_StationItem& item)
        : CTreeBase(TREE_NODE_STATION), m_StationItem(item) {}
    std::string ItemText() const override { return m_StationItem.szStationName; }
    BOOL SetOnlineCount(int count);

    CMD_LS_StationItem m_StationItem;
    int m_nOnline = 0;
};
