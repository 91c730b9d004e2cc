#pragma once
// The IM server's byte stream cut into lines. A line ends at '\n'; one that grows past kMaxLine
// bytes without its end is dropped whole (what comes up to the next '\n' is skipped), so a server
// that never ends a line cannot make the buffer grow without limit.

#include <cstddef>
#include <string>
#include <string_view>

class CServerLines {
public:
    static constexpr size_t kMaxLine = 4096;

    // Calls `onLine` with every whole line in what arrived (without its '\n').
    template <class OnLine> void Take(std::string_view bytes, OnLine&& onLine) {
        while (!bytes.empty()) {
            const size_t end = bytes.find('\n');
            const std::string_view part = bytes.substr(0, end);
            if (!m_bSkipping) {
                if (m_strPending.size() + part.size() > kMaxLine) {
                    m_strPending.clear();
                    m_bSkipping = true;
                } else {
                    m_strPending.append(part);
                }
            }
            if (end == std::string_view::npos) {
                return;
            }
            if (!m_bSkipping) {
                onLine(m_strPending);
            }
            m_strPending.clear();
            m_bSkipping = false;
            bytes.remove_prefix(end + 1);
        }
    }
    // The bytes of the line under way that are kept.
    size_t PendingSize() const { return m_strPending.size(); }

private:
    std::string m_strPending;
    bool m_bSkipping = false;
};
