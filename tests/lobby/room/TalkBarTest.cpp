// The talk bar's answers to the chat component: which senders' lines show, their names, the room
// record, and the links it follows.

#include "lobby/core/options/RoomOptions.h"
#include "lobby/room/DlgTalkBar.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomProtocol.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Gbk.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TalkBar, AcceptMessageByRelationRightsAndTheRoomOptions) {
    tagRoomContext context;
    CGameUserManage users(context);
    context.pUserManage = &users;
    CDlgTalkBar bar(&context);
    auto add = [&](WORD index, BYTE relation, DWORD rights) {
        CUserItem user;
        user.m_dwUserID = 1000u + index;
        user.m_wUserIndex = index;
        user.m_cbRelation = relation;
        user.m_dwRight = rights;
        platform::CopyGbk(user.m_szName, "玩家" + std::to_string(index));
        return users.AddUser(user);
    };
    context.pOwnUser = add(1, USER_RELATION_DISLIKED, 0);
    add(2, USER_RELATION_NONE, 0);
    add(3, USER_RELATION_FRIEND, 0);
    add(4, USER_RELATION_DISLIKED, 0);
    add(5, USER_RELATION_DISLIKED, UR_STAFF);
    struct Case {
        BOOL hideDisliked, onlyFriends;
        int accepted[6]; // by user index 1..5, then an index nobody has
    };
    const Case cases[] = {
        {FALSE, FALSE, {1, 1, 1, 1, 1, 0}},
        {TRUE, FALSE, {1, 1, 1, 0, 1, 0}},
        {FALSE, TRUE, {1, 0, 1, 0, 1, 0}},
        {TRUE, TRUE, {1, 0, 1, 0, 1, 0}},
    };
    const tagRoomOptions saved = g_RoomOptions;
    for (const Case& c : cases) {
        g_RoomOptions.bHideDetestMessage = c.hideDisliked;
        g_RoomOptions.bOnlyFriendMessage = c.onlyFriends;
        for (WORD index = 1; index <= 6; ++index) {
            EXPECT_EQ(bar.AcceptMessage(index), c.accepted[index - 1])
                << "index " << index << " hide " << c.hideDisliked << " friends " << c.onlyFriends;
        }
    }
    g_RoomOptions = saved;

    char name[5] = "?";
    DWORD id = 0;
    EXPECT_TRUE(bar.GetUserNameAndID(3, sizeof name, name, &id));
    EXPECT_STREQ(name, "玩家"); // cut at a character boundary
    EXPECT_EQ(id, 1003u);
    EXPECT_FALSE(bar.GetUserNameAndID(9, sizeof name, name, &id));
    EXPECT_EQ(bar.SendChannelData("x", 1), 0) << "no link";
}

TEST(TalkBar, TheFormatRecordCarriesTheStyleAndEffects) {
    tagRoomContext context;
    CDlgTalkBar bar(&context);
    g_ChatStyle.bBold = TRUE;
    g_ChatStyle.bFire = TRUE;
    const tagRoomChatFormat format = bar.GetChatFormat();
    g_ChatStyle = tagChatStyle{};
    EXPECT_EQ(format.dwSize, 84u);
    EXPECT_EQ(format.bBold, TRUE);
    EXPECT_EQ(format.bItalic, FALSE);
    EXPECT_EQ(format.cbEffects, 1);
    EXPECT_EQ(format.nScroll, 0);
    EXPECT_EQ(format.nFire, 1);
}

} // namespace
