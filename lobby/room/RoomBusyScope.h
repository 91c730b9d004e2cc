#pragma once
// A handler of the room's link or channel, or one of the room's modal boxes, on the stack: the
// room's window waits for the count to fall back to 0 before it goes, because a box runs a loop
// that may reach the room's timers (and the room is deleted after its window).

class CRoomBusyScope {
public:
    explicit CRoomBusyScope(int& depth) : m_pDepth(&depth) { ++*m_pDepth; }
    // A part's count through the room's record; none (a part without a room) holds nothing.
    explicit CRoomBusyScope(int* depth) : m_pDepth(depth) {
        if (m_pDepth != nullptr) {
            ++*m_pDepth;
        }
    }
    ~CRoomBusyScope() {
        if (m_pDepth != nullptr) {
            --*m_pDepth;
        }
    }
    CRoomBusyScope(const CRoomBusyScope&) = delete;
    CRoomBusyScope& operator=(const CRoomBusyScope&) = delete;

private:
    int* m_pDepth;
};
