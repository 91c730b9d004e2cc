// Every string-table number the two programs use has its text once the program has started: the
// sources of the lobby and of the frame are read for the numbers they name (the string constants and
// what each call that takes a number from the table is given), and each is looked up in the table
// the lobby registers as its first step at start-up. The frame registers no table, so it may name
// none.

#include "lobby/app/LobbyResources.h"
#include "platform/user/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Use {
    UINT id;
    std::string where; // file:line, and what named it
};

struct Scan {
    std::map<std::string, std::set<UINT>> constants; // every `constexpr UINT NAME = number`
    std::vector<Use> uses;
    std::vector<std::string> unknown; // a number argument the scan cannot resolve
};

// The source without its comments (a comment may quote a text, or name a number it does not use).
std::string WithoutComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"' || text[i] == '\'') {
            const char quote = text[i];
            out += text[i];
            for (++i; i < text.size() && text[i] != quote; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    out += text[i++];
                }
                out += text[i];
            }
            if (i < text.size()) {
                out += text[i];
            }
        } else if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            out += '\n';
        } else if (text.compare(i, 2, "/*") == 0) {
            for (i += 2; i < text.size() && text.compare(i, 2, "*/") != 0; ++i) {
                out += text[i] == '\n' ? "\n" : "";
            }
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool IsIdentifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsStringName(const std::string& name) {
    const auto endsWith = [&](const std::string& tail) {
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return name.rfind("IDS_", 0) == 0 || (name.size() > 1 && name[0] == 'k' && endsWith("String"));
}

struct Token {
    std::string text; // an identifier, a number, or one character of punctuation; texts are dropped
    int line;
};

std::vector<Token> Tokens(const std::string& text) {
    std::vector<Token> tokens;
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c; ++i) {
                i += text[i] == '\\' ? 1 : 0;
            }
            ++i;
            tokens.push_back({"\"", line});
        } else if (IsIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c))) {
            size_t end = i;
            while (end < text.size() &&
                   (IsIdentifierStart(text[end]) || std::isdigit(static_cast<unsigned char>(text[end])))) {
                ++end;
            }
            tokens.push_back({text.substr(i, end - i), line});
            i = end;
        } else {
            tokens.push_back({std::string(1, c), line});
            ++i;
        }
    }
    return tokens;
}

std::vector<std::pair<std::string, std::vector<Token>>> Sources(const std::string& folder) {
    std::vector<std::pair<std::string, std::vector<Token>>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            files.emplace_back(std::filesystem::relative(entry.path(), ZB_SOURCE_DIR).string(),
                               Tokens(WithoutComments(text.str())));
        }
    }
    return files;
}

// The arguments of the call whose '(' is at `open`, each as its tokens.
std::vector<std::vector<Token>> Arguments(const std::vector<Token>& tokens, size_t open) {
    std::vector<std::vector<Token>> arguments(1);
    int depth = 0;
    for (size_t i = open; i < tokens.size(); ++i) {
        const std::string& t = tokens[i].text;
        if (t == "(" || t == "[" || t == "{") {
            if (depth++ == 0) {
                continue;
            }
        } else if (t == ")" || t == "]" || t == "}") {
            if (--depth == 0) {
                break;
            }
        } else if (t == "," && depth == 1) {
            arguments.emplace_back();
            continue;
        }
        arguments.back().push_back(tokens[i]);
    }
    return arguments;
}

// A number, or a name (qualified or not), alone as the argument; empty for anything else, such as
// a declaration's parameter or an expression.
std::string Single(const std::vector<Token>& argument) {
    std::string last;
    for (size_t i = 0; i < argument.size(); ++i) {
        const std::string& t = argument[i].text;
        if (t == ":") {
            continue;
        }
        if (!(IsIdentifierStart(t[0]) || std::isdigit(static_cast<unsigned char>(t[0]))) ||
            (i > 0 && argument[i - 1].text != ":")) {
            return {};
        }
        last = t;
    }
    return last;
}

