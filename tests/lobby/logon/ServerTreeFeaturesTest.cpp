/*
 * Tests what the server tree offers beyond merging lists: favourites and recent rooms, hot
 * entries, the request for servers still awaited, fast enter, the kind file and the sub-station.
 * Most tests write settings or data files, then call Clear and BuildRoot so the tree reads them
 * afresh, then add lists and look at the tree or the stored keys. A server is stored under
 * "address,port" in decimal, which is why the tests choose addresses and ports with care. Settings
 * live in globals, so tests that change g_LobbyOptions or g_GlobalSettings put them back at the
 * end.
 */
#include "tests/lobby/logon/GameTreeFixture.h"

#include "lobby/core/options/LobbyOptions.h"
#include "lobby/logon/TreeServer.h"
#include "platform/mfc/ComboBox.h"
#include "platform/sys/Profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace test::lobby {
namespace {

using Texts = std::vector<std::string>;

class ServerTreeFeaturesTest : public GameTreeFixture {
protected:
    // Kinds 11 and 12 and servers 1..n of kind 11 (even ids of kind 12), each on port 9000 + id.
    void AddServersOnPorts(int count) {
        // The kinds have to be there first, as the tree drops a server whose kind it does not
        // hold.
        AddBasicList();
        for (int id = 1; id <= count; ++id) {
            // 0x0100007F is 16777343 in decimal, so server 3 is stored under the key
            // "16777343,9003".
            AddServers({Server(static_cast<DWORD>(id), id % 2 == 0 ? 12 : 11, 0, 1, 100, 0x0100007F,
                               9000 + static_cast<DWORD>(id))});
        }
    }
    // A missing key reads as "", the default handed to the call. The tests use this to see that an
    // entry was deleted, since the stored entries have the value "0".
    std::string UserKey(LPCSTR section, LPCSTR key) const {
        char value[16]{};
        GetPrivateProfileString(section, key, "", value, sizeof value,
                                g_SettingsFiles.GetIniPath(INI_KIND_USER));
        return value;
    }
    // Reduces the list to server ids in list order, oldest first, so a test can compare contents
    // and order at once. Each entry must point to a live server.
    std::vector<DWORD> Ids(const std::vector<tagCollectionInfo>& list) const {
        std::vector<DWORD> ids;
        for (const auto& entry : list) {
            ids.push_back(entry.pServer->m_ServerItem.ServerItem.dwServerID);
        }
        return ids;
    }
    void WriteService(LPCSTR key, LPCSTR value) {
        g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "FastEnter", key, value);
    }
};

