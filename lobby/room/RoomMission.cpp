// The room's side of the daily missions: the server's mission record goes to the control bar's
// mission tip, and the bar's mission page asks every open room to refresh the missions.

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/logon/DlgGetMission.h"
#include "lobby/room/RoomFormView.h"

#include <cstring>

int CRoomFormView::SendMissionRefresh() {
    return m_Link.SendCommandOnly(GR_MAIN_USER, GR_SUB_MISSION_REFRESH, 0) ? 1 : 0;
}

void CRoomFormView::OnMissionTip(const void* data, WORD size) {
    if (g_pControlBar == nullptr || size < sizeof(tagMissionTip)) {
        return;
    }
    tagMissionTip record{};
    std::memcpy(&record, data, sizeof record);
    record.szText[sizeof record.szText - 1] = '\0';
    g_pControlBar->ShowMissionTip(&record);
}
