#pragma once
// How the frame names the users of the own table. Usually by their room user index; in a room whose
// server places the players, the frame names the players by their chairs. The users keep their own
// indexes there too (their user keys and every look-up by index stay right): only the numbers that
// cross the channel are mapped, both ways.

#include "platform/base/Types.h"

struct tagRoomContext;
class CUserItem;

class CFrameUserIndex {
public:
    explicit CFrameUserIndex(tagRoomContext& context) : m_Context(context) {}

    void SetSeatAllocation(bool on) { m_bSeatAllocation = on; }

    // The number the frame knows the user by at his present seat.
    WORD IndexOf(const CUserItem& user) const;
    // The number the frame knew him by at the seat he had (a user who just left it).
    WORD IndexAt(const CUserItem& user, BYTE chair, BYTE status) const;
    // The user the frame names; null when the room holds none by that number.
    CUserItem* UserOf(WORD frameIndex) const;

private:
    tagRoomContext& m_Context;
    bool m_bSeatAllocation = false;
};
