// Window data (main 300) sent to a ready room, as another program of the user sends it: which subs
// the room takes, the records it answers with, and the invitations and pages they lead to.

#include "components/Jarnic/RoomGameControl.h"
#include "lobby/room/RoomUserMenu.h"
#include "platform/skin/IPCSendCopyData.h"
#include "platform/sys/Library.h"
#include "tests/lobby/room/RoomWindowFixture.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

namespace {

using test::link::PumpUntil;

// Sends WM_COPYDATA records from a second window of the test to a ready room and checks what the
// room does with them. SetUp gives that window a handler which stores the room's answers in
// m_Replies, then opens the room and waits until it is ready. Send empties m_Replies before each
// record, so a test must read the answers to one record before it sends the next. Effects beyond
// the answers are checked at the test room server, in the owner's page list and in the message
// boxes.
class RoomHooksTest : public test::room::RoomWindowFixture {
protected:
    struct Reply {
        DWORD command;
        std::vector<BYTE> data; // after the version word
    };
    void SetUp() override {
        RoomWindowFixture::SetUp();
        m_hSender = test::CreateTestWindow(0, 0, 0, 10, 10);
        test::MessageLog::Instance().SetHandler(
            m_hSender, [this](HWND, UINT m, WPARAM, LPARAM l, LRESULT& result) {
                if (m != WM_COPYDATA) {
                    return false;
                }
                const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(l);
                const BYTE* bytes = static_cast<const BYTE*>(copy->lpData);
                // The buffer behind lpData is valid only while the message is handled, so the
                // bytes are copied here. The first two are the version word, which puts offset 0
                // of Reply::data at the record itself.
                m_Replies.push_back(
                    {static_cast<DWORD>(copy->dwData), std::vector<BYTE>(bytes + 2, bytes + copy->cbData)});
                result = TRUE;
                return true;
            });
        Open();
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    }
    void TearDown() override {
        // The window goes first because its handler captures this fixture and writes to m_Replies.
        DestroyWindow(m_hSender);
        RoomWindowFixture::TearDown();
    }
    LRESULT Send(WORD sub, const std::vector<BYTE>& data, WORD version = 1, WORD main = 300) {
        // Nothing pumps messages between Send and the checks of m_Replies, so the tests rely on
        // the answers arriving before Send returns.
        m_Replies.clear();
        return CIPCSendCopyData::Send(m_hSender, m_pRoom->GetSafeHwnd(),
                                      CIPCSendCopyData::MakeCommand(main, sub), data.data(),
                                      static_cast<DWORD>(data.size()), version);
    }
    // The one answer 300/102 to the last record: the number invited, -1 without one.
    int Invited() const {
        // A missing, doubled, differently numbered or wrongly sized answer gives -1, which keeps
        // "no answer" apart from an answer of 0.
        if (m_Replies.size() != 1 || m_Replies[0].command != CIPCSendCopyData::MakeCommand(300, 102) ||
            m_Replies[0].data.size() != 2) {
            return -1;
        }
        // Low byte first: the bytes 2C 01 give 0x2C | 0x01 << 8 = 300.
        return m_Replies[0].data[0] | m_Replies[0].data[1] << 8;
    }
    // Takes the first bytes of the value as it lies in memory, low byte first: Bytes(30011, 4)
    // gives 3B 75 00 00 and Bytes(3, 2) gives 03 00. The size must not exceed 4, the width of the
    // DWORD.
    static std::vector<BYTE> Bytes(DWORD value, std::size_t size) {
        std::vector<BYTE> bytes(size);
        std::memcpy(bytes.data(), &value, size);
        return bytes;
    }

    HWND m_hSender = nullptr;
    std::vector<Reply> m_Replies;
};

TEST_F(RoomHooksTest, OnlyVersionOneMain300AndSubsOneToSevenAreTaken) {
    EXPECT_EQ(Send(1, {}, 2), FALSE);
    EXPECT_EQ(Send(1, {}, 1, 301), FALSE);
    EXPECT_EQ(Send(8, {}), FALSE);
    EXPECT_EQ(Send(0, {}), FALSE);
    EXPECT_TRUE(m_Replies.empty());
    // Sub 7 is taken without an answer, so the return value alone tells it from the refused subs 0
    // and 8 on either side of the range.
    EXPECT_EQ(Send(7, {}), TRUE);
    EXPECT_TRUE(m_Replies.empty());
}

TEST_F(RoomHooksTest, TheRoomRecordAndTheClientVersionAnswer) {
    EXPECT_EQ(Send(1, {}), TRUE);
    ASSERT_EQ(m_Replies.size(), 1u);
    EXPECT_EQ(m_Replies[0].command, CIPCSendCopyData::MakeCommand(300, 100));
    const std::vector<BYTE>& r = m_Replies[0].data;
    ASSERT_EQ(r.size(), 132u);
    DWORD size = 0, server = 0;
    WORD tables = 0;
    // Offsets count from after the version word, and the size field does the same: it holds 132,
    // the length of the data without that word.
    std::memcpy(&size, r.data(), 4);
    std::memcpy(&server, r.data() + 12, 4);
    std::memcpy(&tables, r.data() + 28, 2);
    EXPECT_EQ(size, 132u);
    EXPECT_EQ(server, 301u);
    EXPECT_EQ(tables, 10);
    EXPECT_EQ(r[30], 2) << "chairs per table";
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 35), "Tictac");
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 51), "Loopback");
    EXPECT_EQ(r[99], 3) << "the room rule's length";
    EXPECT_EQ(r[100], 1);

    EXPECT_EQ(Send(2, {}), TRUE);
    ASSERT_EQ(m_Replies.size(), 1u);
    EXPECT_EQ(m_Replies[0].command, CIPCSendCopyData::MakeCommand(300, 101));
    EXPECT_EQ(m_Replies[0].data.size(), 12u);
}