TEST_F(ServerTreeFeaturesTest, EightFavouritesKeepTheNewestSeven) {
    AddServersOnPorts(8);
    for (DWORD id = 1; id <= 8; ++id) {
        EXPECT_TRUE(m_Tree.AddCollection(m_Tree.FindServer(id), TRUE));
    }
    // The eighth entry pushes out the oldest, server 1, which loses its place in the list, its
    // copy in the branch and its key.
    EXPECT_EQ(Ids(m_Tree.Favorites()), (std::vector<DWORD>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(m_Tree.FindServer(1)->m_hCopyItem, nullptr);
    EXPECT_EQ(UserKey("FavoriteServers", "16777343,9001"), "");
    EXPECT_EQ(UserKey("FavoriteServers", "16777343,9008"), "0");
    const Texts branch = ChildTexts(m_Tree.GetRecentBranch()->m_hItem);
    ASSERT_EQ(branch.size(), 7u);
    // The branch shows the newest first, the reverse of the list. S8 has an even id and so belongs
    // to K12, and the copy names its kind in front of the usual text.
    EXPECT_EQ(branch.front(), "(K12) [  1] - S8");
    EXPECT_FALSE(m_Tree.AddCollection(m_Tree.FindServer(8), TRUE)); // already has its copy
}

TEST_F(ServerTreeFeaturesTest, RecentRoomsReplaceTheirOwnKindFirst) {
    AddBasicList();
    CMD_LS_KindItem c = Kind(1, 13, "K13");
    m_Tree.AddKinds(&c, 1, FALSE, TRUE, FALSE);
    // Kinds A, B, A, C, A (11, 12, 11, 13, 11).
    AddServers({Server(1, 11, 0, 1, 100, 1, 1), Server(2, 12, 0, 1, 100, 1, 2),
                Server(3, 11, 0, 1, 100, 1, 3), Server(4, 13, 0, 1, 100, 1, 4),
                Server(5, 11, 0, 1, 100, 1, 5)});
    for (DWORD id = 1; id <= 4; ++id) {
        m_Tree.AddCollection(m_Tree.FindServer(id), FALSE);
    }
    // Server 3 took the place of server 1, the earlier room of kind 11, although the list was not
    // full.
    EXPECT_EQ(Ids(m_Tree.Recents()), (std::vector<DWORD>{2, 3, 4}));
    m_Tree.AddCollection(m_Tree.FindServer(5), FALSE);
    // Server 5 is of kind 11 again, so server 3 goes and not server 2, which is older: {2, 3, 4}
    // becomes {2, 4, 5}.
    EXPECT_EQ(Ids(m_Tree.Recents()), (std::vector<DWORD>{2, 4, 5}));
    EXPECT_EQ(UserKey("RecordServers", "1,3"), "");
    EXPECT_TRUE(m_Tree.RemoveCollection(m_Tree.FindServer(4)));
    EXPECT_EQ(Ids(m_Tree.Recents()), (std::vector<DWORD>{2, 5}));
    EXPECT_EQ(UserKey("RecordServers", "1,4"), "");
    // Server 4 is still in the tree but no longer in the list, so there is nothing to remove.
    EXPECT_FALSE(m_Tree.RemoveCollection(m_Tree.FindServer(4)));
}

// A recent or favourite server of a kind the tree does not hold (a hot entry of a kind the game list
// left out) keeps its place in the list and its key in the user's settings; it shows no copy.
TEST_F(ServerTreeFeaturesTest, AServerOfAKindNotInTheTreeKeepsItsEntryAndKey) {
    // The temporary stream closes at the end of the statement, so the whole file is written before
    // BuildRoot runs.
    std::ofstream(m_folders.Linux("data/ZUDazi.ini"))
        << "[Common_Game]\r\nCount=2\r\nName0=Gone\r\nGameID0=77\r\nIPPort0=33,44\r\n"
           "Name1=Lost\r\nGameID1=78\r\nIPPort1=55,66\r\n";
    m_Tree.Clear();
    m_Tree.BuildRoot();
    AddBasicList(); // kinds 11 and 12 only
    ASSERT_EQ(m_Tree.GetHotServerCount(), 2u);
    const HTREEITEM first = m_Tree.GetChildItem(m_Tree.GetHotBranch()->m_hItem);
    auto* recent = reinterpret_cast<CTreeServer*>(m_Tree.GetItemData(first));
    // Items of the hot branch carry their object as item data; the cast holds here because both
    // entries have a game id and an address and so are servers.
    auto* favourite = reinterpret_cast<CTreeServer*>(m_Tree.GetItemData(m_Tree.GetNextSiblingItem(first)));
    ASSERT_NE(recent, nullptr);
    ASSERT_NE(favourite, nullptr);
    EXPECT_TRUE(m_Tree.AddCollection(recent, FALSE));
    EXPECT_TRUE(m_Tree.AddCollection(favourite, TRUE));
    ASSERT_EQ(m_Tree.Recents().size(), 1u);
    EXPECT_EQ(m_Tree.Recents()[0].pServer, recent);
    ASSERT_EQ(m_Tree.Favorites().size(), 1u);
    EXPECT_EQ(m_Tree.Favorites()[0].pServer, favourite);
    EXPECT_EQ(UserKey("RecordServers", "33,44"), "0");
    EXPECT_EQ(UserKey("FavoriteServers", "55,66"), "0");
    EXPECT_EQ(recent->m_hCopyItem, nullptr);
    EXPECT_TRUE(ChildTexts(m_Tree.GetRecentBranch()->m_hItem).empty());
    EXPECT_FALSE(m_Tree.AddCollection(recent, FALSE)) << "in the list already";
    // The next build asks for both again.
    m_Tree.Clear();
    m_Tree.BuildRoot();
    EXPECT_EQ(m_Tree.Waiting().size(), 2u);
}

TEST_F(ServerTreeFeaturesTest, AStoredFavouriteComesBackAsFavouriteFromTheWaitingList) {
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "FavoriteServers", "16777343,9003", "0");
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "RecordServers", "16777343,9004", "0");
    m_Tree.Clear();
    m_Tree.BuildRoot();
    ASSERT_EQ(m_Tree.Waiting().size(), 2u);
    BYTE request[302];
    // Filled with a pattern first, so that the zero checked below must come from
    // BuildServerRequest and not from a buffer that happened to be clean.
    std::memset(request, 0xCC, sizeof request);
    ASSERT_EQ(m_Tree.BuildServerRequest(request), 2);
    CMD_LS_ExpandedKinds body;
    std::memcpy(&body, request, sizeof body);
    // Copied into locals because EXPECT_EQ takes its arguments by reference, which a packed member
    // does not allow.
    const DWORD address = body.Servers[0].dwServerAddr;
    const WORD port = body.Servers[1].wServerPort;
    EXPECT_EQ(address, 0x0100007Fu);
    EXPECT_EQ(port, 9004);
    // Two bytes and then two entries of six bytes (address and port) end at 14, so this is the
    // first byte behind the used part.
    EXPECT_EQ(request[2 + 6 * 2], 0); // the rest is zero
    AddServersOnPorts(4);
    EXPECT_EQ(Ids(m_Tree.Favorites()), (std::vector<DWORD>{3}));
    // Each server went back to the list its key was stored in: port 9003 to the favourites and
    // 9004 to the recent rooms. Nothing is awaited any more, so the next request is empty.
    EXPECT_EQ(Ids(m_Tree.Recents()), (std::vector<DWORD>{4}));
    EXPECT_EQ(m_Tree.BuildServerRequest(request), 0);
    // Entered as a recent room, a server stored as favourite is shown among the favourites.
    m_Tree.RemoveCollection(m_Tree.FindServer(3));
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "FavoriteServers", "16777343,9001", "0");
    m_Tree.AddCollection(m_Tree.FindServer(1), FALSE);
    EXPECT_EQ(Ids(m_Tree.Favorites()), (std::vector<DWORD>{1}));
}

