#pragma once
// The online count of the sub-station; nothing while its id is 0.

#include "lobby/core/settings/LogonUserInfo.h"
#include "lobby/core/wire/LogonRecords.h"
#include "lobby/logon/MissionBase.h"

class CMissionGetSubStationOnline : public CMissionBase {
public:
    // The id is read from `subStation` when the request is sent: a sub-station chosen while the
    // mission waited for the link is the one asked about.
    CMissionGetSubStationOnline(ISocketLine* link, const tagSubStationInfo& subStation)
        : CMissionBase(link), m_SubStation(subStation) {}
    int Execute() override;
    std::string GetTitle() const override { return "获取分站在线人数"; }

private:
    const tagSubStationInfo& m_SubStation;
};