TEST_F(RoomHooksTest, InvitationsCountOnlyThoseSent) {
    // Sub 3 names a user by this two-byte index, sub 4 by the four-byte user id.
    const WORD index = m_pRoom->GetUserManage().FindUserById(30011)->m_wUserIndex;
    Send(4, Bytes(30011, 4));
    EXPECT_EQ(Invited(), 0) << "the own user has no table yet";

    m_pRoom->GetTables().GetSeatLogic().SitAtChair(7, 0);
    // The seat must show in the own user's record before the next invitation; without a table the
    // count would stay 0, as above.
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetContext().pOwnUser->m_wTableID == 7; }));
    Send(4, Bytes(30011, 4));
    EXPECT_EQ(Invited(), 1);
    Send(3, Bytes(index, 2));
    EXPECT_EQ(Invited(), 1);
    Send(4, Bytes(30001, 4));
    EXPECT_EQ(Invited(), 0) << "he plays";
    Send(4, Bytes(20001, 4));
    EXPECT_EQ(Invited(), 0) << "the own user";
    Send(3, {1});
    EXPECT_TRUE(m_Replies.empty()) << "too short";
    Send(5, Bytes(0, 2));
    EXPECT_TRUE(m_Replies.empty()) << "n = 0 has no answer";
    Send(5, Bytes(3, 2));
    EXPECT_EQ(Invited(), 3);
    // The counts above add up to this: 1 by id, 1 by index and 3 from sub 5. The refused ones add
    // nothing.
    ASSERT_TRUE(PumpUntil([&] { return m_Server->Received("152/53") == 5; }));
}

TEST_F(RoomHooksTest, APageOpensOnlyAsAWebAddressEndingInsideTheData) {
    auto page = [](const std::string& address, bool terminated) {
        // The version word, the address and, when terminated, its zero.
        std::vector<BYTE> data(2 + address.size() + (terminated ? 1 : 0), 0);
        std::copy(address.begin(), address.end(), data.begin() + 2);
        return data;
    };
    // TRUE says only that the record was taken; the page list at the end shows which address was
    // opened.
    EXPECT_EQ(Send(6, page("http://127.0.0.1/a.htm", false)), TRUE);
    EXPECT_EQ(Send(6, page("file:///etc/passwd", true)), TRUE);
    EXPECT_EQ(Send(6, page("https://127.0.0.1/b.htm", true)), TRUE);
    // Comparing the whole list also proves that the unterminated address and the file address
    // opened nothing.
    EXPECT_EQ(m_Owner.m_Pages, std::vector<std::string>{"https://127.0.0.1/b.htm"});
}

// The services component's game control asks the room as the frame's core does: the room's name
// from sub 1, invitations through sub 5; another window's answers are not taken.
TEST_F(RoomHooksTest, TheGameControlAsksTheRoomForItsNameAndInvitations) {
    HMODULE jarnic = LoadLibrary(ZB_BIN_DIR "/Jarnic.so");
    ASSERT_NE(jarnic, nullptr);
    auto create = ProcAddressAs<CreateRoomGameControlProc>(jarnic, "CreateInstanceGameControl");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create(ROOM_GAME_CONTROL_VERSION + 1, m_pRoom->GetSafeHwnd()), nullptr);
    EXPECT_EQ(create(ROOM_GAME_CONTROL_VERSION, nullptr), nullptr);
    IRoomGameControl* control = create(ROOM_GAME_CONTROL_VERSION, m_pRoom->GetSafeHwnd());
    ASSERT_NE(control, nullptr);

    tagRoomGameInfo info{};
    ASSERT_TRUE(control->GetRoomInfo(&info));
    EXPECT_STREQ(info.szRoomName, "Loopback");
    // The room's count comes back (sub 5's own counting is the test above): nobody while the own
    // user has no table, and n = 0 asks nothing.
    EXPECT_EQ(control->Invite(2), 0);
    EXPECT_EQ(control->Invite(0), 0);
    EXPECT_EQ(m_Server->Received("152/53"), 0);
    EXPECT_FALSE(control->InviteToCall(1));
    EXPECT_TRUE(control->CanRelease());
    // Both controls are released before FreeLibrary, since their code lives in the loaded library.
    control->Release();

    // A control made for another window takes no answer of the room.
    IRoomGameControl* stranger = create(ROOM_GAME_CONTROL_VERSION, m_hSender);
    // The sender window's handler returns TRUE for the request but sends no room record back, so
    // GetRoomInfo has to fail.
    EXPECT_FALSE(stranger->GetRoomInfo(&info));
    stranger->Release();
    FreeLibrary(jarnic);
}

TEST_F(RoomHooksTest, WithoutTheComplaintFormTheRoomSaysWhereToCall) {
    m_pRoom->GetComplaint().CallNetAdmin();
    // Stops the test here when no box was shown, because back() on an empty vector is undefined.
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_EQ(m_Boxes.back(), "请于在线寻呼->服务热线->在线主持呼叫网管，直接呼叫网管！");
}

} // namespace
