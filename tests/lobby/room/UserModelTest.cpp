// The room's user model: the user array and its pool, user keys, relations and notes, the old name
// lists with their migration, the list priority and the captions.

#include "lobby/room/GameUserManage.h"
#include "lobby/room/UserItem.h"
#include "tests/lobby/room/RoomFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using test::room::RoomFixture;

// Builds a record that the tests hand to AddUser or GetSortWeight. The high word is fixed, so only
// the index tells keys apart: index 0x1234 gives key 0x5A011234. Users made without an index
// argument all share index 1, which matters wherever a test looks a user up by index. The table
// stays at 0xFFFF, no table, unless the test sets it.
CUserItem MakeUser(DWORD id, const char* name, WORD index = 1) {
    CUserItem user;
    user.m_dwUserID = id;
    platform::CopyGbk(user.m_szName, name);
    user.m_wUserIndex = index;
    user.m_wIndexHigh = 0x5A01;
    return user;
}

class UserModelTest : public RoomFixture {
protected:
    // Each call gives a fresh manager over the fixture's one context. Managers made one after
    // another in a test therefore share the same relation store and folders, which is how the
    // migration test plays two rooms in a row.
    std::unique_ptr<CGameUserManage> NewManager() { return std::make_unique<CGameUserManage>(m_Context); }
};

TEST_F(UserModelTest, ANewRecordHasNoTableChairOrIndexAndTheKeyJoinsIndexAndHighWord) {
    CUserItem user;
    EXPECT_EQ(user.m_wTableID, 0xFFFF);
    EXPECT_EQ(user.m_cbChairID, 255);
    EXPECT_EQ(user.m_cbStatus, 0);
    // Index and high word both start at 0xFFFF, so the joined key of a fresh record is all ones,
    // not zero.
    EXPECT_EQ(user.GetUserKey(), 0xFFFFFFFFu);
    EXPECT_EQ(user.m_cbGender, 1);
    EXPECT_EQ(user.m_dwShowFace, 1u);
    EXPECT_EQ(user.m_crTableName, 0xFFFFFFu);
    user = MakeUser(7, "x", 0x1234);
    EXPECT_EQ(user.GetUserKey(), 0x5A011234u);
    user.m_wTableID = 3;
    // Reset brings back the defaults of a new record rather than plain zeros: the table returns to
    // 0xFFFF while the user id becomes 0.
    user.Reset();
    EXPECT_EQ(user.m_wTableID, 0xFFFF);
    EXPECT_EQ(user.m_dwUserID, 0u);
}

TEST_F(UserModelTest, AddingAKnownIdOverwritesInPlaceAndRemovedRecordsAreReusedLastFirst) {
    auto users = NewManager();
    CUserItem* a = users->AddUser(MakeUser(1, "a"));
    CUserItem* b = users->AddUser(MakeUser(2, "b"));
    users->AddUser(MakeUser(3, "c"));
    CUserItem again = MakeUser(1, "a2");
    // The same pointer comes back, the count stays 3 and the position stays 0, so a pointer taken
    // from an earlier AddUser still names the user after a repeated entry.
    EXPECT_EQ(users->AddUser(again), a);
    EXPECT_EQ(users->GetUserCount(), 3);
    EXPECT_EQ(users->GetUserAt(0), a);
    EXPECT_STREQ(a->m_szName, "a2");

    EXPECT_TRUE(users->RemoveUser(1));
    EXPECT_TRUE(users->RemoveUser(2));
    EXPECT_FALSE(users->RemoveUser(2));
    EXPECT_EQ(users->GetUserCount(), 1);
    EXPECT_EQ(users->GetUserAt(0)->m_dwUserID, 3u) << "removal closes the gap, order kept";
    EXPECT_EQ(users->FindUserById(1), nullptr);
    // b went to the pool last, so it comes back first.
    EXPECT_EQ(users->AddUser(MakeUser(4, "d")), b);
    // The pool works as a stack. User 1 (record a) was removed first and user 2 (record b) second,
    // so the next two adds get b and then a.
    EXPECT_EQ(users->AddUser(MakeUser(5, "e")), a);
    EXPECT_EQ(users->GetUserAt(2)->m_dwUserID, 5u);
    // Users 3, 4 and 5 all carry the default index 1; the look-up returns the one that arrived
    // first.
    EXPECT_EQ(users->FindUserByIndex(1)->m_dwUserID, 3u);
    // A position equal to the count is one past the end and yields null.
    EXPECT_EQ(users->GetUserAt(3), nullptr);
}