TEST_F(ServerTreeFeaturesTest, TheNavigationServersAreReadOnlyWithoutTheUsersOwn) {
    std::ofstream(m_folders.Linux("data/NavigationV2.ini")) << "[Common_Server]\r\n5,6=0\r\n7,8=0\r\n";
    m_Tree.Clear();
    m_Tree.BuildRoot();
    EXPECT_EQ(m_Tree.Waiting().size(), 2u);
    // One entry of the user's own is enough: the two servers of the navigation file are left out,
    // and only port 2 is awaited.
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "RecordServers", "1,2", "0");
    m_Tree.Clear();
    m_Tree.BuildRoot();
    ASSERT_EQ(m_Tree.Waiting().size(), 1u);
    EXPECT_EQ(m_Tree.Waiting()[0].wPort, 2);
}

TEST_F(ServerTreeFeaturesTest, HotEntriesAreAskedForAndTakeTheRealRecord) {
    std::ofstream(m_folders.Linux("data/ZUDazi.ini"))
        << "[Common_Game]\r\nCount=2\r\nName0=Cup\r\nURL0=http://cup/\r\nGameID0=11\r\nIPPort0=33,44\r\n"
           "ExeName0=Game.dll\r\nName1=News\r\n";
    m_Tree.Clear();
    m_Tree.BuildRoot();
    EXPECT_EQ(ChildTexts(m_Tree.GetHotBranch()->m_hItem), (Texts{"Cup", "News"}));
    // "News" has no game id or address, so it is shown in the branch but does not count as a
    // server.
    ASSERT_EQ(m_Tree.GetHotServerCount(), 1u);
    BYTE request[302];
    ASSERT_EQ(m_Tree.BuildServerRequest(request), 1);
    AddBasicList();
    // Address 33 and port 44 match "Cup", so its entry takes over this record, with id 60, instead
    // of staying a mere announcement.
    AddServers({Server(60, 11, 0, 7, 100, 33, 44)});
    const HTREEITEM hot = m_Tree.GetChildItem(m_Tree.GetHotBranch()->m_hItem);
    const auto* server = reinterpret_cast<const CTreeServer*>(m_Tree.GetItemData(hot));
    EXPECT_EQ(server->m_ServerItem.ServerItem.dwServerID, 60u);
    EXPECT_EQ(server->m_pHotEntry, m_Tree.GetInside(3));
}

