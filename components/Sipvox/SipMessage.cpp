/*
 * Turns signalling messages into text and back. Incoming text gathers in the caller's buffer, and
 * a Take call removes at most one message from it, so emptying a buffer needs repeated calls until
 * nothing comes back. Format tells the two kinds of message apart by an empty method alone, so a
 * request must have its method set before it is written.
 */
#include "components/Sipvox/SipMessage.h"

#include <cstdlib>
#include <sstream>

namespace {

constexpr const char* kVersion = "SIP/2.0";
constexpr std::size_t kLongestMessage = 4096;

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

} // namespace

std::string SipMessage::Header(const std::string& name) const {
    const auto found = headers.find(name);
    return found != headers.end() ? found->second : std::string();
}

std::string SipMessage::Format() const {
    std::string text = method.empty() ? std::string(kVersion) + " " + std::to_string(code) + " " + reason
                                      : method + " " + target + " " + kVersion;
    text += "\r\n";
    for (const auto& [name, value] : headers) {
        text += name + ": " + value + "\r\n";
    }
    return text + "\r\n";
}

std::optional<SipMessage> SipMessage::Take(std::string& buffer) {
    const auto end = buffer.find("\r\n\r\n");
    if (end == std::string::npos) {
        // Without the empty line the message may just be unfinished, so up to 4096 bytes wait for
        // the next call; beyond that the whole buffer is dropped, which keeps it from growing
        // without limit.
        if (buffer.size() > kLongestMessage) {
            buffer.clear();
            return SipMessage{};
        }
        return std::nullopt;
    }
    std::istringstream lines(buffer.substr(0, end));
    buffer.erase(0, end + 4);
    SipMessage message;
    std::string line;
    std::getline(lines, line);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    std::istringstream start(line);
    std::string first, second;
    start >> first >> second;
    if (first == kVersion) {
        message.code = std::atoi(second.c_str());
        // The code's extraction stops at the space after it, so the rest of the line is the
        // reason: "SIP/2.0 404 Not Found" gives 404 and "Not Found".
        std::getline(start, message.reason);
        message.reason = Trim(message.reason);
    } else {
        message.method = first;
        message.target = second;
    }
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            // Split at the first colon only, so a value such as "sip:a:5060" stays whole; a
            // repeated name keeps the last value.
            message.headers[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 1));
        }
    }
    return message;
}

SipMessage SipMessage::Request(const std::string& method, const std::string& target) {
    SipMessage message;
    message.method = method;
    message.target = target;
    return message;
}
