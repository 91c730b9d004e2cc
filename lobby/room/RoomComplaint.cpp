// Calling an administrator: the complaint form is shown with where the user is, and asks the room
// what it needs through ICallMethod.

#include "lobby/room/RoomComplaint.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/logon/ServerTreeManage.h"
#include "lobby/logon/TreeKind.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/logon/TreeStation.h"
#include "lobby/room/RoomPartHost.h"
#include "lobby/room/TableView.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Format.h"
#include "platform/mfc/MessageBoxTypes.h"

#include <cstring>

using platform::FormatString;

// Joins kind name, station name, room name and the seat text. Without a server node, a server tree
// or the kind in that tree the result is empty, and CallNetAdmin then opens the form with a blank
// location.
std::string CRoomComplaint::ComplaintLocation() const {
    if (m_pServer == nullptr || g_pServerTree == nullptr ||
        g_pServerTree->FindKind(m_pServer->m_ServerItem.ServerItem.dwKindID) == nullptr) {
        return "";
    }
    const CUserItem* own = m_Room.GetOwnUser();
    // An own user who has not entered yet counts as standing, just like one without a table.
    const bool seated = own != nullptr && own->m_wTableID != TABLE_NO_TABLE;
    // The table is shown one higher than stored, so m_wTableID 4 reads as table 5.
    const std::string seat =
        seated ? FormatString(" [ 桌号：%d 椅子：%d ]", own->m_wTableID + 1, own->m_cbChairID)
               : std::string(" [ 站立状态 ]");
    const CTreeStation* station = g_pServerTree->FindStation(m_pServer->m_ServerItem.ServerItem.dwStationID);
    // A missing station only drops the middle part of the path.
    if (station == nullptr) {
        return FormatString("%s/%s", m_szKindName, m_Room.GetRoomName()) + seat;
    }
    return FormatString("%s/%s/%s", m_szKindName, station->m_StationItem.szStationName,
                        m_Room.GetRoomName()) +
           seat;
}

void CRoomComplaint::CallNetAdmin() {
    tagComplaintPosition position{};
    const CUserItem* own = m_Room.GetOwnUser();
    if (m_pServer != nullptr) {
        position.dwKindID = m_pServer->m_ServerItem.ServerItem.dwKindID;
        position.dwServerID = m_pServer->m_ServerItem.ServerItem.dwServerID;
        position.dwServerPort = m_pServer->m_ServerItem.ServerItem.dwServerPort;
    }
    // Before the own user has entered, the form still opens, with no table, no chair and user id
    // 0.
    position.wTableID = own != nullptr ? own->m_wTableID : TABLE_NO_TABLE;
    position.wChairID = own != nullptr ? own->m_cbChairID : TABLE_NO_CHAIR;
    position.dwUserID = own != nullptr ? own->m_dwUserID : 0;
    const std::string location = ComplaintLocation();
    // The copy stops one byte short of the zeroed field, so a location that is too long is cut and
    // still zero-ended.
    std::strncpy(position.szLocation, location.c_str(), sizeof(position.szLocation) - 1);
    const int memberLevel = own != nullptr ? own->m_cbMemberLevel : 0;
    // The form receives this object as its ICallMethod and asks back through the private
    // overrides; a false result means it was not shown.
    if (!g_GlobalSettings.ShowComplaintForm(this, &position, memberLevel)) {
        m_Room.ShowRoomMessage("请于在线寻呼->服务热线->在线主持呼叫网管，直接呼叫网管！", MB_ICONQUESTION);
    }
}

LPCSTR CRoomComplaint::GetCallUrl() {
    return g_GlobalSettings.m_szCallMePage;
}

BOOL CRoomComplaint::IsPhoneServiceUser() {
    const CUserItem* own = m_Room.GetOwnUser();
    return own != nullptr && own->m_cbPhoneUser != 0;
}
