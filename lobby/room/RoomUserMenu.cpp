// The user menu: built for one user of the room from his relation to the own user, the statuses of
// both, the room's columns and what the lobby runs; its commands go to the room.

#include "lobby/room/RoomUserMenu.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomPartHost.h"
#include "lobby/room/RoomSeatLogic.h"
#include "lobby/room/RoomUserCommands.h"
#include "lobby/room/ScoreBufParser.h"
#include "lobby/room/TableView.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Format.h"
#include "platform/controls/MenuApi.h"
#include "platform/mfc/Wnd.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

using platform::FormatString;

// A whole below 1 takes the early return, so neither a zero divisor nor a negative total reaches
// the division.
std::string FormatUserRate(LONG part, LONG whole) {
    if (whole < 1) {
        return "0.00%";
    }
    // The part becomes a double before it is multiplied: 30000000 * 100 would not fit a 32-bit
    // LONG.
    const double rate = static_cast<double>(part) * 100.0 / static_cast<double>(whole);
    // 1 of 15000 is about 0.0067, which "%.2f" would round up to 0.01; the comparison turns it
    // into "0.00%", as it does a negative part.
    return rate >= 0.01 ? FormatString("%.2f%%", rate) : "0.00%";
}

// Builds the lines in display order. The room's columns decide which figures appear; the growth
// line and the rates do not depend on them. The caller passes in `games`, the whole for the flee
// rate.
std::vector<std::string> UserInfoLines(const CUserItem& user, const CScoreBufParser& columns, LONG games) {
    std::vector<std::string> lines;
    lines.push_back(FormatString("成长级别：%ld   成长排名：%ld", static_cast<long>(user.m_lGrowLevel),
                                 static_cast<long>(user.m_lGrowRank)));
    std::string score;
    if (columns.HasScore()) {
        score = FormatString("积分：%ld   级别：%s", static_cast<long>(user.m_lScore), user.m_szTitle);
    }
    // The second score joins the first one's line, or stands there alone when the room has no
    // score column. A negative value is not shown.
    if (columns.HasScore2() && user.m_lScore2 >= 0) {
        score += FormatString("Zirk豆：%ld ", static_cast<long>(user.m_lScore2));
    }
    lines.push_back(score);
    std::string counts;
    if (columns.HasWin()) {
        counts += FormatString("赢局：%ld ", static_cast<long>(user.m_lWin));
    }
    if (columns.HasLose()) {
        counts += FormatString("输局：%ld ", static_cast<long>(user.m_lLose));
    }
    if (columns.HasDraw()) {
        counts += FormatString("和局：%ld ", static_cast<long>(user.m_lDraw));
    }
    if (columns.HasFlee()) {
        counts += FormatString("逃局：%ld ", static_cast<long>(user.m_lFlee));
    }
    lines.push_back(counts);
    // The win rate leaves draws out: 6 wins, 2 losses and 5 draws give 75.00%. The flee rate is
    // taken from `games` instead.
    lines.push_back("胜率：" + FormatUserRate(user.m_lWin, user.m_lWin + user.m_lLose) + "  逃跑率：" +
                    FormatUserRate(user.m_lFlee, games));
    lines.push_back(FormatString("网络延时：%d", user.m_wNetDelay));
    if (user.m_wTableID != TABLE_NO_TABLE) {
        // Table ids count from 0 and are shown from 1, so table 0 reads as 1.
        lines.push_back(FormatString("坐在 [ %d ] 号游戏桌", user.m_wTableID + 1));
    }
    // The score and count lines are added even when no column filled them; removed here, they
    // leave no blank entries in the menu.
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return lines;
}

// A failed lookup is passed on as null, which ShowUserMenu answers with the notice that the user
// has left.
void CRoomUserCommands::ShowUserMenuById(DWORD userID, int source, int x, int y) {
    ShowUserMenu(m_UserManage.FindUserById(userID), source, x, y);
}

