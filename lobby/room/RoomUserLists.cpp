// The room's user lists: the panel in the right pane beside the tables, fed with the room's user
// events.

#include "lobby/room/RoomFormView.h"

#include <algorithm>

namespace {

constexpr int kPaneTop = 24;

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
    if (m_UserList.GetSafeHwnd() != nullptr) {
        m_UserList.MoveWindow(cx - width, kPaneTop, width, height);
        m_UserList.ShowWindow(SW_SHOW);
    }
}
