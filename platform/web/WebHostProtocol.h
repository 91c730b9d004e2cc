#pragma once
// The conversation between the web browser control and its web host program: one message a line,
// a verb and its fields separated by tabs, each field with '%', tab, CR and LF written as %XX. Text
// fields are UTF-8. Both programs build and read lines only through here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

struct HostMessage {
    std::string verb;
    std::vector<std::string> fields;

    // The field at `index`; empty when the message has fewer.
    const std::string& Field(std::size_t index) const;
    // The field read as a decimal number; `fallback` when it is none.
    long long Number(std::size_t index, long long fallback = 0) const;
};

// The line for a message, with its line break.
std::string EncodeHostMessage(const HostMessage& message);
// The message of one line (without its line break); nothing for a line without a verb or with a
// broken escape.
std::optional<HostMessage> DecodeHostMessage(std::string_view line);

// Cuts a byte stream into lines. A line longer than the limit is dropped whole, so a peer that
// never sends a line break cannot make the reader hold more than that.
class HostLineReader {
public:
    static constexpr std::size_t kMaxLine = 8u << 20;

    void Append(const char* data, std::size_t size);
    // The next whole line without its line break, or nothing yet.
    std::optional<std::string> Next();

private:
    std::string m_buffer;
    std::size_t m_scanned = 0;
    bool m_skipping = false; // inside a line that was too long
};

} // namespace platform::web
