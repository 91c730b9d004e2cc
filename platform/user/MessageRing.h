#pragma once
// Messages in order, in a ring that grows by doubling and never gives its room back: a queue that
// posts and takes one message after another allocates nothing, where a deque allocates and frees a
// block every few messages.

#include "platform/user/MessageQueue.h"

#include <cstddef>
#include <memory>

namespace platform::user {

class MessageRing {
public:
    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    // The message `index` places behind the first.
    const MSG& front() const { return m_slots[m_head]; }
    const MSG& operator[](std::size_t index) const { return m_slots[(m_head + index) & (m_capacity - 1)]; }

    void push_back(const MSG& msg) { emplace_back() = msg; }
    // Room for one more message at the end, for the caller to fill in.
    MSG& emplace_back() {
        if (m_size == m_capacity) [[unlikely]] {
            Grow();
        }
        return m_slots[(m_head + m_size++) & (m_capacity - 1)];
    }
    void pop_front() {
        m_head = (m_head + 1) & (m_capacity - 1);
        --m_size;
    }
    // Takes out the message at `index`, the ones behind it moving up.
    void erase(std::size_t index) {
        if (index == 0) {
            pop_front();
        } else {
            EraseBehindFirst(index);
        }
    }
    // Moves every message of `other` behind this ring's, leaving `other` empty.
    void append(MessageRing& other);
    void clear() {
        m_head = 0;
        m_size = 0;
    }

private:
    void EraseBehindFirst(std::size_t index);
    void Grow();

    std::unique_ptr<MSG[]> m_slots;
    std::size_t m_capacity = 0; // 0 or a power of two
    std::size_t m_head = 0;
    std::size_t m_size = 0;
};

} // namespace platform::user
