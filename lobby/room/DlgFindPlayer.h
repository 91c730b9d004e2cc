#pragma once
// The find-player window of a room (dialog 111, "查找玩家："): searches the room's users by a
// part of the name or by user id and lists them in a user list of the room's columns; the list is
// kept live by the room. A click on a result acts as a click in the user panel; when nothing is
// found it offers the service-wide player search.

#include "lobby/room/RoomRecords.h"
#include "lobby/room/RoomUserListCtrl.h"
#include "platform/skin/SkinDialog.h"

#include <functional>
#include <vector>

struct tagRoomContext;

constexpr UINT IDD_FIND_PLAYER = 111;
constexpr int IDC_FIND_PLAYER_NAME = 1069;
constexpr int IDC_FIND_PLAYER_ID = 1010;
constexpr int IDC_FIND_PLAYER_FRIENDS = 1142;
constexpr int IDC_FIND_PLAYER_LIST = 1022;

class CDlgFindPlayer : public CSkinDialog {
public:
    explicit CDlgFindPlayer(tagRoomContext* context);
    ~CDlgFindPlayer() override;

    // The columns of the result list: the window keeps its own copy.
    void SetColumns(const std::vector<CMD_GR_ListColumn>& columns) { m_Columns = columns; }
    // What "yes" to the service-wide search runs (the user panel's player search).
    void SetServiceSearch(std::function<void()> search) { m_ServiceSearch = std::move(search); }
    // Creates the window once and shows it on top.
    BOOL ShowOnTop(CWnd* parent);

    // A user's status changed (status 0: he left). Only while the window is open. 1.
    BOOL UpdatePlayer(CUserItem* user);
    BOOL RemovePlayer(CUserItem* user);

    CRoomUserListCtrl& GetResultList() { return m_UserList; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { DestroyWindow(); }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    tagRoomContext* m_pContext;
    CRoomUserListCtrl m_UserList;
    std::vector<CMD_GR_ListColumn> m_Columns;
    std::function<void()> m_ServiceSearch;
};
