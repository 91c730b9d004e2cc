#pragma once
// The online count of the sub-station; nothing while its id is 0.

#include "lobby/logon/LogonRecords.h"
#include "lobby/logon/MissionBase.h"

class CMissionGetSubStationOnline : public CMissionBase {
public:
    CMissionGetSubStationOnline(ISocketLine* link, DWORD subStationID)
        : CMissionBase(link), m_dwSubStationID(subStationID) {}
    int Execute() override;
    std::string GetTitle() const override { return "获取分站在线人数"; }

private:
    DWORD m_dwSubStationID;
};