// Users come and go at random, the room filling to hundreds and emptying again, the way out sometimes
// in arrival order, sometimes against it: after every step the manager holds exactly the users of
// a plain list kept beside it, in arrival order, by position, id, index, name and table.
TEST_F(UserModelTest, ComingsAndGoingsKeepTheArrivalOrderAndEveryLookUp) {
    struct Run {
        const char* what;
        int steps;
        int leaveChance; // of 100
    } runs[] = {{"filling", 3000, 30}, {"emptying", 3000, 70}, {"balanced", 3000, 50}};
    // The fixed seed makes a failing step repeatable. One generator runs through all three runs,
    // so changing the steps of an earlier run also changes the choices in the later ones.
    std::mt19937 random(46);
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        auto users = NewManager();
        std::vector<DWORD> model; // the ids in arrival order
        // Ids count up and are not reused within a run. With 3000 steps they stay below 4000, so
        // the cast to WORD loses nothing and the id can serve as a unique index too.
        DWORD next = 1000;
        // Compares the whole manager with the model, position by position, and asks for one
        // position past the end. A failed ASSERT leaves only this lambda, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        const auto check = [&](int step) {
            ASSERT_EQ(users->GetUserCount(), static_cast<int>(model.size())) << step;
            for (std::size_t i = 0; i < model.size(); ++i) {
                const CUserItem* user = users->GetUserAt(static_cast<WORD>(i));
                ASSERT_NE(user, nullptr) << step << " at " << i;
                ASSERT_EQ(user->m_dwUserID, model[i]) << step << " at " << i;
            }
            ASSERT_EQ(users->GetUserAt(static_cast<WORD>(model.size())), nullptr) << step;
        };
        for (int step = 0; step < run.steps; ++step) {
            // With nobody in the room the step is always an arrival. A leave chance of 30 gains
            // about 0.4 users a step, some 1200 after 3000 steps; a chance of 70 keeps the room
            // near empty, so the first and last user are often the same one.
            const bool leave = !model.empty() && static_cast<int>(random() % 100) < run.leaveChance;
            if (leave) {
                // The first, the last or any one goes.
                const std::size_t at = step % 3 == 0   ? 0
                                       : step % 3 == 1 ? model.size() - 1
                                                       : random() % model.size();
                // The id must be gone at once: the look-up finds nothing and a second removal is
                // refused. The model drops its entry only afterwards, because these lines still
                // read model[at].
                ASSERT_TRUE(users->RemoveUser(model[at])) << step;
                ASSERT_EQ(users->FindUserById(model[at]), nullptr) << step;
                ASSERT_FALSE(users->RemoveUser(model[at])) << step;
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                const DWORD id = next++;
                const std::string name = "p" + std::to_string(id);
                CUserItem user = MakeUser(id, name.c_str(), static_cast<WORD>(id));
                // Seven tables, 0 to 6, chosen from the id alone, so the expected number at a
                // table can be counted from the model without storing seats.
                user.m_wTableID = static_cast<WORD>(id % 7);
                ASSERT_NE(users->AddUser(user), nullptr) << step;
                model.push_back(id);
            }
            ASSERT_EQ(users->GetUserCount(), static_cast<int>(model.size())) << step;
            // An empty room has nobody to probe, and the modulo by model.size() below would divide
            // by zero.
            if (model.empty()) {
                continue;
            }
            const DWORD probe = model[random() % model.size()];
            ASSERT_NE(users->FindUserById(probe), nullptr) << step;
            // The look-ups that walk the users now and then, so that removals pile up between them.
            if (step % 13 == 0) {
                const CUserItem* byIndex = users->FindUserByIndex(static_cast<WORD>(probe));
                ASSERT_NE(byIndex, nullptr) << step;
                EXPECT_EQ(byIndex->m_dwUserID, probe) << step;
                const std::string name = "p" + std::to_string(probe);
                const CUserItem* byName = users->FindUserByName(name.c_str());
                ASSERT_NE(byName, nullptr) << step;
                EXPECT_EQ(byName->m_dwUserID, probe) << step;
                std::vector<CUserItem*> atTable;
                // The vector is new for each probe, so its size counts this one table only.
                users->GetTableUsers(static_cast<WORD>(probe % 7), atTable);
                const auto seated =
                    std::count_if(model.begin(), model.end(), [&](DWORD id) { return id % 7 == probe % 7; });
                EXPECT_EQ(static_cast<long>(atTable.size()), static_cast<long>(seated)) << step;
            }
            // A full comparison walks every user, so it runs only now and then; the cheaper checks
            // above run on each step.
            if (step % 97 == 0) {
                ASSERT_NO_FATAL_FAILURE(check(step));
            }
        }
        // The last full comparison inside the loop can fall no later than step 2910, so this one
        // covers the steps after it.
        ASSERT_NO_FATAL_FAILURE(check(run.steps));
        // The room empties whole, the first comer first.
        for (const DWORD id : model) {
            ASSERT_TRUE(users->RemoveUser(id));
        }
        EXPECT_EQ(users->GetUserCount(), 0);
        EXPECT_EQ(users->GetUserAt(0), nullptr);
    }
}