TEST_F(ServerTreeFeaturesTest, FastEnterTriesHalfTheCandidatesButAtLeastTwenty) {
    const struct {
        // Half the candidates, at least 20, but no more than there are: 100 give 50, 30 give 20
        // and not 15, and 12 give 12.
        int candidates;
        std::size_t tries;
    } cases[] = {{100, 50}, {30, 20}, {12, 12}};
    for (const auto& c : cases) {
        m_Tree.Clear();
        m_Tree.BuildRoot();
        AddBasicList();
        for (int id = 1; id <= c.candidates; ++id) {
            AddServers({Server(static_cast<DWORD>(id), 11, 0, 95, 100)}); // all outside the band
        }
        std::size_t draws = 0;
        // Counts the draws. With every server at 95 % no draw succeeds, so the search uses up all
        // its tries before it falls back.
        m_Tree.SetRandomSource([&](std::size_t) { return ++draws, 0; });
        EXPECT_NE(m_Tree.ChooseFastEnterServer(11), nullptr);
        EXPECT_EQ(draws, c.tries) << c.candidates;
    }
}

TEST_F(ServerTreeFeaturesTest, FastEnterChoosesInTheBandOrTheBestFallback) {
    const struct {
        const char* minRate;
        const char* maxRate;
        std::vector<WORD> online; // of capacity 100
        // The expected server is named by its online count, so the counts within one row must
        // differ.
        WORD chosen;
    } cases[] = {
        {"10", "90", {2, 1}, 2},        // all at most 3 %: the fullest
        {"10", "40", {95, 50}, 50},     // above 3 %: the least loaded
        {"10", "90", {10, 90, 30}, 30}, // the band's ends are outside it
    };
    // The band is written after BuildRoot and still holds for the choice that follows.
    for (const auto& c : cases) {
        m_Tree.Clear();
        m_Tree.BuildRoot();
        WriteService("MinRate", c.minRate);
        WriteService("MaxRate", c.maxRate);
        AddBasicList();
        DWORD id = 1;
        for (WORD online : c.online) {
            AddServers({Server(id++, 11, 0, online, 100)});
        }
        // Draws the first place each time, which makes the outcome repeatable.
        m_Tree.SetRandomSource([](std::size_t) { return 0; });
        CTreeServer* server = m_Tree.ChooseFastEnterServer(11);
        ASSERT_NE(server, nullptr);
        EXPECT_EQ(server->OnLine(), c.chosen);
    }
}

TEST_F(ServerTreeFeaturesTest, FastEnterSkipsExcludedStationsAndServersWithoutPlaces) {
    WriteService("NEItemCount", "1");
    WriteService("NEItem0", "ST5");
    m_Tree.Clear();
    m_Tree.BuildRoot();
    AddBasicList();
    // Server 1 stands below station 51, which the entry "ST5" rules out; server 2 has a capacity
    // of 0. With no candidate left the result is null, not a fallback.
    AddServers({Server(1, 11, 51, 50, 100), Server(2, 11, 0, 0, 0)});
    EXPECT_EQ(m_Tree.ChooseFastEnterServer(11), nullptr);
    AddServers({Server(3, 11, 0, 50, 100)});
    EXPECT_EQ(m_Tree.ChooseFastEnterServer(11), m_Tree.FindServer(3));
}

