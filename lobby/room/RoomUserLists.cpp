// The room's user lists in its right pane, fed with the room's user events; the pane's layout is
// RoomPaneLayout.cpp.

#include "lobby/room/RoomFormView.h"

void CRoomFormView::CreateUserLists() {
    m_UserList.CreatePanel(this);
    m_UserList.SetDropTarget(&m_Tables.GetTableFrame());
    m_Context.pUserList = &m_UserList;
    m_Pane.CreateSplitters();
}

void CRoomFormView::RouteUsersToLists() {
    // The club and area pages follow the own user's club and area, so users who entered before
    // the own user are placed again once he is known.
    if (m_Context.pOwnUser == nullptr) {
        return;
    }
    for (int position = 0; position <= 0xFFFF; ++position) {
        CUserItem* user = m_UserManage.GetUserAt(static_cast<WORD>(position));
        if (user == nullptr) {
            break;
        }
        m_UserList.AddUser(user);
    }
}
