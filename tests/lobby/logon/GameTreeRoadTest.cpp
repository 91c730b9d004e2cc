// The game tree filled by the real log-on road: the test log-on server on loopback sends its game
// list of 10 000 servers, the link hands the replies on, and the feed merges them into the tree.

#include "lobby/core/link/SocketLine.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/GameTreeFeed.h"
#include "lobby/logon/LogonLink.h"
#include "tests/lobby/logon/GameTreeFixture.h"
#include "tests/lobby/logon/RecordingLogonOwner.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

namespace test::lobby {
namespace {

// The lobby view's part for the tree: every game-list reply goes to the feed as well.
class CTreeViewOwner : public CRecordingLogonOwner {
public:
    explicit CTreeViewOwner(CServerTreeManage& tree) : m_Feed(tree) {}
    bool Behind() const { return m_Feed.IsBehind(); }
    void OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& v) override {
        CRecordingLogonOwner::OnListTypeEx(v);
        m_Feed.OnListTypeEx(v);
    }
    void OnListKind(BYTE sub, BYTE flag, const std::vector<CMD_LS_KindItem>& v) override {
        CRecordingLogonOwner::OnListKind(sub, flag, v);
        m_Feed.OnListKind(sub, flag, v);
    }
    void OnListStation(BYTE sub, const std::vector<CMD_LS_StationItem>& v) override {
        CRecordingLogonOwner::OnListStation(sub, v);
        m_Feed.OnListStation(sub, v);
    }
    void OnListServerEx(BYTE flag, const std::vector<CMD_LS_ServerItemEx>& v) override {
        CRecordingLogonOwner::OnListServerEx(flag, v);
        m_Feed.OnListServerEx(v);
    }
    void OnListWeb(const std::vector<CMD_LS_WebItem>& v) override {
        CRecordingLogonOwner::OnListWeb(v);
        m_Feed.OnListWeb(v);
    }
    void OnListOnline(BYTE sub, const std::vector<CMD_LS_OnlineCount>& v) override {
        CRecordingLogonOwner::OnListOnline(sub, v);
        m_Feed.OnListOnline(sub, v);
    }

private:
    CGameTreeFeed m_Feed;
};

void ApplyProxy(ISocketLine&, const tagLogonProxy&) {}

class GameTreeRoadTest : public GameTreeFixture {
protected:
    CTreeViewOwner m_ViewOwner{m_Tree};
    CSocketLine m_Socket{&m_Link};
    CLogonLink m_Link{m_ViewOwner, m_Socket, ApplyProxy};
    std::unique_ptr<test::ChildProcess> m_Server;

    void StartServer(const char* servers) {
        ASSERT_TRUE(CSocketLine::StartSockets());
        m_Server = std::make_unique<test::ChildProcess>(std::vector<std::string>{
            ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py", "--servers",
            servers});
        int port = 0;
        const std::string first = m_Server->NextLine();
        ASSERT_EQ(std::sscanf(first.c_str(), "PORT %d", &port), 1) << first;
        m_Link.SetLogonPort(static_cast<WORD>(port));
    }
    void TearDown() override {
        m_Socket.Close(FALSE, 0);
        m_Server.reset();
        GameTreeFixture::TearDown();
    }
};

TEST_F(GameTreeRoadTest, TheListOfTenThousandServersFillsTheTree) {
    StartServer("10000");
    m_Link.OnConnectLogon();
    ASSERT_TRUE(test::PumpUntil([&] { return m_ViewOwner.m_Servers.size() == 10000; }, 60000))
        << m_ViewOwner.m_Servers.size();
    // The feed merges a list this long in slices between messages: the tree follows.
    ASSERT_TRUE(test::PumpUntil([&] { return !m_ViewOwner.Behind(); }, 60000)) << m_Tree.GetServerCount();
    EXPECT_EQ(m_Tree.GetKindCount(), m_ViewOwner.m_Kinds.size());
    // Below each kind and station the servers stand in descending order of their counts.
    for (std::size_t k = 0; k < m_Tree.GetKindCount(); ++k) {
        DWORD id = 0;
        m_Tree.GetKindAt(k, &id);
        DWORD previous = 0xFFFFFFFF;
        for (HTREEITEM item = m_Tree.GetChildItem(m_Tree.FindKind(id)->m_hItem); item != nullptr;
             item = m_Tree.GetNextSiblingItem(item)) {
            const auto* child = reinterpret_cast<const CTreeBase*>(m_Tree.GetItemData(item));
            if (child != nullptr && child->m_cbNodeKind == TREE_NODE_SERVER) {
                const DWORD online = static_cast<const CTreeServer*>(child)->OnLine();
                EXPECT_LE(online, previous);
                previous = online;
            }
        }
    }
    long long total = 0;
    for (const auto& kind : m_ViewOwner.m_Kinds) {
        total += kind.dwOnLineCount;
    }
    for (const auto& web : m_ViewOwner.m_Webs) {
        total += web.dwOnLineCount;
    }
    const std::string root = m_Tree.GetItemText(m_Tree.GetRootItem()).GetString();
    EXPECT_NE(root.find(std::to_string(total)), std::string::npos) << root;
}

// A reply longer than a slice is merged over several turns of the loop; what comes behind it
// waits for it, so that the online counts find their servers; a cleared tree drops the rest.
class GameTreeFeedTest : public GameTreeFixture {
protected:
    std::vector<CMD_LS_ServerItem> Servers(DWORD first, std::size_t count) const {
        std::vector<CMD_LS_ServerItem> servers;
        for (std::size_t i = 0; i < count; ++i) {
            servers.push_back(Server(first + static_cast<DWORD>(i), 12, 0, static_cast<WORD>(i % 90)));
        }
        return servers;
    }
    CGameTreeFeed m_Feed{m_Tree};
};

TEST_F(GameTreeFeedTest, ARepliesLongerThanASliceAreMergedOverTurnsInOrder) {
    AddBasicList();
    const std::size_t count = CGameTreeFeed::kSliceRecords + 2500;
    int merged = 0;
    m_Feed.OnListServer(Servers(1000, count), [&] {
        ++merged;
        EXPECT_EQ(m_Tree.GetServerCount(), count) << "told once every server stands";
    });
    const DWORD last = 1000 + static_cast<DWORD>(count) - 1;
    m_Feed.OnListOnline(LS_SUB_LIST_SERVER_ONLINE, {{last, 77}});
    EXPECT_EQ(m_Tree.GetServerCount(), CGameTreeFeed::kSliceRecords) << "a slice at once, the rest later";
    EXPECT_TRUE(m_Feed.IsBehind());
    EXPECT_EQ(merged, 0);
    ASSERT_TRUE(test::PumpUntil([&] { return !m_Feed.IsBehind(); }, 30000));
    EXPECT_EQ(merged, 1);
    EXPECT_EQ(m_Tree.GetServerCount(), count);
    ASSERT_NE(m_Tree.FindServer(last), nullptr);
    EXPECT_EQ(m_Tree.FindServer(last)->OnLine(), 77u) << "the count came after its server";

    // Cleared while a reply waits: the rest of it is not merged into the new tree.
    m_Feed.OnListServer(Servers(20000, 2 * CGameTreeFeed::kSliceRecords));
    ASSERT_TRUE(m_Feed.IsBehind());
    m_Tree.Clear();
    m_Tree.BuildRoot();
    AddBasicList();
    ASSERT_TRUE(test::PumpUntil([&] { return !m_Feed.IsBehind(); }, 30000));
    EXPECT_EQ(m_Tree.GetServerCount(), 0u);
}

} // namespace
} // namespace test::lobby
