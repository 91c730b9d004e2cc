/*
 * Keeps an INI text as one string plus a table of its lines, and answers lookups and edits from
 * that table. FindSection gives a range of line indexes, and FindKey searches inside it. The names
 * and values in the table are views into m_content, so the two must change together: edits take
 * byte offsets from the table and hand them to Replace, which splices the text and parses it
 * again. Nothing here touches a file.
 */
#include "platform/sys/ProfileFile.h"

#include "platform/base/Gbk.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view kBlanks = " \t";

// The result is a view into the same buffer, which Parse relies on to work out valueBegin. Blanks
// alone give a view with no buffer, so test for empty before using data().
std::string_view Trim(std::string_view text) {
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// The first spelling met is kept: "Video" followed by "VIDEO" leaves only "Video".
void AddOnce(std::vector<std::string>& names, std::string_view name) {
    bool known = std::any_of(names.begin(), names.end(),
                             [&](const std::string& n) { return GbkEqualsNoCase(n, name); });
    if (!known) {
        names.emplace_back(name);
    }
}

// What goes before a line added at `at`: the line end that the text before it lacks. A last line
// that ends in a bare CR gets only its LF, so that it keeps its value.
std::string_view LineEndBefore(std::string_view text, std::size_t at) {
    if (at == 0 || text[at - 1] == '\n') {
        return {};
    }
    return text[at - 1] == '\r' ? "\n" : "\r\n";
}

} // namespace

ProfileFile::ProfileFile(std::string content) : m_content(std::move(content)) {
    Parse();
}

void ProfileFile::Parse() {
    m_lines.clear();
    std::string_view text(m_content);
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t lf = text.find('\n', begin);
        std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        // The CR is cut even when no LF follows, as on a last line "a=1\r". `end > begin` keeps
        // the test from reading before the line's start.
        if (end > begin && text[end - 1] == '\r') {
            --end;
        }
        Line line{begin, end, next, 0, Kind::Blank, {}, {}};
        std::string_view body = Trim(text.substr(begin, end - begin));
        if (body.empty()) {
            line.kind = Kind::Blank;
        } else if (body.front() == ';') {
            line.kind = Kind::Comment;
        } else if (body.front() == '[') {
            line.kind = Kind::Section;
            std::string_view inner = body.substr(1);
            // Without a ']' the name is the whole rest of the line, so "[abc" still opens section
            // abc.
            line.name = Trim(inner.substr(0, inner.find(']')));
        } else if (std::size_t eq = body.find('='); eq != std::string_view::npos) {
            line.kind = Kind::Key;
            line.name = Trim(body.substr(0, eq));
            line.value = Trim(body.substr(eq + 1));
            // Body is trimmed, so its offset comes from the pointers: for "  k = v" at the start
            // of the text, body begins at 2 and eq is 2, which gives 5.
            line.valueBegin = static_cast<std::size_t>(body.data() - text.data()) + eq + 1;
        } else {
            line.kind = Kind::Other;
            line.name = body;
        }
        m_lines.push_back(line);
        begin = next;
    }
}

// A range ends at the next header, whatever its name, so a later section of the same name is not
// joined to it. Keys above the first header belong to no range.
std::optional<ProfileFile::Range> ProfileFile::FindSection(std::string_view name) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != Kind::Section || !GbkEqualsNoCase(m_lines[i].name, Trim(name))) {
            continue;
        }
        std::size_t end = i + 1;
        while (end < m_lines.size() && m_lines[end].kind != Kind::Section) {
            ++end;
        }
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> ProfileFile::FindKey(const Range& range, std::string_view key) const {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        if (m_lines[i].kind == Kind::Key && GbkEqualsNoCase(m_lines[i].name, Trim(key))) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<std::string> ProfileFile::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        if (line.kind == Kind::Section) {
            AddOnce(names, line.name);
        }
    }
    return names;
}

std::vector<std::string> ProfileFile::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (auto range = FindSection(section)) {
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            if (m_lines[i].kind == Kind::Key) {
                AddOnce(names, m_lines[i].name);
            }
        }
    }
    return names;
}

std::vector<std::string> ProfileFile::SectionLines(std::string_view section) const {
    std::vector<std::string> lines;
    if (auto range = FindSection(section)) {
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            const Line& line = m_lines[i];
            if (line.kind == Kind::Key) {
                // Quotes around the value stay here, unlike in Value, and a key that occurs twice
                // is listed twice.
                lines.push_back(std::string(line.name) + "=" + std::string(line.value));
            } else if (line.kind == Kind::Other) {
                lines.emplace_back(line.name);
            }
        }
    }
    return lines;
}

std::optional<std::string> ProfileFile::Value(std::string_view section, std::string_view key) const {
    auto range = FindSection(section);
    if (!range) {
        return std::nullopt;
    }
    auto index = FindKey(*range, key);
    if (!index) {
        return std::nullopt;
    }
    std::string_view value = m_lines[*index].value;
    // The length test leaves a lone quote as it is and keeps size() - 2 from wrapping around.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// Line references, indexes and ranges taken before this call are stale after it. The offsets come
// by value, so callers may pass fields of a Line that Parse then destroys.
void ProfileFile::Replace(std::size_t begin, std::size_t end, std::string_view text) {
    m_content.replace(begin, end - begin, text);
    Parse();
}

bool ProfileFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    auto range = FindSection(section);
    if (!range) {
        std::string text(LineEndBefore(m_content, m_content.size()));
        text += "[" + std::string(section) + "]\r\n" + std::string(key) + "=" + std::string(value) + "\r\n";
        Replace(m_content.size(), m_content.size(), text);
        return true;
    }
    if (auto index = FindKey(*range, key)) {
        const Line& line = m_lines[*index];
        // Keep the line as it was up to its '=', blanks included.
        if (std::string_view(m_content).substr(line.valueBegin, line.end - line.valueBegin) == value) {
            return false;
        }
        // The line end lies outside the span and stays as it was. Blanks after the '=' lie inside
        // it: setting v on "k= v" gives "k=v".
        Replace(line.valueBegin, line.end, value);
        return true;
    }
    // After the section's last line that is not blank, so that blank lines before the next
    // section stay where they are.
    std::size_t after = range->header;
    // With no other line found, the key goes right below the header. In "[a]\r\nx=1\r\n\r\n[b]"
    // the last line kept is x=1, whose next is 10, so the new key goes in at offset 10, before the
    // blank line.
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (m_lines[i].kind != Kind::Blank) {
            after = i;
        }
    }
    const Line& line = m_lines[after];
    std::string text(LineEndBefore(m_content, line.next));
    text += std::string(key) + "=" + std::string(value) + "\r\n";
    Replace(line.next, line.next, text);
    return true;
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
    auto range = FindSection(section);
    if (!range) {
        return false;
    }
    auto index = FindKey(*range, key);
    if (!index) {
        return false;
    }
    Replace(m_lines[*index].begin, m_lines[*index].next, {});
    return true;
}

bool ProfileFile::DeleteSection(std::string_view section) {
    bool changed = false;
    // Replace rebuilds the table, so each round searches anew, and the loop ends because each
    // round removes a header. Later sections of the same name go too, with their comments and
    // blank lines.
    while (auto range = FindSection(section)) {
        std::size_t end = range->end < m_lines.size() ? m_lines[range->end].begin : m_content.size();
        Replace(m_lines[range->header].begin, end, {});
        changed = true;
    }
    return changed;
}

} // namespace platform
