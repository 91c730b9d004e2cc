#pragma once
// Online counts of one kind, or of all (type -1, kind 0xFFFF).

#include "lobby/core/wire/LogonRecords.h"
#include "lobby/logon/MissionBase.h"

class CMissionGetOnline : public CMissionBase {
public:
    CMissionGetOnline(ISocketLine* link, DWORD typeID, DWORD kindID)
        : CMissionBase(link), m_dwTypeID(typeID), m_dwKindID(kindID) {}
    int Execute() override;
    std::string GetTitle() const override { return "获取在线人数"; }

private:
    DWORD m_dwTypeID;
    DWORD m_dwKindID;
};