void CRoomUserCommands::ShowUserMenu(CUserItem* user, int, int x, int y) {
    if (m_Room.GetRoomState() != ROOM_STATE_READY) {
        return;
    }
    if (user == nullptr || m_UserManage.FindUserById(user->m_dwUserID) != user) {
        ShowChatNotice("此用户已经离开房间了 ");
        return;
    }
    // The menu's entries carry only command ids, so the user they apply to is recorded before the
    // menu opens, by id and not by pointer.
    m_dwSelectedUser = user->m_dwUserID;
    const CUserItem* own = m_Context.pOwnUser;
    const bool self = own != nullptr && own->m_dwUserID == user->m_dwUserID;
    const bool she = user->m_cbGender == 2;
    const char* him = she ? "她" : "他";
    // Without an own record `self` is false and no own table is assumed, so the menu takes its
    // form for another user and offers no invitation.
    const BYTE ownStatus = own != nullptr ? own->m_cbStatus : US_NULL;
    const WORD ownTable = own != nullptr ? own->m_wTableID : TABLE_NO_TABLE;

    HMENU menu = CreatePopupMenu();
    auto item = [menu](UINT id, const std::string& text, UINT flags = MF_STRING) {
        AppendMenu(menu, flags, id, text.c_str());
    };
    auto separator = [menu] { AppendMenu(menu, MF_SEPARATOR, 0, nullptr); };

    if (!self) {
        item(IDM_SEND_PRIVATE, "发送私聊信息...");
    }
    item(IDM_USE_PROP, "使用道具...");
    if (m_Host.GetOwnGoldTable() != TABLE_NO_TABLE) {
        item(IDM_DISMISS_GOLD_TABLE, "解散我的金桌");
    }
    item(IDM_COPY_NAME, FormatString("复制用户名：%s", user->m_szName));
    // This entry depends on the clicked user, the next only on there being a chat target. With A
    // as target and the menu opened on B, both show: chat with B, and cancel A.
    if (!self && m_dwChatTargetKey != user->GetUserKey()) {
        item(IDM_CHAT_WITH, FormatString("与 [ %s ] 交谈  ", user->m_szName));
    }
    if (m_szChatTarget[0] != 0) {
        item(IDM_CHAT_CANCEL, FormatString("取消与 [ %s ] 交谈  ", m_szChatTarget));
    }
    separator();
    item(IDM_LOCATE_USER, FormatString("查看%s的位置", him),
         MF_STRING | (user->m_wTableID == TABLE_NO_TABLE ? MF_GRAYED : 0));
    // While the own user is playing, none of the entries for watching, inviting or joining is
    // offered.
    if (!self && ownStatus != US_PLAYING) {
        if (user->m_cbStatus == US_PLAYING || user->m_cbStatus == US_OFFLINE) {
            item(IDM_LOOK_ON_USER, FormatString("旁观%s游戏", him));
        }
        if (ownTable != TABLE_NO_TABLE && ownStatus != US_LOOKON && user->m_cbStatus != US_PLAYING) {
            item(IDM_INVITE_USER, FormatString("邀请%s加入游戏", him));
        }
        // Joining needs a table other than the own one. The `<=` relies on the numeric order of
        // the status values, so a new status must be placed with this test in mind.
        if (user->m_wTableID != TABLE_NO_TABLE && user->m_wTableID != ownTable &&
            user->m_cbStatus <= US_READY) {
            item(IDM_SIT_WITH_USER, FormatString("与%s坐到同一游戏桌", him));
        }
        if (user->m_cbStatus == US_LOOKON) {
            item(IDM_LOOK_ON_WITH_USER, FormatString("与%s一起旁观游戏", him));
        }
    }
    if (user->m_szClubName[0] != 0) {
        separator();
        item(IDM_USER_CLUB, FormatString("所属社团：%s", user->m_szClubName));
    }
    separator();
    for (const std::string& line :
         UserInfoLines(*user, *m_UserManage.GetScoreParser(), m_Host.GetGameCount(*user))) {
        // The lines share one command id, so a command handler cannot tell which of them was
        // clicked.
        item(IDM_USER_INFO_LINE, line);
    }
    separator();
    if (self) {
        if (user->m_cbMemberLevel == 0) {
            item(IDM_BECOME_MEMBER, "成为会员");
        }
        item(IDM_FIND_PLAYER, "查找用户...");
        item(IDM_VOIP_PHONE, "直接拨号");
    } else {
        item(IDM_VOIP_INVITE, "邀请语聊");
        item(IDM_TRANSFER_TO, "金币转帐...");
    }
    item(IDM_USER_INFO, "查看详细资料...");
    if (self) {
        item(IDM_RELATIONS, "玩家关系管理...");
    } else {
        separator();
        // The tests run left to right: the contact list is asked only once the control bar and its
        // module are known to exist.
        if (g_pControlBar != nullptr && g_pControlBar->GetYixModule() != nullptr &&
            !g_pControlBar->IsInYixList(user->m_dwUserID, 0)) {
            item(IDM_ADD_FRIEND, "加为好友...");
        }
        item(IDM_SET_FRIEND, "设为 [ 喜爱 ] 玩家",
             MF_STRING | (user->m_cbRelation == USER_RELATION_FRIEND ? MF_CHECKED : 0));
        item(IDM_SET_DISLIKED, "设为 [ 厌恶 ] 玩家",
             MF_STRING | (user->m_cbRelation == USER_RELATION_DISLIKED ? MF_CHECKED : 0));
    }
    POINT at{x, y};
    // The point 0,0 stands for "at the cursor". Other values are used as screen coordinates, as
    // TrackPopupMenu expects.
    if (x == 0 && y == 0) {
        GetCursorPos(&at);
    }
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, m_Window.m_hWnd, nullptr);
    // TrackPopupMenu returns once the menu has closed, and without TPM_RETURNCMD the choice
    // reaches m_Window as a command message. The menu belongs to no window, so it has to be
    // destroyed here.
    DestroyMenu(menu);
}
