// The room's side of the service-wide player search: the answer to its search request fills the
// lobby's one result window, which then shows on top.

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/logon/GlobalFindResult.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/room/RoomFormView.h"
#include "platform/base/Gbk.h"
#include "platform/user/User.h"

#include <cstring>

// The loop in OnFindUserResult copies FIND_RESULT_ROOM_ROW bytes out of each row of the reply, so
// the build must stop if the protocol's row length and the window's ever differ.
static_assert(GR_FIND_ROOM_ROW == FIND_RESULT_ROOM_ROW);

// An answer that comes before the room is ready, or after its link closed, is dropped.
void CRoomFormView::OnFindUserResult(const tagFindUserResult& result) {
    if (m_lState != ROOM_STATE_READY) {
        return;
    }
    CGlobalFindResult& window = GlobalFindResult();
    // The window is shared and AddRoomRow appends, so the rows of an earlier search must go first.
    window.ClearResult();
    CWnd* parent = g_pControlBar != nullptr ? static_cast<CWnd*>(g_pControlBar->GetPlaceView()) : nullptr;
    if (!window.CreateOnce(parent)) {
        return;
    }
    tagFoundUser& user = window.GetFoundUser();
    user.cbSex = result.cbAttribute[0];
    user.cbAge = result.cbAttribute[1];
    user.wFace = result.wFace;
    user.dwAvatar = static_cast<DWORD>(result.lAvatarParam);
    user.dwGameID = result.dwUserID;
    platform::CopyGbk(user.szName, result.strName);
    platform::CopyGbk(user.szClub, result.strText);
    platform::CopyGbk(user.szUnderWrite, result.strUnderWrite);
    // The area fields are not in display order: index 0 is the district, 1 the province and 2 the
    // city, as in CopyOwnUserToLogonRecord.
    platform::CopyGbk(user.szProvince, result.strArea[1]);
    platform::CopyGbk(user.szCity, result.strArea[2]);
    platform::CopyGbk(user.szDistrict, result.strArea[0]);
    platform::CopyGbk(user.szAvatarUrl, result.strAvatarUrl);
    for (const auto& room : result.Rooms) {
        BYTE row[FIND_RESULT_ROOM_ROW];
        std::memcpy(row, room.data(), sizeof row);
        window.AddRoomRow(row);
    }
    window.SetRoomLink(&m_Link, GetServerID());
    window.ShowUserInfo(m_UserManage.GetSexAgeCaption(user.cbSex, user.cbAge));
    window.ShowWindow(SW_SHOW);
    ::BringWindowToTop(window.GetSafeHwnd());
}
