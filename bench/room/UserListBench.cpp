// The room's user list at 10 000 and 100 000 users: adding one at his priority place, removing
// one, updating one with a forced reorder and painting the rows in view should cost about the
// same at both sizes.
// Run on the headless display: PLATFORM_DISPLAY=headless bench_room

#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomUserListCtrl.h"
#include "platform/base/Gbk.h"
#include "tests/support/TestWindow.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

CMD_GR_ListColumn Column(BYTE type) {
    CMD_GR_ListColumn column{};
    column.nWidth = 60;
    column.cbColumnType = type;
    return column;
}

// A list of `count` users in a visible headless window; every tenth user is a member.
class FilledList {
public:
    explicit FilledList(int count) {
        m_Context.pUserManage = &m_Manage;
        for (BYTE type : {USER_COLUMN_GLORY, USER_COLUMN_MEMBER, USER_COLUMN_STATUS, USER_COLUMN_FACE,
                          BYTE{3}, BYTE{8}, BYTE{6}, BYTE{17}}) {
            m_Columns.push_back(Column(type));
        }
        m_Parent = test::CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 440, 640);
        m_List.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 420, 600), CWnd::FromHandle(m_Parent),
                      1036);
        m_List.InitListCtrl();
        m_List.SetColumns(m_Columns.data(), static_cast<WORD>(m_Columns.size()));
        m_List.SetRedraw(FALSE);
        for (int i = 0; i < count; ++i) {
            m_List.AddUser(&Make(static_cast<DWORD>(i), i % 10 == 0 ? 20 : 0));
        }
        m_List.SetRedraw(TRUE);
    }
    ~FilledList() {
        m_List.DestroyWindow();
        DestroyWindow(m_Parent);
    }
    CUserItem& Make(DWORD id, BYTE member) {
        CUserItem& user = m_Users.emplace_back();
        user.m_dwUserID = 100000 + id;
        user.m_wUserIndex = static_cast<WORD>(id);
        user.m_cbStatus = 1;
        user.m_cbMemberLevel = member;
        platform::CopyGbk(user.m_szName, "玩家" + std::to_string(id));
        return user;
    }
    CRoomUserListCtrl& List() { return m_List; }

private:
    tagRoomContext m_Context;
    CGameUserManage m_Manage{m_Context};
    std::vector<CMD_GR_ListColumn> m_Columns;
    std::deque<CUserItem> m_Users;
    HWND m_Parent = nullptr;
    CRoomUserListCtrl m_List{&m_Context};
};

void BM_AddAndRemoveAStaffUser(benchmark::State& state) {
    FilledList list(static_cast<int>(state.range(0)));
    CUserItem& staff = list.Make(999999, 0);
    staff.m_dwRight = UR_STAFF;
    for (auto _ : state) {
        list.List().AddUser(&staff);
        list.List().RemoveUser(&staff);
    }
}
BENCHMARK(BM_AddAndRemoveAStaffUser)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_UpdateWithForcedReorder(benchmark::State& state) {
    FilledList list(static_cast<int>(state.range(0)));
    CUserItem* user = list.List().GetUserAt(list.List().GetItemCount() - 1);
    for (auto _ : state) {
        // Up to the members and back to the end, each a forced move.
        user->m_cbMemberLevel = 30;
        list.List().UpdateUser(user);
        list.List().ReorderUser(user, TRUE);
        user->m_cbMemberLevel = 0;
        list.List().UpdateUser(user);
        list.List().MoveUser(user, list.List().GetItemCount());
    }
}
BENCHMARK(BM_UpdateWithForcedReorder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PaintTheRowsInView(benchmark::State& state) {
    FilledList list(static_cast<int>(state.range(0)));
    list.List().EnsureVisible(list.List().GetItemCount() / 2, FALSE);
    for (auto _ : state) {
        list.List().Invalidate(FALSE);
        list.List().UpdateWindow();
    }
}
BENCHMARK(BM_PaintTheRowsInView)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
