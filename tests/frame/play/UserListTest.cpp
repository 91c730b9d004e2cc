// The users at the table: chairs, lookers-on, the start rule of the ready countdowns, and the
// records filled from the room's user records.

#include "frame/core/UserList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Makes a seated user's record with "p" plus the index as name, so index 10 is "p10". The chair is
// narrowed to a signed char, so only values that fit one survive; -1 does.
CClientUserInfo Player(WORD index, int chair, DWORD id = 0) {
    tagFrameUserStatus status{};
    status.wUserIndex = index;
    status.cbChair = static_cast<signed char>(chair);
    std::snprintf(status.szName, sizeof(status.szName), "p%u", index);
    CClientUserInfo user(status);
    user.SetIsPlayer(TRUE);
    user.SetUserID(id);
    return user;
}

// A looker-on is a player's record with the flag turned off and status 4. The chair field stays,
// but now names the chair he watches instead of the one he holds.
CClientUserInfo Looker(WORD index, int watchedChair) {
    CClientUserInfo user = Player(index, watchedChair);
    user.SetIsPlayer(FALSE);
    user.SetUserStatus(4);
    return user;
}

// Fills chairs 0 upward with users 10, 11, 12 and so on, so chair 1 holds user 11; later lookups
// count on that. A failed assertion here leaves only this helper, and the calling test runs on.
void Seat(CUserList& list, int chairs) {
    for (int chair = 0; chair < chairs; ++chair) {
        CClientUserInfo user = Player(static_cast<WORD>(10 + chair), chair);
        ASSERT_TRUE(list.AddUser(user.GetUserIndex(), &user));
    }
}

