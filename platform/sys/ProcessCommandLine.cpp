#include "platform/sys/ProcessCommandLine.h"

#include "platform/base/Gbk.h"

#include <fstream>
#include <iterator>

namespace platform {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// One byte, or both bytes of a double-byte character, from `text` at `i` to `out`; the new index.
// A lead byte takes the next byte only when that can end a character: a lone lead byte before a
// quote or a blank would otherwise swallow it, and no quoting could give such an argument back.
std::size_t CopyCharacter(std::string_view text, std::size_t i, std::string& out) {
    out += text[i];
    if (IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
        IsGbkTrailByte(static_cast<unsigned char>(text[i + 1]))) {
        out += text[i + 1];
        return i + 2;
    }
    return i + 1;
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    // The program.
    std::string program;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
        if (line[i] == '"') {
            quoted = !quoted;
            ++i;
        } else {
            i = CopyCharacter(line, i, program);
        }
    }
    arguments.push_back(std::move(program));
    // The arguments.
    for (;;) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        std::string argument;
        quoted = false;
        while (i < line.size() && (quoted || !IsBlank(line[i]))) {
            std::size_t slashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++slashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                argument.append(slashes / 2, '\\');
                if (slashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    argument += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
                continue;
            }
            argument.append(slashes, '\\');
            if (i < line.size() && (quoted || !IsBlank(line[i]))) {
                i = CopyCharacter(line, i, argument);
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::string QuoteCommandLineArgument(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) {
        return std::string(argument);
    }
    std::string out = "\"";
    std::size_t slashes = 0;
    bool loneLead = false; // the last byte out is a lead byte that no trail byte follows
    for (std::size_t i = 0; i < argument.size();) {
        char c = argument[i];
        if (c == '\\') {
            ++slashes;
            out += c;
            ++i;
            loneLead = false;
            continue;
        }
        if (c == '"' && loneLead) {
            // A backslash behind a lone lead byte would join it as its trail byte: the quote is
            // doubled instead, which inside quotes gives one literal quote as well.
            out += '"';
        } else if (c == '"') {
            // The backslashes before a quote are doubled, and the quote itself escaped.
            out.append(slashes + 1, '\\');
        }
        slashes = 0;
        const std::size_t next = CopyCharacter(argument, i, out);
        loneLead = next == i + 1 && IsGbkLeadByte(static_cast<unsigned char>(c));
        i = next;
    }
    // Backslashes before the closing quote are doubled too.
    out.append(slashes, '\\');
    out += '"';
    return out;
}

const std::vector<std::string>& CommandLineArguments() {
    static const std::vector<std::string> arguments = [] {
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.find('\0', start);
            if (end == std::string::npos) {
                end = all.size();
            }
            out.push_back(Utf8ToGbk(std::string_view(all).substr(start, end - start)));
            start = end + 1;
        }
        return out;
    }();
    return arguments;
}

} // namespace platform

LPSTR GetCommandLineA() {
    static std::string line = [] {
        std::string out;
        const auto& arguments = platform::CommandLineArguments();
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (i == 0) {
                out += arguments[0].find_first_of(" \t") == std::string::npos ? arguments[0]
                                                                              : "\"" + arguments[0] + "\"";
            } else {
                out += ' ' + platform::QuoteCommandLineArgument(arguments[i]);
            }
        }
        return out;
    }();
    return line.data();
}
