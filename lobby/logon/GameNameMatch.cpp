#include "lobby/logon/GameNameMatch.h"

#include <cstring>

namespace {

constexpr std::size_t kMaxInitials = 15;

// The first GB2312 code of each initial, in order; a letter runs up to the code before the next
// one, the last up to kLastCode. The letters i, u and v start no syllable.
struct InitialRange {
    unsigned code;
    char letter;
};
constexpr InitialRange kInitials[] = {
    {0xB0A1, 'a'}, {0xB0C5, 'b'}, {0xB2C1, 'c'}, {0xB4EE, 'd'}, {0xB6EA, 'e'}, {0xB7A2, 'f'},
    {0xB8C1, 'g'}, {0xB9FE, 'h'}, {0xBBF7, 'j'}, {0xBFA6, 'k'}, {0xC0AC, 'l'}, {0xC2E8, 'm'},
    {0xC4C3, 'n'}, {0xC5B6, 'o'}, {0xC5BE, 'p'}, {0xC6DA, 'q'}, {0xC8BB, 'r'}, {0xC8F6, 's'},
    {0xCBFA, 't'}, {0xCDDA, 'w'}, {0xCEF4, 'x'}, {0xD1B9, 'y'}, {0xD4D1, 'z'},
};
constexpr unsigned kLastCode = 0xD7F9;

char InitialOf(unsigned code) {
    if (code < kInitials[0].code || code > kLastCode) {
        return '\0';
    }
    char letter = '\0';
    for (const InitialRange& range : kInitials) {
        if (code < range.code) {
            break;
        }
        letter = range.letter;
    }
    return letter;
}

// Whether `text` is in `name` starting at a whole character, so that the bytes of two neighbouring
// double-byte characters never match a third one.
bool ContainsAtCharacter(LPCSTR name, LPCSTR text) {
    const std::size_t length = std::strlen(text);
    for (std::size_t i = 0; name[i] != 0; i += (name[i] & 0x80) && name[i + 1] != 0 ? 2 : 1) {
        if (std::strncmp(name + i, text, length) == 0) {
            return true;
        }
    }
    return length == 0;
}

} // namespace

std::string GameNameInitials(LPCSTR name) {
    std::string initials;
    if (name == nullptr) {
        return initials;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    for (std::size_t i = 0; bytes[i] != 0 && initials.size() < kMaxInitials; ++i) {
        const unsigned char byte = bytes[i];
        if (byte >= 0x30 && byte <= 0x7A) {
            initials.push_back(static_cast<char>(byte));
        } else if (byte & 0x80) {
            if (bytes[i + 1] == 0) {
                break; // a lead byte without its second byte
            }
            const char letter = InitialOf((static_cast<unsigned>(byte) << 8) | bytes[i + 1]);
            if (letter == '\0') {
                break;
            }
            initials.push_back(letter);
            ++i;
        }
    }
    return initials;
}

int MatchGameName(LPCSTR name, LPCSTR text) {
    if (name == nullptr || text == nullptr) {
        return 0;
    }
    if (ContainsAtCharacter(name, text)) {
        return 1;
    }
    return GameNameInitials(name).find(text) != std::string::npos ? 1 : 0;
}
