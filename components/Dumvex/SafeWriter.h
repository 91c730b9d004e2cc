#pragma once
// Text written to a file descriptor from a signal handler: a fixed buffer, flushed with write(2),
// numbers formatted by hand. Nothing here allocates, locks or calls a function that may.

#include <cstddef>
#include <cstdint>

class CSafeWriter {
public:
    explicit CSafeWriter(int fd) : m_fd(fd) {}
    ~CSafeWriter() { Flush(); }
    CSafeWriter(const CSafeWriter&) = delete;
    CSafeWriter& operator=(const CSafeWriter&) = delete;

    CSafeWriter& Text(const char* text);
    CSafeWriter& Decimal(std::int64_t value);
    // "0x" and 16 hexadecimal digits.
    CSafeWriter& Hex(std::uint64_t value);
    CSafeWriter& Line() { return Text("\r\n"); }
    void Flush();

private:
    void Put(char c);

    int m_fd;
    char m_buffer[512];
    std::size_t m_used = 0;
};
