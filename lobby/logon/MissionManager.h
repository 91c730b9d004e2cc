#pragma once
// The queue of missions: owns them until they have run or the queue is cleared.

#include "lobby/logon/MissionBase.h"

#include <memory>
#include <string>
#include <vector>

class IMissionHandle;

class CMissionManager {
public:
    explicit CMissionManager(IMissionHandle* owner) : m_pOwner(owner) {}
    ~CMissionManager();
    CMissionManager(const CMissionManager&) = delete;
    CMissionManager& operator=(const CMissionManager&) = delete;

    // Takes the mission, appends it and tells the owner. Returns 1.
    int AddMission(CMissionBase* mission);
    // Deletes the first `count` missions, all of them when negative; returns the titles of those
    // deleted, in queue order.
    std::vector<std::string> ClearMissions(int count);
    // Runs and deletes the first mission of the link type, then tells the owner; 0 when none.
    int RunMission(int linkType);
    int GetCount() const { return static_cast<int>(m_Missions.size()); }

private:
    IMissionHandle* m_pOwner;
    std::vector<std::unique_ptr<CMissionBase>> m_Missions;
};
