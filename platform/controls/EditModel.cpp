/*
 * Keeps an edit's text as GBK bytes, with the selection, anchor and caret as byte offsets into it.
 * Typed bytes, Backspace and Delete all end in ReplaceSelection, which applies the rules and the
 * limit, splices the text and reports an Outcome; SetText bypasses it and replaces everything. The
 * caret moves through MoveCaret, which derives the selection as the ordered pair of anchor and
 * caret.
 */
#include "platform/controls/EditModel.h"

#include "platform/base/Gbk.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::size_t kLargestLimit = 0x7FFFFFFE;

bool AllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::size_t EditModel::Boundary(std::size_t pos) const {
    pos = std::min(pos, m_text.size());
    return GbkPrefixLength(m_text, pos);
}

// Walks from the start of the text, because a trail byte can have the value of a lead byte and
// looking backwards could not tell them apart. With one single-byte character and then a
// double-byte one, position 3 gives 1.
std::size_t EditModel::PreviousBoundary(std::size_t pos) const {
    std::size_t previous = 0;
    for (std::size_t i = 0; i < pos && i < m_text.size();) {
        previous = i;
        i += IsGbkLeadByte(static_cast<unsigned char>(m_text[i])) && i + 1 < m_text.size() ? 2 : 1;
    }
    return previous;
}

std::size_t EditModel::NextBoundary(std::size_t pos) const {
    if (pos >= m_text.size()) {
        return m_text.size();
    }
    // A lead byte that ends the text counts as one byte, so the step never passes the end.
    const std::size_t step =
        IsGbkLeadByte(static_cast<unsigned char>(m_text[pos])) && pos + 1 < m_text.size() ? 2 : 1;
    return pos + step;
}

void EditModel::SetText(std::string text) {
    m_text = std::move(text);
    m_selStart = m_selEnd = m_anchor = m_caret = 0;
    // Drops a half-typed character, or its lead byte would pair with the next byte typed into the
    // new text.
    m_pendingLead = -1;
    m_modified = false;
}

std::string EditModel::SelectedText() const {
    return m_text.substr(m_selStart, m_selEnd - m_selStart);
}

void EditModel::SetSelection(long start, long end) {
    if (start < 0) {
        m_selStart = m_selEnd = m_anchor = m_caret = m_selEnd;
        return;
    }
    std::size_t s = Boundary(static_cast<std::size_t>(start));
    std::size_t e = end < 0 ? m_text.size() : Boundary(static_cast<std::size_t>(end));
    // Stored before the swap, so the direction survives: (5, 2) selects 2 to 5 with the caret at
    // 2.
    m_anchor = s;
    m_caret = e;
    if (s > e) {
        std::swap(s, e);
    }
    m_selStart = s;
    m_selEnd = e;
}

void EditModel::SetLimit(std::size_t limit) {
    m_limit = limit == 0 ? kLargestLimit : limit;
}

EditModel::Outcome EditModel::ReplaceSelection(const std::string& input, bool typed) {
    Outcome outcome;
    // Only typed input is stopped here; Backspace and Delete pass typed as false and check
    // readOnly themselves.
    if (typed && m_rules.readOnly) {
        outcome.refused = true;
        return outcome;
    }
    std::string text = input;
    if (!m_rules.multiline) {
        // A single line keeps what comes before the first line break.
        const std::size_t lineEnd = text.find_first_of("\r\n");
        if (lineEnd != std::string::npos) {
            text.resize(lineEnd);
        }
    }
    if (m_rules.digitsOnly && typed && !AllDigits(text)) {
        outcome.refused = true;
        return outcome;
    }
    if (m_rules.upperCase) {
        text = GbkToUpper(text);
    } else if (m_rules.lowerCase) {
        text = GbkToLower(text);
    }
    // The selected bytes will go, so they count as room: limit 10, 8 bytes of text and 3 selected
    // leave 5. The comparison keeps the unsigned subtraction from wrapping when SetText stored
    // more than the limit.
    const std::size_t kept = m_text.size() - (m_selEnd - m_selStart);
    const std::size_t room = m_limit > kept ? m_limit - kept : 0;
    if (text.size() > room) {
        text.resize(GbkPrefixLength(text, room));
        outcome.maxText = true;
        // Returns before the splice, so a full edit keeps its selected text.
        if (text.empty()) {
            outcome.refused = true;
            return outcome;
        }
    }
    if (text.empty() && m_selStart == m_selEnd) {
        return outcome;
    }
    m_text.replace(m_selStart, m_selEnd - m_selStart, text);
    m_selStart += text.size();
    m_selEnd = m_anchor = m_caret = m_selStart;
    m_modified = true;
    outcome.changed = true;
    return outcome;
}

