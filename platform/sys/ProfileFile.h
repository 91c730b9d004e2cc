#pragma once
// The text of an INI file as the profile functions see it, with the edits they make. Names are
// compared without regard to ASCII case; names and values are trimmed of blanks and tabs. Lines end
// with LF, with or without CR before it; edits keep every other byte of the file as it was and
// write new lines with CR LF. Where a section appears twice, the first one counts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileFile {
public:
    explicit ProfileFile(std::string content);
    // The lines look into the text: a copy or a move reads its own text again (a short text lives
    // inside the string object and moves with it).
    ProfileFile(const ProfileFile& other) : ProfileFile(other.m_content) {}
    ProfileFile(ProfileFile&& other) : ProfileFile(std::move(other.m_content)) {}
    ProfileFile& operator=(const ProfileFile& other) {
        m_content = other.m_content;
        Parse();
        return *this;
    }
    ProfileFile& operator=(ProfileFile&& other) {
        m_content = std::move(other.m_content);
        Parse();
        return *this;
    }

    const std::string& Content() const { return m_content; }

    // The section names in file order, each once.
    std::vector<std::string> SectionNames() const;
    // The key names of a section in file order, each once; empty when the section is missing.
    std::vector<std::string> KeyNames(std::string_view section) const;
    // The lines of a section, "key=value" trimmed around both, other lines trimmed; comments and
    // blank lines left out.
    std::vector<std::string> SectionLines(std::string_view section) const;
    // The trimmed value of a key, without a pair of matching quotes around it.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Each returns whether the text changed.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

private:
    enum class Kind { Blank, Comment, Section, Key, Other };
    struct Line {
        std::size_t begin;      // first byte of the line
        std::size_t end;        // end of its text, before CR LF or LF
        std::size_t next;       // first byte of the next line
        std::size_t valueBegin; // of a key line: just after its '='
        Kind kind;
        std::string_view name;  // section or key name, trimmed
        std::string_view value; // of a key line, trimmed
    };
    struct Range {
        std::size_t header; // index of the section's header line
        std::size_t end;    // index of the next section's header, or the line count
    };

    void Parse();
    std::optional<Range> FindSection(std::string_view name) const;
    std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;
    void Replace(std::size_t begin, std::size_t end, std::string_view text);

    std::string m_content;
    std::vector<Line> m_lines;
};

} // namespace platform