Scan ScanFolder(const std::string& folder) {
    const auto files = Sources(std::string(ZB_SOURCE_DIR) + "/" + folder);
    Scan scan;
    for (const auto& [name, tokens] : files) {
        // constexpr UINT NAME = number ;
        for (size_t i = 0; i + 5 < tokens.size(); ++i) {
            if (tokens[i].text == "constexpr" && tokens[i + 1].text == "UINT" && tokens[i + 3].text == "=" &&
                std::isdigit(static_cast<unsigned char>(tokens[i + 4].text[0])) &&
                tokens[i + 5].text == ";") {
                const UINT value = static_cast<UINT>(std::stoul(tokens[i + 4].text));
                scan.constants[tokens[i + 2].text].insert(value);
                if (IsStringName(tokens[i + 2].text)) {
                    scan.uses.push_back(
                        {value, name + ":" + std::to_string(tokens[i].line) + " " + tokens[i + 2].text});
                }
            }
        }
    }
    // The calls that take a number of the table, which argument it is, and whether that argument can
    // only be a number (AfxMessageBox and the room's ShowMessage have forms that take a text).
    struct Consumer {
        const char* name;
        size_t argument;
        bool strict;
    };
    const Consumer consumers[] = {
        {"LoadString", 1, true},     {"LoadStringA", 1, true},  {"ShowSystemMessageID", 1, true},
        {"AfxMessageBox", 0, false}, {"ShowMessage", 0, false},
    };
    // The forwarders' own parameters: the number comes from their callers, which are scanned.
    const std::set<std::string> forwarded{"id", "stringId", "nID", "nIDPrompt"};
    for (const auto& [name, tokens] : files) {
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            for (const Consumer& consumer : consumers) {
                if (tokens[i].text != consumer.name || tokens[i + 1].text != "(") {
                    continue;
                }
                // CString::LoadString (after a '.') takes the number first.
                const bool member = i > 0 && tokens[i - 1].text == "." && tokens[i].text == "LoadString";
                const size_t index = member ? 0 : consumer.argument;
                const auto arguments = Arguments(tokens, i + 1);
                if (index >= arguments.size()) {
                    continue;
                }
                const std::string argument = Single(arguments[index]);
                const std::string where = name + ":" + std::to_string(tokens[i].line) + " " + argument;
                if (argument.empty()) {
                    continue; // a declaration or an expression
                }
                if (std::isdigit(static_cast<unsigned char>(argument[0]))) {
                    scan.uses.push_back({static_cast<UINT>(std::stoul(argument)), where});
                    continue;
                }
                const auto found = scan.constants.find(argument);
                if (found != scan.constants.end() && (consumer.strict || IsStringName(argument))) {
                    for (UINT value : found->second) {
                        scan.uses.push_back({value, where});
                    }
                } else if ((consumer.strict && forwarded.count(argument) == 0) ||
                           (!consumer.strict && IsStringName(argument))) {
                    scan.unknown.push_back(where);
                }
            }
        }
    }
    return scan;
}

TEST(StringIds, EveryNumberTheLobbyUsesHasItsTextFromTheStart) {
    RegisterLobbyResources(); // the program's first step (CTessivoApp::InitInstance)
    const Scan lobby = ScanFolder("lobby");
    EXPECT_TRUE(lobby.unknown.empty()) << "a number the scan cannot tell: " << lobby.unknown.front();
    std::set<UINT> seen;
    for (const Use& use : lobby.uses) {
        seen.insert(use.id);
        const auto text = platform::user::FindString(use.id);
        EXPECT_TRUE(text.has_value() && !text->empty()) << use.id << " has no text: " << use.where;
    }
    // The scan reads the uses it is meant to: the title, the log-on window's, the card's password
    // question, the fifth room, the frame that never answers, the lobby view's auto-enter.
    for (UINT id : {128u, 57346u, 57354u, 57362u, 57364u, 57370u, 57372u}) {
        EXPECT_EQ(seen.count(id), 1u) << id << " was not found in the lobby's sources";
    }
    // One number, one constant: two names for one text drift apart.
    std::map<UINT, std::string> names;
    for (const auto& [name, values] : lobby.constants) {
        if (IsStringName(name)) {
            EXPECT_EQ(values.size(), 1u) << name << " has two values";
            EXPECT_TRUE(names.emplace(*values.begin(), name).second)
                << *values.begin() << " is both " << names[*values.begin()] << " and " << name;
        }
    }
}

TEST(StringIds, TheFrameWhichRegistersNoTableUsesNoNumber) {
    const Scan frame = ScanFolder("frame");
    EXPECT_TRUE(frame.unknown.empty()) << frame.unknown.front();
    for (const Use& use : frame.uses) {
        ADD_FAILURE() << "the frame has no string table, yet uses " << use.id << ": " << use.where;
    }
}

} // namespace