// The store's entries are keyed by user id and must be in place before AddUser, which fills in
// relation and note flag. An entry with an empty note sets the relation but leaves m_cbHasNote at
// 0. Reading the store adds nothing to m_Calls; only names handed over from the old lists show up
// there.
TEST_F(UserModelTest, RelationAndNoteComeFromTheStoreWhenNoOldListNamesTheUser) {
    m_Store.m_Entries[11] = {USER_RELATION_FRIEND, "老同学"};
    m_Store.m_Entries[12] = {USER_RELATION_DISLIKED, ""};
    auto users = NewManager();
    CUserItem* friendUser = users->AddUser(MakeUser(11, "f"));
    CUserItem* disliked = users->AddUser(MakeUser(12, "g"));
    CUserItem* stranger = users->AddUser(MakeUser(13, "h"));
    EXPECT_EQ(friendUser->m_cbRelation, USER_RELATION_FRIEND);
    EXPECT_EQ(friendUser->m_cbHasNote, 1);
    EXPECT_EQ(disliked->m_cbRelation, USER_RELATION_DISLIKED);
    EXPECT_EQ(disliked->m_cbHasNote, 0);
    EXPECT_EQ(stranger->m_cbRelation, USER_RELATION_NONE);
    EXPECT_TRUE(m_Store.m_Calls.empty());
}

TEST_F(UserModelTest, OldListsHandEachNameToTheStoreOnceAndMigrateToTheDataFolder) {
    const std::string friends = "abc\r\nxyz\r\n";
    m_Folders.Write("program/Friend.txt", friends);
    // The missing CR LF after mno is deliberate: the entry names nobody, yet it must survive the
    // migration as it stands.
    m_Folders.Write("program/Enemy.txt", "xyz\r\nmno");
    {
        // The inner scope ends the manager's life before the files are read below; the data
        // folder's lists are expected once it is gone.
        auto users = NewManager();
        EXPECT_EQ(users->AddUser(MakeUser(1, "ab"))->m_cbRelation, USER_RELATION_NONE)
            << "a prefix is no match";
        CUserItem* xyz = users->AddUser(MakeUser(2, "xyz"));
        // Listed in both: the store hears friend, then disliked, and the user is what it then holds.
        EXPECT_EQ(m_Store.m_Calls, (std::vector<std::string>{"xyz=1", "xyz=2"}));
        EXPECT_EQ(xyz->m_cbRelation, USER_RELATION_DISLIKED);
        // A last line without its CR LF names nobody.
        EXPECT_EQ(users->AddUser(MakeUser(3, "mno"))->m_cbRelation, USER_RELATION_NONE);
        // A second entry of the same user finds the name taken.
        users->RemoveUser(2);
        // Without this the store would still hold xyz's relation under id 2 and hide whether the
        // lists name him again. With it empty, a relation of none proves that both list entries
        // were used up.
        m_Store.m_Entries.clear();
        EXPECT_EQ(users->AddUser(MakeUser(2, "xyz"))->m_cbRelation, USER_RELATION_NONE);
        EXPECT_EQ(m_Store.m_Calls.size(), 2u);
    }
    // The old files are never rewritten; what is left goes to the data folder, without zero bytes.
    EXPECT_EQ(m_Folders.Read("program/Friend.txt"), friends);
    // Taking xyz out leaves "abc\r\n" of the friends and the unterminated "mno" of the others,
    // closed up with no gap where the name stood.
    EXPECT_EQ(m_Folders.Read("data/Friend.txt"), "abc\r\n");
    EXPECT_EQ(m_Folders.Read("data/Enemy.txt"), "mno");
    // The next room reads the data folder's lists: xyz is not handed over again, abc still is.
    auto next = NewManager();
    // Forgets the first room's two calls, so what follows counts only what the second manager
    // hands over.
    m_Store.m_Calls.clear();
    next->AddUser(MakeUser(2, "xyz"));
    EXPECT_TRUE(m_Store.m_Calls.empty());
    EXPECT_EQ(next->AddUser(MakeUser(9, "abc"))->m_cbRelation, USER_RELATION_FRIEND);
    EXPECT_EQ(m_Store.m_Calls, (std::vector<std::string>{"abc=1"}));
}

