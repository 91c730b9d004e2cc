/*
 * Keeps distinct lines in order of arrival and moves one index over them; an index equal to the
 * line count selects no line.
 */
#include "frame/panels/ChatHistory.h"

#include <algorithm>

void CChatHistory::Add(const char* line) {
    if (line == nullptr || std::find(m_Lines.begin(), m_Lines.end(), line) != m_Lines.end()) {
        return;
    }
    m_Lines.emplace_back(line);
    m_nCursor = static_cast<int>(m_Lines.size());
}

std::string CChatHistory::Previous() {
    if (m_Lines.empty()) {
        return {};
    }
    if (--m_nCursor < 0) {
        m_nCursor = static_cast<int>(m_Lines.size());
        return {};
    }
    return m_Lines[m_nCursor];
}

std::string CChatHistory::Next() {
    if (m_Lines.empty()) {
        return {};
    }
    const int count = static_cast<int>(m_Lines.size());
    ++m_nCursor;
    if (m_nCursor == count) {
        return {};
    }
    if (m_nCursor > count) {
        m_nCursor = 0;
    }
    return m_Lines[m_nCursor];
}

bool CChatHistory::Remove(const char* line) {
    if (line == nullptr) {
        return true;
    }
    const auto found = std::find(m_Lines.begin(), m_Lines.end(), line);
    if (found != m_Lines.end() && found - m_Lines.begin() == m_nCursor) {
        // The cursor stays, so it now points at the line that followed, or past the end.
        m_Lines.erase(found);
    }
    return true;
}
