/*
 * Turns messages into tab-separated lines and back, and cuts received bytes into such lines. A
 * receiver gives raw bytes to Append, calls Next until it returns nothing, and passes each line to
 * DecodeHostMessage. Fields are escaped before the separators go in and unescaped after the split,
 * so a tab or line break inside a field is not taken for a separator.
 */
#include "platform/web/WebHostProtocol.h"

#include "platform/base/Hex.h"

#include <charconv>

namespace platform::web {

namespace {

// The percent sign is included because it starts an escape: a field holding %09 goes out as %2509
// and comes back as %09, not as a tab.
bool NeedsEscape(char c) {
    return c == '%' || c == '\t' || c == '\n' || c == '\r';
}

void AppendEscaped(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    for (char c : text) {
        if (NeedsEscape(c)) {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: for "%4" i + 2 equals the size and the text is
        // refused, while "%41" just fits.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexDigitValue(text[i + 1]);
        const int low = HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

} // namespace

const std::string& HostMessage::Field(std::size_t index) const {
    static const std::string kEmpty;
    return index < fields.size() ? fields[index] : kEmpty;
}

long long HostMessage::Number(std::size_t index, long long fallback) const {
    const std::string& text = Field(index);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be the number: "12x", a leading space or plus sign, or a value beyond
    // long long gives the fallback.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return fallback;
    }
    return value;
}

std::string EncodeHostMessage(const HostMessage& message) {
    std::string line;
    AppendEscaped(line, message.verb);
    for (const std::string& field : message.fields) {
        line += '\t';
        AppendEscaped(line, field);
    }
    line += '\n';
    return line;
}

std::optional<HostMessage> DecodeHostMessage(std::string_view line) {
    HostMessage message;
    bool first = true;
    for (;;) {
        const std::size_t tab = line.find('\t');
        // Without a further tab this takes the rest, so "a\t" decodes to verb "a" and one empty
        // field.
        auto field = Unescape(line.substr(0, tab));
        if (!field) {
            return std::nullopt;
        }
        if (first) {
            message.verb = std::move(*field);
            first = false;
        } else {
            message.fields.push_back(std::move(*field));
        }
        if (tab == std::string_view::npos) {
            break;
        }
        line.remove_prefix(tab + 1);
    }
    if (message.verb.empty()) {
        return std::nullopt;
    }
    return message;
}

void HostLineReader::Append(const char* data, std::size_t size) {
    m_buffer.append(data, size);
}

std::optional<std::string> HostLineReader::Next() {
    for (;;) {
        const std::size_t nl = m_buffer.find('\n', m_scanned);
        if (nl == std::string::npos) {
            if (m_buffer.size() > kMaxLine) {
                m_buffer.clear();
                // Stays set across calls until a line break arrives, so the line's tail is not
                // returned as a message.
                m_skipping = true;
            }
            // No line break lies before this point, so the next call searches only newly appended
            // bytes.
            m_scanned = m_buffer.size();
            return std::nullopt;
        }
        std::string line = m_buffer.substr(0, nl);
        m_buffer.erase(0, nl + 1);
        m_scanned = 0;
        if (m_skipping) {
            m_skipping = false; // the end of the line that was too long
            continue;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return line;
    }
}

} // namespace platform::web