TEST_F(UserModelTest, AnUntouchedListWritesNothingAndAMissingListIsNoList) {
    m_Folders.Write("program/Friend.txt", "abc\r\n");
    {
        auto users = NewManager();
        // zzz stands in no list, so no name is taken and there is no change to carry over to the
        // data folder.
        users->AddUser(MakeUser(1, "zzz"));
    }
    EXPECT_EQ(m_Folders.Read("data/Friend.txt"), "");
    EXPECT_EQ(m_Folders.Read("data/Enemy.txt"), "");
}

TEST_F(UserModelTest, SortWeightByOwnUserRightsFriendGloryAndMembership) {
    auto users = NewManager();
    struct Case {
        DWORD id;
        DWORD rights;
        BYTE relation;
        DWORD glory;
        BYTE member;
        BYTE memberClass;
        int weight;
    };
    // Neighbouring rows pin the edges. Rights of 65536 give 6000 and 0x7FFFFFFE still 6010, but
    // 0x7FFFFFFF falls to 5010. Low rights such as 0x60 or 511 add 10, while 0x1F adds nothing.
    // The last row is 10 for its rights plus member level 30 and class 2, making 42. The own user
    // gets exactly 10000, whatever the other fields say.
    const Case cases[] = {
        {kOwnID, 0xFFFFFFFF, 1, 0x00070001, 30, 2, 10000},
        {1, 0, 0, 0, 0, 0, 0},
        {1, 511, 0, 0, 0, 0, 10},
        {1, 0x1F, 0, 0, 0, 0, 0},
        {1, 512, 0, 0x00070001, 0, 0, 4107},
        {1, 65535, 1, 0, 0, 0, 5510},
        {1, 65536, 0, 0, 0, 0, 6000},
        {1, 0x7FFFFFFE, 0, 0, 0, 0, 6010},
        {1, 0x7FFFFFFF, 0, 0, 0, 0, 5010},
        {1, 0x80000000, 0, 0, 0, 0, 5000},
        {1, 0x60, 0, 0, 0, 0, 10},
        {1, 0x20, 0, 0x00070000, 30, 2, 42},
    };
    for (const Case& c : cases) {
        // The record is never added to the manager; the weight comes from the fields passed in.
        CUserItem user = MakeUser(c.id, "w");
        user.m_dwRight = c.rights;
        user.m_cbRelation = c.relation;
        user.m_dwGlory = c.glory;
        user.m_cbMemberLevel = c.member;
        user.m_cbMemberClass = c.memberClass;
        EXPECT_EQ(users->GetSortWeight(user), c.weight) << "rights " << c.rights;
    }
}

