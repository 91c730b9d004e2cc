// The room's user lists: the panel in the right pane beside the tables, fed with the room's user
// events.

#include "lobby/room/RoomFormView.h"

#include <algorithm>

namespace {

constexpr int kPaneTop = 24;
constexpr int kPropPaneHeight = 48;

} // namespace

int CRoomFormView::RightPaneWidth(int cx) {
    return std::min(cx >= 1024 ? 421 : 335, cx);
}

void CRoomFormView::CreateUserLists() {
    m_UserList.CreatePanel(this);
    m_UserList.SetDropTarget(&m_TableFrame);
    m_Context.pUserList = &m_UserList;
}

void CRoomFormView::LayOutRightPane(int cx, int cy) {
    const int width = RightPaneWidth(cx);
    const int height = std::max(cy - kPaneTop, 0);
    // The lists take the upper part, the talk bar the rest; between them the props client's strip
    // when there is a props client and the strip is shown.
    const int lists = m_TalkBar.GetSafeHwnd() != nullptr ? height * 11 / 20 : height;
    const int strip = HasPropStrip() && lists < height ? std::min(kPropPaneHeight, height - lists) : 0;
    if (m_UserList.GetSafeHwnd() != nullptr) {
        m_UserList.MoveWindow(cx - width, kPaneTop, width, lists);
        m_UserList.ShowWindow(SW_SHOW);
    }
    if (m_TalkBar.GetSafeHwnd() != nullptr) {
        m_TalkBar.MoveWindow(cx - width, kPaneTop + lists + strip, width, height - lists - strip);
        m_TalkBar.ShowWindow(SW_SHOW);
    }
    PlacePropPanel({cx - width, kPaneTop + lists, cx, kPaneTop + lists + strip});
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
