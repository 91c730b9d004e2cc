#pragma once
// A game kind below its type; its servers arrive on request, until then the placeholder stands in.

#include "lobby/logon/TreeBase.h"

class CTreeKind : public CTreeBase {
public:
    CTreeKind(const CMD_LS_KindItem& item, DWORD moduleVersion);

    std::string ItemText() const override;

    // 1 on the first call (stamping the tick when asked), 3 when 15 s passed and no server came,
    // 1 every 300 s, else 0.
    int NeedServerList(BOOL stamp);
    BOOL SetOnlineCount(DWORD count);

    int m_bCollected = 0;
    DWORD m_dwModuleVersion;
    DWORD m_dwListTick = 0;
    HTREEITEM m_hPlaceholder = nullptr;
    CMD_LS_KindItem m_KindItem;
    int m_bHallKind = 0;
    int m_bProgramKind = 0;

protected:
    HTREEITEM* PlaceholderSlot() override { return &m_hPlaceholder; }
};

// The list-refresh rule kinds and the sub-station share.
int NeedServerListAt(DWORD& listTick, bool hasChildren, BOOL stamp);
