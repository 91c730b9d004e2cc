/*
 * Holds the ring's slower operations, which copy messages one by one: closing a gap, joining two
 * rings and growing.
 */
#include "platform/user/MessageRing.h"

namespace platform::user {

void MessageRing::EraseBehindFirst(std::size_t index) {
    for (std::size_t i = index; i + 1 < m_size; ++i) {
        m_slots[(m_head + i) & (m_capacity - 1)] = (*this)[i + 1];
    }
    --m_size;
}

void MessageRing::append(MessageRing& other) {
    for (std::size_t i = 0; i < other.m_size; ++i) {
        push_back(other[i]);
    }
    other.clear();
}

void MessageRing::Grow() {
    // Doubling from 16 (16, 32, 64) keeps the capacity a power of two, which the index mask relies
    // on.
    const std::size_t capacity = m_capacity == 0 ? 16 : m_capacity * 2;
    auto slots = std::make_unique<MSG[]>(capacity);
    for (std::size_t i = 0; i < m_size; ++i) {
        slots[i] = (*this)[i];
    }
    m_slots = std::move(slots);
    m_capacity = capacity;
    m_head = 0;
}

} // namespace platform::user
