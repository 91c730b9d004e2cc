/*
 * Sorts the start-up words into the fields of tagLobbyCommandLine. The number of words separates
 * the forms, while the search for hand-over names runs over all words whatever their number.
 * Fields of a form that does not match stay as the caller passed them, and number text without
 * leading digits reads as 0.
 */
#include "lobby/app/LobbyCommandLine.h"

#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::string_view kAutoLogon = "/AutoLogon:";

long Decimal(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace

tagLobbyCommandLine::~tagLobbyCommandLine() {
    platform::WipeSecret(szPassword, sizeof(szPassword));
}

void ParseLobbyCommandLine(const std::vector<std::string>& words, tagLobbyCommandLine& parsed,
                           int& passwordWord) {
    passwordWord = -1;
    const std::size_t n = words.size();
    if (n == 5 && platform::GbkEqualsNoCase(words[0], "VOZ")) {
        parsed.bOnlyWhenAlone = true;
    }
    // A word that only names a hand-over is not a ticket as well.
    if (n >= 1 && n <= 4 && words[0].find(kAutoLogon) == std::string::npos) {
        parsed.bHasTicket = true;
        platform::CopyGbk(parsed.szTicket, words[0]);
        parsed.bHasKind = true;
        // A missing or empty second word gives 0xFFFF; "12" gives 12 and "x" gives 0.
        parsed.nKind = n >= 2 && !words[1].empty() ? static_cast<int>(Decimal(words[1])) : 0xFFFF;
    }
    for (const std::string& word : words) {
        const std::size_t at = word.find(kAutoLogon);
        if (at != std::string::npos) {
            parsed.handOverNames.push_back(word.substr(at + kAutoLogon.size()));
        }
    }
    if (n >= 6 && words[0].find("ATL") != std::string::npos) {
        parsed.bHasGameLogon = true;
        parsed.dwGameID = static_cast<DWORD>(Decimal(words[1]));
        const std::string& hex = words[2];
        // At most 15 bytes, so the last of the 16 stays the terminator. An odd digit at the end is
        // dropped: "41424" gives two bytes, "AB".
        const std::size_t bytes = std::min<std::size_t>(hex.size() / 2, 15);
        std::fill(std::begin(parsed.szPassword), std::end(parsed.szPassword), '\0');
        for (std::size_t i = 0; i < bytes; ++i) {
            const char pair[3] = {hex[2 * i], hex[2 * i + 1], '\0'};
            const long value = std::strtol(pair, nullptr, 16);
            // A pair worth 0, such as "00" or "zz", ends the password: "410042" leaves "A".
            if (value == 0) {
                break;
            }
            parsed.szPassword[i] = static_cast<char>(value);
        }
        passwordWord = 2;
        parsed.bHasKind = true;
        parsed.nKind = static_cast<int>(Decimal(words[3]));
        parsed.nServer = static_cast<int>(Decimal(words[4]));
        parsed.wTable = static_cast<WORD>(Decimal(words[5]));
    }
}