TEST(UserListTest, StartRuleNeedsAFullTableWithMoreThanHalfReady) {
    struct Case {
        int chairs;
        int seated;
        std::vector<int> ready;
        BOOL expected;
        std::vector<int> notReady;
    };
    // With four chairs, two ready is exactly half and fails, while three ready passes and names
    // chair 2 as the one to wait for. Two chairs differ: one ready of two is enough. Everybody
    // ready gives FALSE, as nobody is left to count down for, and so does an empty chair, as in
    // the case of three chairs with two seated.
    const Case cases[] = {
        {4, 4, {0, 1}, FALSE, {2, 3}}, {4, 4, {0, 1, 3}, TRUE, {2}}, {2, 2, {1}, TRUE, {0}},
        {2, 2, {0, 1}, FALSE, {}},     {3, 2, {0, 1}, FALSE, {}},    {6, 6, {}, FALSE, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        CUserList list;
        list.SetChairCount(c.chairs);
        Seat(list, c.seated);
        for (int chair : c.ready) {
            list.SetChairReady(chair, TRUE);
        }
        // The -1 fill can't pass for a real count or chair. Six places are enough for the largest
        // case.
        int count = -1;
        int chairs[6] = {-1, -1, -1, -1, -1, -1};
        EXPECT_EQ(c.expected, list.CheckStartRule(&count, chairs)) << c.chairs << " chairs, " << c.seated;
        // With a chair empty only the result is checked, not what the outputs hold. With a full
        // table the chairs must come in ascending order, and places past the count are not
        // compared.
        if (c.seated == c.chairs) {
            EXPECT_EQ(static_cast<int>(c.notReady.size()), count);
            EXPECT_TRUE(std::equal(c.notReady.begin(), c.notReady.end(), chairs));
        }
    }
}

TEST(UserListTest, ChairsAreTakenOnceAndKeptForLeaversUntilReleased) {
    CUserList list;
    list.SetChairCount(2);
    CClientUserInfo first = Player(1, 0, 501);
    CClientUserInfo second = Player(2, 0, 502);
    ASSERT_TRUE(list.AddUser(1, &first));
    // The id is mapped so that the lookup by id after he leaves has an entry to lose.
    list.MapUserID(501, 1);
    EXPECT_FALSE(list.AddUser(2, &second)); // chair 0 is his
    EXPECT_EQ(1, list.GetChairUserIndex(0));
    EXPECT_EQ(1, list.GetOccupiedCount());

    // The same player's newer record replaces the old one on his chair.
    first.SetUserStatus(0);
    ASSERT_TRUE(list.AddUser(1, &first));
    EXPECT_EQ(1, list.GetOccupiedCount());

    // A player of an unknown chair is known but not seated.
    CClientUserInfo far = Player(3, 5);
    // FALSE here means "not seated", not "not stored": chair 5 is outside a table of two, yet the
    // list knows user 3 afterwards.
    EXPECT_FALSE(list.AddUser(3, &far));
    EXPECT_TRUE(list.IsPlayer(3));
    EXPECT_EQ(-1, list.FindChairOfUser(3));

    // Leaving during a game keeps the chair's index and record, absent, until released.
    list.SetChairReady(0, TRUE);
    // TRUE keeps the chair's record for a player who may return. The chair stops counting as
    // occupied and loses its ready mark at once.
    ASSERT_TRUE(list.RemoveUser(1, TRUE));
    EXPECT_EQ(0, list.GetOccupiedCount());
    EXPECT_FALSE(list.IsChairReady(0));
    CClientUserInfo* kept = nullptr;
    // GetChairUser still succeeds for a leaver, so a caller must ask IsPresentPlayer before taking
    // him for someone at the table.
    ASSERT_TRUE(list.GetChairUser(0, &kept));
    EXPECT_FALSE(kept->IsPresentPlayer());
    CClientUserInfo* found = nullptr;
    EXPECT_TRUE(list.FindUser(1, &found)); // through his chair
    EXPECT_FALSE(list.FindUserByID(501, &found));
    // He has already left the known users, so a second removal fails although FindUser still
    // reaches him through the chair.
    EXPECT_FALSE(list.RemoveUser(1, FALSE));
    list.ReleaseVacantChairs();
    EXPECT_FALSE(list.GetChairUser(0, &kept));
    EXPECT_EQ(0xFFFF, list.GetChairUserIndex(0));
    ASSERT_TRUE(list.AddUser(2, &second));
}

TEST(UserListTest, IndexesAndChairsOutsideTheTableAreRefused) {
    CUserList list;
    // Counts 6 and 4 are taken; 5 and 0 are ignored and leave the last good count, 4, in place.
    list.SetChairCount(6);
    EXPECT_EQ(6, list.GetChairCount());
    list.SetChairCount(4);
    list.SetChairCount(5);
    list.SetChairCount(0);
    EXPECT_EQ(4, list.GetChairCount());

    CClientUserInfo user = Player(0xFFFF, 0);
    EXPECT_FALSE(list.AddUser(0xFFFF, &user));
    EXPECT_FALSE(list.AddUser(7, nullptr));
    // A non-null marker that is never dereferenced: a failing call that wrote even a null into it
    // would show in the check after the loop.
    CClientUserInfo* out = reinterpret_cast<CClientUserInfo*>(&list);
    // Chair 4 is the first one past a table of four, and 6 is past even the largest table used
    // here. The setters return nothing, so for them the test is that the calls do no harm.
    for (int chair : {-2, -1, 4, 6, 1000}) {
        EXPECT_EQ(0xFFFF, list.GetChairUserIndex(chair));
        EXPECT_FALSE(list.GetChairUser(chair, &out));
        EXPECT_FALSE(list.IsChairOccupied(chair));
        EXPECT_FALSE(list.IsChairReady(chair));
        list.SetChairReady(chair, TRUE);
        list.SetChairStatus(2, chair);
        list.SetChairUserInfo(chair, nullptr);
    }
    EXPECT_EQ(reinterpret_cast<CClientUserInfo*>(&list), out); // untouched on failure
    // An empty chair reports index 0xFFFF too, so a plain search for that value would wrongly find
    // the first empty chair.
    EXPECT_EQ(-1, list.FindChairOfUser(0xFFFF));
    EXPECT_FALSE(list.FindUser(0xFFFF, &out));
    EXPECT_FALSE(list.RemoveUser(0xFFFF, FALSE));

    // A full table takes no further player even for a free chair number.
    list.SetChairCount(1);
    CClientUserInfo one = Player(1, 0);
    ASSERT_TRUE(list.AddUser(1, &one));
    CClientUserInfo two = Player(2, 3);
    EXPECT_FALSE(list.AddUser(2, &two));
}

TEST(UserListTest, LookersOnAreListedByTheChairTheyWatch) {
    CUserList list;
    // No chair count is set, so this test depends on a new list having at least four chairs: user
    // 22 later sits down on chair 3.
    Seat(list, 3);
    for (WORD index : {20, 21, 22}) {
        CClientUserInfo looker = Looker(index, index == 21 ? 1 : 2);
        ASSERT_TRUE(list.AddUser(index, &looker));
    }
    WORD out[10] = {};
    ASSERT_EQ(2, list.ListLookers(2, out, 10));
    EXPECT_EQ(20, out[0]);
    EXPECT_EQ(22, out[1]);
    // Chair -1 lists the lookers-on of all chairs, and the last argument caps how many are
    // written: three with room for ten, one with room for one.
    EXPECT_EQ(3, list.ListLookers(-1, out, 10));
    EXPECT_EQ(1, list.ListLookers(-1, out, 1));
    EXPECT_EQ(0, list.ListLookers(4, out, 10));
    EXPECT_EQ(3, list.CountOccupiedChairs());

    // A looker-on who sits down leaves the lookers-on.
    CClientUserInfo seated = Player(22, 3);
    ASSERT_TRUE(list.AddUser(22, &seated));
    EXPECT_EQ(1, list.ListLookers(2, out, 10));
    EXPECT_EQ(3, list.FindChairOfUser(22));

    // Statuses of the chairs reach the users' own records.
    list.SetChairStatus(2, -1);
    CClientUserInfo* user = nullptr;
    ASSERT_TRUE(list.FindUser(11, &user));
    EXPECT_EQ(2, user->GetUserStatus());
    ASSERT_TRUE(list.FindUser(20, &user));
    EXPECT_EQ(4, user->GetUserStatus());

    list.MapUserID(900, 20);
    ASSERT_TRUE(list.FindUserByID(900, &user));
    list.Clear();
    EXPECT_FALSE(list.FindUserByID(900, &user));
    EXPECT_FALSE(list.FindUser(11, &user));
    EXPECT_EQ(0, list.ListLookers(-1, out, 10));
    EXPECT_EQ(0, list.GetOccupiedCount());
}

TEST(UserListTest, RecordsTakeTheRoomsFieldsCutToTheirSize) {
    tagFrameUserInfo info{};
    std::memset(&info, 'x', sizeof(info)); // no text ends inside its field
    info.dwUserID = 77;
    // 0xFFFF stands for no icon, so GetListIcon answers with the face, 7. A member grade of 0
    // likewise reads back as 1.
    info.wListIcon = 0xFFFF;
    info.cbMemberGrade = 0;
    info.wGloryID = 5;
    CClientUserInfo user;
    user.SetFaceID(7);
    user.SetFromUserInfo(info);
    EXPECT_EQ(77u, user.GetUserID());
    EXPECT_EQ(std::string(32, 'x'), user.GetClubName(nullptr, 0)); // the whole field, terminated here
    EXPECT_EQ(std::string(128, 'x'), user.GetMaxim());
    EXPECT_EQ(std::string(15, 'x'), user.GetAddress1());
    EXPECT_EQ(7, user.GetListIcon());
    EXPECT_EQ(1, user.GetMemberGrade());
    tagGloryInfo glory{};
    ASSERT_TRUE(user.GetGloryInfo(&glory));
    EXPECT_EQ(5, glory.wGloryID);
    EXPECT_EQ(std::string(31, 'x'), std::string(glory.szGloryName));

    // Given a buffer, the getter returns that buffer and cuts the text to fit: eight bytes hold
    // seven characters and the zero.
    char small[8];
    EXPECT_EQ(small, user.GetClubName(small, sizeof(small)));
    EXPECT_STREQ("xxxxxxx", small);
    // The target is hidden, not erased, while the user is a player; it reads back once he is a
    // looker-on again.
    user.SetLookonTarget("watched");
    user.SetIsPlayer(TRUE);
    EXPECT_STREQ("", user.GetLookonTarget(nullptr, 0));
    user.SetIsPlayer(FALSE);
    EXPECT_STREQ("watched", user.GetLookonTarget(small, sizeof(small)));
    user.SetUserName(nullptr); // ignored
    // A fresh record has no level title at all, so callers get null here and not an empty text.
    EXPECT_EQ(nullptr, CClientUserInfo().GetLevelTitle());

    // The array has 24 bytes, so both requests fit it and the refusal comes from the record's own
    // limit.
    int block[6] = {};
    EXPECT_TRUE(user.GetScoreBlock(block, 20));
    EXPECT_FALSE(user.GetScoreBlock(block, 24)); // past the 20-byte block
    EXPECT_TRUE(user.IsValid() == FALSE);
}

} // namespace

