#pragma once
// The control bar's room slots: up to four open rooms in tab order without gaps, a fifth slot for
// the room being connected, and the selected tab. A room added is appended, so that the tabs keep
// the order the rooms were opened in (a person looks for a room where he left it). Closing a room
// moves the ones behind it down.

#include "platform/base/Types.h"

#include <cstddef>

template <typename Room> class CRoomSlots {
public:
    static constexpr UINT kMaxOpen = 4;
    static constexpr size_t kConnecting = 4;
    static constexpr BYTE kNoTab = 255;

    Room* m_pRooms[5]{};
    UINT m_nRoomCount = 0;
    BYTE m_cbCurrentRoom = kNoTab;

    Room* Connecting() const { return m_pRooms[kConnecting]; }
    Room* Get(size_t index) const { return index < kMaxOpen ? m_pRooms[index] : nullptr; }
    Room* Current() const { return m_cbCurrentRoom < kMaxOpen ? m_pRooms[m_cbCurrentRoom] : nullptr; }
    int Find(const Room* room) const {
        for (UINT i = 0; i < m_nRoomCount; ++i) {
            if (m_pRooms[i] == room) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The connecting room becomes an open room; its index, or -1 when it is not the connecting
    // room or four rooms are open.
    int Add(Room* room) {
        if (room == nullptr || room != Connecting() || m_nRoomCount >= kMaxOpen) {
            return -1;
        }
        const int index = static_cast<int>(m_nRoomCount);
        m_pRooms[index] = room;
        ++m_nRoomCount;
        m_pRooms[kConnecting] = nullptr;
        m_cbCurrentRoom = static_cast<BYTE>(index);
        return index;
    }

    // An open room leaves its slot; its former index, or -1 when it is not open.
    int Remove(const Room* room) {
        const int index = Find(room);
        if (index < 0) {
            return -1;
        }
        --m_nRoomCount;
        for (UINT i = static_cast<UINT>(index); i < m_nRoomCount; ++i) {
            m_pRooms[i] = m_pRooms[i + 1];
        }
        m_pRooms[m_nRoomCount] = nullptr;
        m_cbCurrentRoom = m_nRoomCount > 0 ? 0 : kNoTab;
        return index;
    }
};
