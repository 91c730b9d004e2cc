#pragma once
// A handler of the room's link or channel, or one of the room's modal boxes, on the stack: the
// room's window waits for the count to fall back to 0 before it goes, because a box runs a loop
// that may reach the room's timers (and the room is deleted after its window).

class CRoomBusyScope {
public:
    explicit CRoomBusyScope(int& depth) : m_nDepth(depth) { ++m_nDepth; }
    ~CRoomBusyScope() { --m_nDepth; }
    CRoomBusyScope(const CRoomBusyScope&) = delete;
    CRoomBusyScope& operator=(const CRoomBusyScope&) = delete;

private:
    int& m_nDepth;
};