namespace {

TEST(UserListTest, ARefusedMoveKeepsTheOldChairAndOnlyTheHolderFreesAChair) {
    CUserList list;
    list.SetChairCount(2);
    CClientUserInfo a = Player(1, 0);
    CClientUserInfo b = Player(2, 1);
    ASSERT_TRUE(list.AddUser(1, &a));
    ASSERT_TRUE(list.AddUser(2, &b));
    // A moves to B's chair: refused, and A still holds chair 0.
    CClientUserInfo moved = Player(1, 1);
    EXPECT_FALSE(list.AddUser(1, &moved));
    EXPECT_EQ(list.GetChairUserIndex(0), 1);
    EXPECT_EQ(list.GetChairUserIndex(1), 2);
    EXPECT_TRUE(list.IsChairOccupied(0));
    EXPECT_EQ(list.GetOccupiedCount(), 2);
    // A full table still lets a seated player change to a free chair of his own.
    list.RemoveUser(2, FALSE);
    // The record refused above now succeeds, because B was removed without keeping his chair. The
    // move empties chair 0, so the count stays at one.
    ASSERT_TRUE(list.AddUser(1, &moved));
    EXPECT_EQ(list.GetChairUserIndex(0), CUserList::kNoUser);
    EXPECT_EQ(list.GetChairUserIndex(1), 1);
    EXPECT_EQ(list.GetOccupiedCount(), 1);

    // A player kept without a seat whose record names another's chair leaves that chair alone when
    // he goes.
    CClientUserInfo c = Player(3, 5); // not a chair of this table
    EXPECT_FALSE(list.AddUser(3, &c));
    CClientUserInfo claim = Player(3, 1);
    // The update stores a record that names chair 1 but does not seat user 3 there. Removal must
    // therefore go by who holds the chair; going by the record's chair would unseat user 1.
    ASSERT_TRUE(list.UpdateUser(3, &claim));
    EXPECT_TRUE(list.RemoveUser(3, FALSE));
    EXPECT_EQ(list.GetChairUserIndex(1), 1);
    EXPECT_TRUE(list.IsChairOccupied(1));
    EXPECT_EQ(list.GetOccupiedCount(), 1);
}

TEST(UserListTest, UpdateUserReplacesTheRecordAndOnlyTheHoldersChairRecord) {
    CUserList list;
    CClientUserInfo a = Player(1, 0, 100);
    ASSERT_TRUE(list.AddUser(1, &a));
    EXPECT_FALSE(list.UpdateUser(CUserList::kNoUser, &a));
    CClientUserInfo renamed = Player(1, 0, 101);
    // The new record must show both by user index and by chair, or the two lookups would disagree
    // about the same player.
    ASSERT_TRUE(list.UpdateUser(1, &renamed));
    CClientUserInfo* found = nullptr;
    ASSERT_TRUE(list.FindUser(1, &found));
    EXPECT_EQ(found->GetUserID(), 101u);
    ASSERT_TRUE(list.GetChairUser(0, &found));
    EXPECT_EQ(found->GetUserID(), 101u);
    // Another user's record naming chair 0 does not overwrite chair 0's.
    CClientUserInfo other = Player(2, 0, 200);
    // User 2 was never added, yet the update succeeds and leaves chair 0 to its holder.
    ASSERT_TRUE(list.UpdateUser(2, &other));
    ASSERT_TRUE(list.GetChairUser(0, &found));
    EXPECT_EQ(found->GetUserID(), 101u);
}

} // namespace
