// Invitations reaching a ready room from the test room server: which the room's filter takes into
// its invitation window, and how an invitation from the user menu reaches another room.

#include "lobby/core/options/RoomOptions.h"
#include "lobby/room/DlgInvite.h"
#include "lobby/room/RoomUserMenu.h"
#include "platform/base/Format.h"
#include "tests/lobby/room/RoomWindowFixture.h"

#include <gtest/gtest.h>

namespace {

using test::link::PumpUntil;

class RoomInviteTest : public test::room::RoomWindowFixture {
protected:
    void TearDown() override {
        g_RoomOptions.cbInviteMode = 0;
        RoomWindowFixture::TearDown();
    }
    // The server sends the invitation; true when the room's invitation window shows it.
    bool Invited(DWORD inviter) {
        const DWORD id = inviter;
        const std::string hex = platform::FormatString("%02x%02x%02x%02x", id & 0xFF, (id >> 8) & 0xFF,
                                                       (id >> 16) & 0xFF, id >> 24);
        EXPECT_EQ(m_Server->Order("send 152 20 " + hex), "OK");
        // A user entering after it tells that the room has read the invitation.
        const DWORD marker = ++m_dwMarker;
        EXPECT_EQ(m_Server->Order("enter " + std::to_string(marker) + " marker"), "OK");
        EXPECT_TRUE(PumpUntil([&] { return m_pRoom->GetUserManage().FindUserById(marker) != nullptr; }));
        CDlgInvite* invite = m_pRoom->GetInviteWindow();
        return invite != nullptr && invite->GetSafeHwnd() != nullptr && invite->IsWindowVisible();
    }
    DWORD m_dwMarker = 60000;
};

TEST_F(RoomInviteTest, TheModeTheInvitersSeatAndStaffRightsDecide) {
    struct Case {
        BYTE mode;
        DWORD inviter;
        BYTE relation;
        bool shown;
    };
    const Case cases[] = {
        {0, 30003, 0, true},                       // seated at table 1
        {0, 30001, 0, false},                      // playing
        {0, 30011, 0, false},                      // no table
        {2, 30003, 1, false},                      // nobody
        {1, 30003, 0, false},                      // friends only
        {1, 30003, 1, true},  {1, 30004, 0, true}, // staff rights pass every mode
    };
    Open();
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    for (const Case& c : cases) {
        if (CDlgInvite* invite = m_pRoom->GetInviteWindow();
            invite != nullptr && invite->GetSafeHwnd() != nullptr) {
            invite->DestroyWindow();
        }
        g_RoomOptions.cbInviteMode = c.mode;
        m_pRoom->GetUserManage().FindUserById(c.inviter)->m_cbRelation = c.relation;
        EXPECT_EQ(Invited(c.inviter), c.shown) << int(c.mode) << " " << c.inviter;
    }
}

} // namespace