TEST_F(ServerTreeFeaturesTest, TheKindFileRoundTripsAndIgnoresATrailingPiece) {
    AddBasicList();
    CMD_LS_KindItem longName = Kind(1, 14, "");
    std::memcpy(longName.szKindName, "中国象棋中国象棋", 16); // 16 bytes: cut to 14, not inside a character
    longName.szKindName[15] = '\0';
    m_Tree.AddKinds(&longName, 1, FALSE, TRUE, FALSE);
    ASSERT_TRUE(m_Tree.SaveKindFile());
    std::ifstream in(m_folders.Linux("data/ZebuloKind"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Three kinds of 20 bytes each.
    ASSERT_EQ(bytes.size(), 60u);
    // 45 bytes are two whole records and 5 bytes of the third, which the loader has to leave out.
    // The string keeps the full file for the check of the name further down.
    std::ofstream(m_folders.Linux("data/ZebuloKind"), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), 45);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_CHILD, CRect(0, 0, 100, 200), &m_Owner, 200));
    g_LobbyOptions.m_nAutoGameKind = 12;
    ASSERT_TRUE(CServerTreeManage::LoadKindFile(&combo));
    EXPECT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.GetItemData(1), 12u);
    // Kind 12 is the one set in the options, so its row is selected on loading.
    EXPECT_EQ(combo.GetCurSel(), 1);
    g_LobbyOptions.m_nAutoGameKind = 0xFFFF;
    // The third record starts at 40 and its name 4 bytes later, 16 bytes long. The name had 15
    // bytes, the last of them half a character, so 14 remain.
    const std::string cut = bytes.substr(44, 16);
    EXPECT_EQ(std::strlen(cut.c_str()), 14u);
    std::remove(m_folders.Linux("data/ZebuloKind").c_str());
    EXPECT_FALSE(CServerTreeManage::LoadKindFile(&combo));
}

TEST_F(ServerTreeFeaturesTest, TheSubStationShowsUpToItsRoomLimit) {
    g_GlobalSettings.m_SubStation = {7, 0, 2, "Sub", "http://sub/", "", 1};
    m_Tree.Clear();
    m_Tree.BuildRoot();
    CTreeSubStation* sub = m_Tree.GetSubStation();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(ChildTexts(sub->m_hItem), (Texts{"正在获取房间信息..."}));
    CMD_LS_SubStationItem station{0, 70, "SubST"};
    m_Tree.AddSubStationStations(&station, 1);
    std::vector<CMD_LS_SubStationServerItem> servers;
    for (DWORD id = 1; id <= 5; ++id) {
        CMD_LS_SubStationServerItem item{};
        item.dwSubStationID = id == 1 ? 8 : 7; // the first belongs to another sub-station
        // Server 1 is skipped and uses up none of the limit: 2 and 3 are taken in, 2 below station
        // 70, and 4 is one too many.
        item.ServerItem.ServerItem = Server(id, 11, id == 2 ? 70 : 0, 1);
        servers.push_back(item);
    }
    m_Tree.AddSubStationServers(servers.data(), 5);
    EXPECT_EQ(m_Tree.FindSubStationServer(1), nullptr);
    EXPECT_NE(m_Tree.FindSubStationServer(2), nullptr);
    EXPECT_NE(m_Tree.FindSubStationServer(3), nullptr);
    EXPECT_EQ(m_Tree.FindSubStationServer(4), nullptr);
    EXPECT_EQ(ChildTexts(m_Tree.FindSubStationStation(70)->m_hItem), (Texts{"[  1] - S2"}));
    // An update for another sub-station's id is refused and leaves the text alone; the one for id
    // 7 changes it.
    EXPECT_FALSE(m_Tree.SetSubStationOnline({8, 10}));
    EXPECT_TRUE(m_Tree.SetSubStationOnline({7, 10}));
    EXPECT_EQ(std::string(m_Tree.GetItemText(sub->m_hItem).GetString()), "Sub [ 10 人 ]");
    // The settings are global, so the sub-station would otherwise turn up in the trees of later
    // tests.
    g_GlobalSettings.m_SubStation = {};
}

} // namespace
} // namespace test::lobby
