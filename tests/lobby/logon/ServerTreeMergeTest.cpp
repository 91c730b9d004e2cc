/*
 * Tests how lists arriving from the server are merged into the game tree, which runs from types
 * over kinds and stations down to servers, with web entries beside the root. Parents must come
 * before their children: a record whose parent is missing is dropped, and so is a repeated id.
 * Online updates then change texts, images and totals of items already there. The tests read the
 * visible texts and images more than inner fields, so they fix the format too, such as counts
 * padded to three places.
 */
#include "tests/lobby/logon/GameTreeFixture.h"

#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

namespace test::lobby {
namespace {

using Texts = std::vector<std::string>;

class ServerTreeMergeTest : public GameTreeFixture {};

TEST_F(ServerTreeMergeTest, BuildsTheRootAndItsBranches) {
    CTreeInside* root = m_Tree.GetInside(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(m_Tree.GetRootItem(), root->m_hItem);
    const Texts below = ChildTexts(root->m_hItem);
    EXPECT_EQ(below, (Texts{"热点推荐", "最近玩过的游戏房间"}));
    // The practice branch stands beside the root, not below it, so it is reached as a sibling.
    const HTREEITEM offline = m_Tree.GetNextSiblingItem(root->m_hItem);
    EXPECT_EQ(std::string(m_Tree.GetItemText(offline).GetString()), "单机版复盘练习");
    EXPECT_EQ(ChildTexts(offline).size(), 8u);
}

TEST_F(ServerTreeMergeTest, ServersStandInDescendingOrderNewestFirstAmongEquals) {
    AddBasicList();
    // Below the station: 5, 9, 5 stand as 9, the later 5, the earlier 5.
    AddServers({Server(1, 11, 51, 5), Server(2, 11, 51, 9), Server(3, 11, 51, 5)});
    EXPECT_EQ(ChildTexts(m_Tree.FindStation(51)->m_hItem), (Texts{"[  9] - S2", "[  5] - S3", "[  5] - S1"}));
}

TEST_F(ServerTreeMergeTest, EachServerFindsItsPlaceAmongManyCountsAndTheirRepeats) {
    AddBasicList();
    // Counts that come again after lower and higher ones, and a count of four digits.
    AddServers({Server(1, 11, 51, 5), Server(2, 11, 51, 9), Server(3, 11, 51, 5), Server(4, 11, 51, 7),
                Server(5, 11, 51, 9), Server(6, 11, 51, 1), Server(7, 11, 51, 5), Server(8, 11, 51, 1234),
                Server(9, 11, 51, 0), Server(10, 11, 51, 7)});
    // Equal counts stand with the later arrival in front, so the three fives read S7, S3, S1. The
    // count is padded to three places and simply grows wider for 1234.
    EXPECT_EQ(ChildTexts(m_Tree.FindStation(51)->m_hItem),
              (Texts{"[1234] - S8", "[  9] - S5", "[  9] - S2", "[  7] - S10", "[  7] - S4", "[  5] - S7",
                     "[  5] - S3", "[  5] - S1", "[  1] - S6", "[  0] - S9"}));
}

TEST_F(ServerTreeMergeTest, TheFirstChildOfAKindTakesOverThePlaceholder) {
    AddBasicList();
    CTreeKind* k12 = m_Tree.FindKind(12);
    ASSERT_NE(k12->m_hPlaceholder, nullptr);
    EXPECT_EQ(ChildTexts(k12->m_hItem), (Texts{"正在获取房间信息..."}));
    // The station took kind 11's placeholder; kind 12 gets its first server there, unsorted and
    // not tested for fullness, and sorts the later ones.
    EXPECT_EQ(m_Tree.FindKind(11)->m_hPlaceholder, nullptr);
    AddServers({Server(10, 12, 0, 100, 100), Server(11, 12, 0, 300, 400), Server(12, 12, 0, 1, 100)});
    EXPECT_EQ(k12->m_hPlaceholder, nullptr);
    // Server 10 came first and took the placeholder's item. Server 11 with 300 then sorts before
    // it and server 12 with 1 after it.
    EXPECT_EQ(ChildTexts(k12->m_hItem), (Texts{"[300] - S11", "[100] - S10", "[  1] - S12"}));
    CTreeServer* first = m_Tree.FindServer(10);
    // Server 10 holds 100 of 100 and still has the normal picture, as the takeover skips the test
    // for fullness. The update below brings the same count and only then turns the picture to
    // full.
    EXPECT_EQ(ImageOf(first->m_hItem), TREE_IMAGE_SERVER);
    CMD_LS_OnlineCount update{10, 100};
    m_Tree.SetServerOnline(&update, 1);
    EXPECT_EQ(ImageOf(first->m_hItem), TREE_IMAGE_FULL);
}

TEST_F(ServerTreeMergeTest, OrphansAndRepeatsAreDropped) {
    AddBasicList();
    const struct {
        CMD_LS_ServerItem server;
        bool shown;
    } cases[] = {
        {Server(20, 11, 0, 1), true},   {Server(20, 12, 0, 1), false}, // a repeated server id
        {Server(21, 99, 0, 1), false},                                 // a kind not in the tree
        {Server(22, 11, 77, 1), false},                                // a station not below its kind
        {Server(23, 12, 51, 1), false},                                // a station of another kind
    };
    for (const auto& c : cases) {
        const std::size_t before = m_Tree.GetServerCount();
        m_Tree.AddServers(&c.server, 1);
        EXPECT_EQ(m_Tree.GetServerCount() - before, c.shown ? 1u : 0u) << c.server.dwServerID;
    }
    CMD_LS_TypeItem repeat{1, "again"};
    m_Tree.AddTypes(&repeat, 1);
    // Type 9 does not exist, so the kind has no parent and is dropped; the count stays at the two
    // kinds of the basic list.
    CMD_LS_KindItem orphanKind = Kind(9, 13, "K13");
    m_Tree.AddKinds(&orphanKind, 1, FALSE, TRUE, FALSE);
    EXPECT_EQ(m_Tree.FindKind(13), nullptr);
    EXPECT_EQ(m_Tree.GetKindCount(), 2u);
    EXPECT_FALSE(m_Tree.AddServers(nullptr, 0));
}

TEST_F(ServerTreeMergeTest, FullAndRoomStatesGiveOneImage) {
    AddBasicList();
    AddServers({Server(30, 11, 51, 100, 100)});
    CTreeServer* server = m_Tree.FindServer(30);
    EXPECT_EQ(ImageOf(server->m_hItem), TREE_IMAGE_FULL);
    CMD_LS_OnlineCount free{30, 40};
    m_Tree.SetServerOnline(&free, 1);
    EXPECT_EQ(ImageOf(server->m_hItem), TREE_IMAGE_SERVER);
    server->SetRoomState(1);
    CMD_LS_OnlineCount full{30, 100};
    // The server is now full, but the open room's picture takes precedence over the full one.
    m_Tree.SetServerOnline(&full, 1); // the open room stays visible through updates
    EXPECT_EQ(ImageOf(server->m_hItem), TREE_IMAGE_ROOM_OPEN);
    server->SetRoomState(0);
    // The count of 100 was kept while the room was open, so leaving that state shows the full
    // picture without another update.
    EXPECT_EQ(ImageOf(server->m_hItem), TREE_IMAGE_FULL);
}

TEST_F(ServerTreeMergeTest, A32BitOnlineCountIsKeptWhole) {
    AddBasicList();
    AddServers({Server(31, 11, 51, 1, 60000)});
    // Cut to 16 bits, 70000 would become 4464, which is below the capacity of 60000 and would not
    // show as full.
    CMD_LS_OnlineCount big{31, 70000};
    m_Tree.SetServerOnline(&big, 1);
    CTreeServer* server = m_Tree.FindServer(31);
    EXPECT_EQ(server->OnLine(), 70000u);
    EXPECT_EQ(std::string(m_Tree.GetItemText(server->m_hItem).GetString()), "[70000] - S31");
    EXPECT_EQ(ImageOf(server->m_hItem), TREE_IMAGE_FULL);
}

TEST_F(ServerTreeMergeTest, WebsStandBelowTheRootNewestFirstAndMergeById) {
    AddBasicList();
    CMD_LS_WebItem webs[3] = {
        {901, 5, "W1", "http://a/", 0}, {902, 7, "W2", "http://b/", 1}, {901, 5, "W1", "", 0}};
    m_Tree.AddWebItems(webs, 3);
    const HTREEITEM second = m_Tree.GetNextSiblingItem(m_Tree.GetRootItem());
    // W2 came later and so stands right behind the root, before W1.
    EXPECT_EQ(std::string(m_Tree.GetItemText(second).GetString()), "W2 [ 7 人 ]");
    EXPECT_EQ(m_Tree.FindWeb(902)->m_cbOpenFull, 1);
    m_Tree.UpdateRootTotal(); // kinds 30 + 12, webs 5 + 7, each once
    EXPECT_EQ(std::string(m_Tree.GetItemText(m_Tree.GetRootItem()).GetString()), "Vantorio - [ 54 人 ]");
}

TEST_F(ServerTreeMergeTest, TypesThatHideCountsShowTheirKindsTotal) {
    // T1 with 0 shows the total of its kinds, which then carry no counts of their own; T2 with 1
    // leaves the counts to its kinds.
    CMD_LS_TypeItemEx types[2] = {{{1, "T1"}, 0}, {{2, "T2"}, 1}};
    m_Tree.AddTypesEx(types, 2);
    CMD_LS_KindItem kinds[3] = {Kind(1, 11, "K11", 30), Kind(1, 12, "K12", 12), Kind(2, 21, "K21", 4)};
    m_Tree.AddKinds(kinds, 3, FALSE, TRUE, FALSE);
    CMD_LS_OnlineCount update{12, 20};
    m_Tree.SetKindOnline(&update, 1);
    m_Tree.UpdateTypeTotals();
    // K12 went from 12 to 20 in the update, so the total is 30 + 20.
    EXPECT_EQ(std::string(m_Tree.GetItemText(m_Tree.FindType(1)->m_hItem).GetString()), "T1 [50人]");
    EXPECT_EQ(std::string(m_Tree.GetItemText(m_Tree.FindType(2)->m_hItem).GetString()), "T2");
    EXPECT_EQ(ChildTexts(m_Tree.FindType(1)->m_hItem), (Texts{"K11", "K12"}));
    EXPECT_EQ(ChildTexts(m_Tree.FindType(2)->m_hItem), (Texts{"K21 [ 4 人 ]"}));
}

TEST_F(ServerTreeMergeTest, NeedServerListFollowsTheTick) {
    platform::ManualClock clock;
    // Installed before the tree gets its list, so every tick taken from here on comes from the
    // manual clock. Declared after the clock, it is also taken out before the clock is destroyed.
    platform::ScopedClock installed(clock);
    AddBasicList();
    CTreeKind* kind = m_Tree.FindKind(12);
    // FALSE only asks, so the next call still gets 1. TRUE also notes the time of the request, and
    // so the third call gets 0.
    EXPECT_EQ(kind->NeedServerList(FALSE), 1);
    EXPECT_EQ(kind->NeedServerList(TRUE), 1);
    EXPECT_EQ(kind->NeedServerList(TRUE), 0);
    clock.Advance(15000); // still no server came
    std::vector<CTreeKind*> again;
    EXPECT_EQ(m_Tree.CollectKindsToRefresh(again), 1u);
    EXPECT_EQ(again[0], kind);
    // Collecting the kind counts as a new request, so it is not due again at once.
    EXPECT_EQ(kind->NeedServerList(FALSE), 0);
    AddServers({Server(40, 12, 0, 1)});
    // Once a server is there the wait is 300000 ms from the last request: one millisecond short is
    // not due, the next one is. The manual clock stood still while the server was added.
    clock.Advance(299999);
    EXPECT_EQ(kind->NeedServerList(FALSE), 0);
    clock.Advance(1);
    EXPECT_EQ(kind->NeedServerList(FALSE), 1);
}

TEST_F(ServerTreeMergeTest, LookupsExpandingAndKindAt) {
    AddBasicList();
    AddServers({Server(50, 11, 51, 1)});
    DWORD id = 0;
    EXPECT_STREQ(m_Tree.GetKindAt(1, &id), "K12");
    EXPECT_EQ(id, 12u);
    EXPECT_EQ(m_Tree.GetKindAt(2, &id), nullptr);
    // Places count from 0, so with two kinds 2 is past the end: the result is null and the id is
    // set to 0xFFFF instead of keeping the 12 from before.
    EXPECT_EQ(id, 0xFFFFu);
    CTreeType* type = m_Tree.FindType(1);
    EXPECT_EQ(type->FindServerBelow(50), m_Tree.FindServer(50));
    EXPECT_EQ(type->FindStationBelow(51), m_Tree.FindStation(51));
    EXPECT_FALSE(type->Expand(0));
    EXPECT_FALSE(type->IsExpanded());
    // -1 opens the whole subtree: station 51, below a kind of this type, is open afterwards too.
    EXPECT_TRUE(type->Expand(-1));
    EXPECT_TRUE(m_Tree.FindStation(51)->IsExpanded());
}

} // namespace
} // namespace test::lobby