TEST_F(UserModelTest, CaptionsSexAgeAndNames) {
    auto users = NewManager();
    CMD_GR_ColumnCaption captions[3]{};
    captions[0].cbCaptionID = 5;
    platform::CopyGbk(captions[0].szCaption, "积分");
    captions[1].cbCaptionID = 79;
    std::memset(captions[1].szCaption, 'x', sizeof(captions[1].szCaption)); // no terminator
    captions[2].cbCaptionID = 80;
    platform::CopyGbk(captions[2].szCaption, "skipped");
    users->SetColumnCaptions(captions, 3);
    EXPECT_STREQ(users->GetColumnCaption(5), "积分");
    // Id 79 is the last one kept. Its unterminated text is cut to 31 characters, id 80 is dropped,
    // and asking for a higher id such as 200 answers with the caption of 79. An id that was never
    // set gives an empty string.
    EXPECT_EQ(std::string(users->GetColumnCaption(79)), std::string(31, 'x'));
    EXPECT_EQ(std::string(users->GetColumnCaption(200)), std::string(31, 'x'));
    EXPECT_STREQ(users->GetColumnCaption(6), "");

    // Ages 1 to 99 have a caption, with a border between 14 and 15; ages 0 and 100 give an empty
    // one. Sex 0 has none, and sex 3 reads like 2.
    EXPECT_STREQ(users->GetSexAgeCaption(2, 50), "秋水伊人");
    EXPECT_STREQ(users->GetSexAgeCaption(1, 14), "英俊少年");
    EXPECT_STREQ(users->GetSexAgeCaption(1, 15), "超酷帅哥");
    EXPECT_STREQ(users->GetSexAgeCaption(3, 99), "秋水伊人");
    EXPECT_STREQ(users->GetSexAgeCaption(1, 0), "");
    EXPECT_STREQ(users->GetSexAgeCaption(1, 100), "");
    EXPECT_STREQ(users->GetSexAgeCaption(0, 30), "");

    users->AddUser(MakeUser(1, "AbCd"));
    users->AddUser(MakeUser(2, "王Ab"));
    // A double-byte character whose trail byte is an ASCII capital is not lower-cased.
    users->AddUser(MakeUser(5, "\x81\x41"));
    std::vector<CUserItem*> found;
    EXPECT_EQ(users->FindUsersByName("ab", found), 2);
    // The search ignores case and matches anywhere in the name, so AbCd and 王Ab count.
    // Lower-casing byte by byte would turn the trail byte 0x41 into 0x61 and make the third name a
    // false match.
    EXPECT_EQ(users->FindUsersByName("a", found), 2);
    EXPECT_EQ(users->FindUserByName("abcd"), nullptr) << "exact, with case";
    EXPECT_NE(users->FindUserByName("AbCd"), nullptr);

    users->AddUser([] {
        CUserItem u = MakeUser(3, "t");
        u.m_wTableID = 4;
        return u;
    }());
    std::vector<CUserItem*> table;
    EXPECT_EQ(users->GetTableUsers(4, table), 1);
    // 0xFFFF means no table, so it finds nobody although three users here carry it, and the vector
    // keeps the one user from the call before.
    EXPECT_EQ(users->GetTableUsers(0xFFFF, table), 0);
    EXPECT_EQ(table.size(), 1u);
}

TEST_F(UserModelTest, ScoreColumnsFillTheCountersAndTheTitleAndTooLongScoresChangeNothing) {
    auto users = NewManager();
    const CMD_GR_ScoreColumn columns[] = {{4, 0, 0, "s"}, {4, 1, 0, "w"}};
    users->SetScoreColumns(columns, 2);
    const CMD_GR_ScoreColumn* kept = nullptr;
    int count = 0;
    users->GetScoreColumns(&kept, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(kept[1].cbType, 1);

    CUserItem* user = users->AddUser(MakeUser(1, "s"));
    const LONG score[2] = {500, 9};
    // The values are read in the order of the columns set above: 500 goes to type 0, the score,
    // and 9 to type 1, the wins.
    EXPECT_TRUE(users->SetUserScore(user, score, sizeof(score)));
    EXPECT_EQ(user->m_lScore, 500);
    EXPECT_EQ(user->m_lWin, 9);
    // 500 is 20 times 5 squared, exactly on a border, so this fails if the comparison stops being
    // inclusive.
    EXPECT_STREQ(user->m_szTitle, "二年级") << "kind 11: 20 k squared, inclusive";
    BYTE tooLong[65] = {};
    // The buffer is all zeros, so had any of it been applied the score would now be 0 instead of
    // 500.
    EXPECT_FALSE(users->SetUserScore(user, tooLong, 65));
    EXPECT_EQ(user->m_lScore, 500);
}

} // namespace
