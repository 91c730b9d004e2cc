#pragma once
// The sub-station named in the settings, below the root: its stations and servers arrive on
// request like a kind's.

#include "lobby/logon/TreeBase.h"

class CTreeSubStation : public CTreeBase {
public:
    explicit CTreeSubStation(const tagSubStationInfo& info);

    CTreeServer* InsertServer(const CMD_LS_ServerItemEx* item, DWORD moduleVersion, int image) override;
    std::string ItemText() const override;

    int NeedServerList(BOOL stamp);
    BOOL SetOnlineCount(DWORD count);

    DWORD m_dwListTick = 0;
    HTREEITEM m_hPlaceholder = nullptr;
    tagSubStationInfo m_SubStation; // dwOnlineCount holds the count shown

protected:
    HTREEITEM* PlaceholderSlot() override { return &m_hPlaceholder; }
};
