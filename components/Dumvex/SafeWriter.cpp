#include "components/Dumvex/SafeWriter.h"

#include <cerrno>
#include <unistd.h>

void CSafeWriter::Put(char c) {
    if (m_used == sizeof m_buffer) {
        Flush();
    }
    m_buffer[m_used++] = c;
}

void CSafeWriter::Flush() {
    std::size_t done = 0;
    while (done < m_used) {
        const ssize_t written = ::write(m_fd, m_buffer + done, m_used - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    m_used = 0;
}

CSafeWriter& CSafeWriter::Text(const char* text) {
    for (; text != nullptr && *text != 0; ++text) {
        Put(*text);
    }
    return *this;
}

CSafeWriter& CSafeWriter::Decimal(std::int64_t value) {
    char digits[24];
    int count = 0;
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        Put('-');
    }
    while (count > 0) {
        Put(digits[--count]);
    }
    return *this;
}

CSafeWriter& CSafeWriter::Hex(std::uint64_t value) {
    Text("0x");
    for (int shift = 60; shift >= 0; shift -= 4) {
        Put("0123456789abcdef"[(value >> shift) & 0xF]);
    }
    return *this;
}
