/*
 * Holds a type and kind id by value, so the queued request does not depend on the tree node they
 * came from.
 */
#pragma once
// The server list of one kind.

#include "lobby/core/wire/LogonRecords.h"
#include "lobby/logon/MissionBase.h"

class CMissionGetServer : public CMissionBase {
public:
    CMissionGetServer(ISocketLine* link, DWORD typeID, DWORD kindID)
        : CMissionBase(link), m_dwTypeID(typeID), m_dwKindID(kindID) {}
    int Execute() override;
    std::string GetTitle() const override { return "获取游戏房间列表"; }

private:
    DWORD m_dwTypeID;
    DWORD m_dwKindID;
};
