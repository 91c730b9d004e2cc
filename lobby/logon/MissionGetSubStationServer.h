/*
 * Declares the queued request for the sub-station's server list; its title names that list when
 * the request could not be sent.
 */
#pragma once
// The server list of the sub-station.

#include "lobby/logon/LogonRecords.h"
#include "lobby/logon/MissionBase.h"

class CMissionGetSubStationServer : public CMissionBase {
public:
    CMissionGetSubStationServer(ISocketLine* link, DWORD subStationID)
        : CMissionBase(link), m_dwSubStationID(subStationID) {}
    int Execute() override;
    std::string GetTitle() const override { return "获取分站房间列表"; }

private:
    DWORD m_dwSubStationID;
};
