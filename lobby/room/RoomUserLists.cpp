// The room's right pane beside the tables: the user lists, fed with the room's user events, and
// the talk bar, with the splitter between the pane and the tables that folds the pane away.

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/RoomFormView.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

namespace {

constexpr int kPaneTop = 24;
constexpr int kPropPaneHeight = 48;
constexpr int kSplitterWidth = 7;
// The tables keep at least this much of the width, the right pane at least the other.
constexpr int kSplitterLowerLimit = 470;
constexpr int kSplitterRightReserve = 320;

LPCSTR SplitterButtonImage(bool paneShown) {
    return paneShown ? "\\Common\\BTN_SPLITTER_VOR_R.bmp" : "\\Common\\BTN_SPLITTER_VOR_L.bmp";
}

} // namespace

int CRoomFormView::RightPaneWidth(int cx) {
    return std::min(cx >= 1024 ? 421 : 335, cx);
}

void CRoomFormView::CreateUserLists() {
    m_UserList.CreatePanel(this);
    m_UserList.SetDropTarget(&m_TableFrame);
    m_Context.pUserList = &m_UserList;
    m_PaneSplitter.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kSplitterWidth, 0), this, IDC_ROOM_SPLITTER);
    m_PaneSplitter.SetButtonImage(g_GlobalSettings.GetSkinPath(SplitterButtonImage(m_bRightPaneShown)));
    CRect client;
    GetClientRect(&client);
    PlaceSplitter(client.Width(), client.Height());
}

void CRoomFormView::PlaceSplitter(int cx, int cy) {
    if (m_PaneSplitter.GetSafeHwnd() != nullptr) {
        const int left = m_bRightPaneShown ? cx - RightPaneWidth(cx) - kSplitterWidth : cx - kSplitterWidth;
        m_PaneSplitter.SetDragLimits(kSplitterLowerLimit, cx - kSplitterRightReserve);
        m_PaneSplitter.SetWindowPos(nullptr, std::max(left, 0), kPaneTop, kSplitterWidth, std::max(cy - kPaneTop, 0),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CRoomFormView::LayOutRoom(int cx, int cy) {
    PlaceSplitter(cx, cy);
    LayOutTables(cx, cy);
    LayOutRightPane(cx, cy);
    LayOutPageTop(cx);
    Invalidate(FALSE);
}

int CRoomFormView::TableAreaRight(int cx) const {
    if (m_PaneSplitter.GetSafeHwnd() == nullptr) {
        return std::max(cx - RightPaneWidth(cx) - kSplitterWidth, 0);
    }
    CRect bar;
    m_PaneSplitter.GetWindowRect(&bar);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
    return bar.left;
}

void CRoomFormView::LayOutRightPane(int cx, int cy) {
    const int left = TableAreaRight(cx) + kSplitterWidth;
    const int width = std::max(cx - left, 0);
    const int height = std::max(cy - kPaneTop, 0);
    const int show = m_bRightPaneShown ? SW_SHOW : SW_HIDE;
    // The lists take the upper part, the talk bar the rest; between them the props client's strip
    // when there is a props client and the strip is shown.
    const int lists = m_TalkBar.GetSafeHwnd() != nullptr ? height * 11 / 20 : height;
    const int strip = HasPropStrip() && lists < height ? std::min(kPropPaneHeight, height - lists) : 0;
    if (m_UserList.GetSafeHwnd() != nullptr) {
        m_UserList.MoveWindow(left, kPaneTop, width, lists);
        m_UserList.ShowWindow(show);
    }
    if (m_TalkBar.GetSafeHwnd() != nullptr) {
        // One pixel all round stays free for the talk bar's frame.
        const int talkHeight = height - lists - strip;
        m_TalkBar.MoveWindow(left + 1, kPaneTop + lists + strip + 1, std::max(width - 2, 0), std::max(talkHeight - 2, 0));
        m_TalkBar.ShowWindow(show);
    }
    PlacePropPanel({left, kPaneTop + lists, cx, kPaneTop + lists + strip});
}

void CRoomFormView::OnSplitterButton(CSkinSplitter* splitter, CRgnButton*) {
    if (splitter != &m_PaneSplitter) {
        return;
    }
    m_bRightPaneShown = !m_bRightPaneShown;
    m_PaneSplitter.SetButtonImage(g_GlobalSettings.GetSkinPath(SplitterButtonImage(m_bRightPaneShown)));
    m_PaneSplitter.EnableDrag(m_bRightPaneShown ? 1 : 0);
    CRect client;
    GetClientRect(&client);
    LayOutRoom(client.Width(), client.Height());
}

void CRoomFormView::OnSplitterMove(CSkinSplitter*, UINT, int, int) {
    CRect client;
    GetClientRect(&client);
    LayOutTables(client.Width(), client.Height());
    LayOutRightPane(client.Width(), client.Height());
    LayOutPageTop(client.Width());
    Invalidate(FALSE);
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
