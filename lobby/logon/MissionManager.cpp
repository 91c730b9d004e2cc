#include "lobby/logon/MissionManager.h"

#include "lobby/logon/MissionBase.h"
#include "lobby/logon/MissionHandle.h"

#include <algorithm>

CMissionManager::~CMissionManager() = default;

int CMissionManager::AddMission(CMissionBase* mission) {
    if (mission == nullptr) {
        return 0;
    }
    const int linkType = mission->m_nLinkType;
    m_Missions.emplace_back(mission);
    if (m_pOwner != nullptr) {
        m_pOwner->OnMissionQueued(linkType);
    }
    return 1;
}

std::vector<std::string> CMissionManager::ClearMissions(int count) {
    const std::size_t n = count < 0 ? m_Missions.size() : std::min<std::size_t>(count, m_Missions.size());
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < n; ++i) {
        titles.push_back(m_Missions[i]->GetTitle());
    }
    m_Missions.erase(m_Missions.begin(), m_Missions.begin() + static_cast<std::ptrdiff_t>(n));
    return titles;
}

int CMissionManager::RunMission(int linkType) {
    auto found = std::find_if(m_Missions.begin(), m_Missions.end(),
                              [linkType](const auto& mission) { return mission->m_nLinkType == linkType; });
    if (found == m_Missions.end()) {
        return 0;
    }
    // Out of the queue before it runs, so that what it does (a send that closes the link, a
    // callback that clears or adds) meets a queue without it.
    std::unique_ptr<CMissionBase> mission = std::move(*found);
    m_Missions.erase(found);
    const int result = mission->Execute();
    mission.reset();
    if (m_pOwner != nullptr) {
        m_pOwner->OnMissionDone(linkType, result);
    }
    return result;
}