EditModel::Outcome EditModel::TypeChar(unsigned char c) {
    // Both bytes go in as one string, so the limit is applied to the whole character. This test
    // comes before the lead byte test because a trail byte may look like a lead byte.
    if (m_pendingLead >= 0) {
        std::string pair{static_cast<char>(m_pendingLead), static_cast<char>(c)};
        m_pendingLead = -1;
        return ReplaceSelection(pair, true);
    }
    if (IsGbkLeadByte(c)) {
        m_pendingLead = c;
        return {};
    }
    if (c == '\r' || c == '\n') {
        if (!m_rules.multiline) {
            return {};
        }
        return ReplaceSelection("\r\n", true);
    }
    // No control character a key makes (Escape, Ctrl with a letter, DEL) ever enters the text.
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
        return {};
    }
    return ReplaceSelection(std::string(1, static_cast<char>(c)), true);
}

EditModel::Outcome EditModel::Backspace() {
    if (m_rules.readOnly) {
        return {false, false, true};
    }
    // With nothing selected, the selection is widened back over one character and then removed
    // like any other.
    if (m_selStart == m_selEnd) {
        if (m_selStart == 0) {
            return {};
        }
        std::size_t from = PreviousBoundary(m_selStart);
        // A line break is one step back.
        if (m_rules.multiline && from > 0 && m_text.compare(from - 1, 2, "\r\n") == 0) {
            --from;
        }
        m_selStart = from;
    }
    return ReplaceSelection("", false);
}

EditModel::Outcome EditModel::Delete() {
    if (m_rules.readOnly) {
        return {false, false, true};
    }
    if (m_selStart == m_selEnd) {
        if (m_selEnd >= m_text.size()) {
            return {};
        }
        // Both bytes of a line break go together, so no lone "\n" is left behind.
        m_selEnd = m_text.compare(m_selEnd, 2, "\r\n") == 0 ? m_selEnd + 2 : NextBoundary(m_selEnd);
    }
    return ReplaceSelection("", false);
}

void EditModel::MoveCaret(std::size_t pos, bool extend) {
    m_caret = pos;
    if (!extend) {
        m_anchor = pos;
    }
    m_selStart = std::min(m_anchor, m_caret);
    m_selEnd = std::max(m_anchor, m_caret);
}

void EditModel::MoveLeft(bool extend) {
    // With a selection and no extend, the caret only collapses to the near edge and does not step
    // further.
    if (!extend && m_selStart != m_selEnd) {
        MoveCaret(m_selStart, false);
        return;
    }
    MoveCaret(PreviousBoundary(m_caret), extend);
}

void EditModel::MoveRight(bool extend) {
    if (!extend && m_selStart != m_selEnd) {
        MoveCaret(m_selEnd, false);
        return;
    }
    MoveCaret(NextBoundary(m_caret), extend);
}

void EditModel::MoveHome(bool extend) {
    MoveCaret(0, extend);
}

void EditModel::MoveEnd(bool extend) {
    MoveCaret(m_text.size(), extend);
}

std::string EditModel::DisplayText(char passwordChar) const {
    if (passwordChar == 0) {
        return m_text;
    }
    std::size_t characters = 0;
    // Steps by character, not byte, so a double-byte character shows as one password character.
    for (std::size_t i = 0; i < m_text.size(); i = NextBoundary(i)) {
        ++characters;
    }
    return std::string(characters, passwordChar);
}

int EditModel::LineCount() const {
    if (!m_rules.multiline) {
        return 1;
    }
    // Counts breaks, not wrapped rows: "a\r\nb\r\n" has 3 lines, the last one empty.
    int lines = 1;
    for (std::size_t at = m_text.find("\r\n"); at != std::string::npos; at = m_text.find("\r\n", at + 2)) {
        ++lines;
    }
    return lines;
}

} // namespace platform
