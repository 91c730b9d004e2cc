/*
 * Runs ParseLobbyCommandLine over a table of word lists and compares every parsed field with the
 * row's expectation. The rows cover the ticket form, the game log-on form, the form that only
 * counts when alone, and hand-over words, which may stand among the others.
 */
#include "lobby/app/LobbyCommandLine.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// One command line and what it must parse to. In the game log-on form the words after the marker
// are game id, password in hex, kind, server and table: "ATL 77 4142 5 7 3" gives game 77,
// password "AB", kind 5, server 7, table 3.
struct Case {
    std::vector<std::string> words;
    bool onlyWhenAlone;
    std::optional<std::string> ticket;
    int kind; // -1: left alone
    DWORD gameId;
    std::string password;
    int server;
    WORD table;
    // In the order given; a word with nothing after the colon still yields an empty name.
    std::vector<std::string> handOvers;
};

TEST(LobbyCommandLineTest, TheForms) {
    const std::string forty(40, '4'); // 0x44 twenty times: 15 bytes kept
    const Case cases[] = {
        {{}, false, std::nullopt, -1, 0, "", 0, 0, {}},
        {{"T"}, false, "T", 0xFFFF, 0, "", 0, 0, {}},
        {{"T", "12"}, false, "T", 12, 0, "", 0, 0, {}},
        {{"T", ""}, false, "T", 0xFFFF, 0, "", 0, 0, {}},
        {{"T", "x"}, false, "T", 0, 0, "", 0, 0, {}}, // not a number reads as 0
        {{std::string(300, 't')}, false, std::string(255, 't'), 0xFFFF, 0, "", 0, 0, {}},
        {{"ATL", "77", "4142", "5", "7", "3"}, false, std::nullopt, 5, 77, "AB", 7, 3, {}},
        {{"xATLx", "1", forty, "2", "3", "4", "extra"},
         false,
         std::nullopt,
         2,
         1,
         std::string(15, 'D'),
         3,
         4,
         {}},
        {{"ATL", "9", "41004200", "1", "1", "1"}, false, std::nullopt, 1, 9, "A", 1, 1, {}}, // a zero pair
                                                                                             // ends it
        {{"ATL", "9", "41zz42", "1", "1", "1"}, false, std::nullopt, 1, 9, "A", 1, 1, {}},   // so does a
                                                                                             // non-number
        {{"atl", "9", "41", "1", "1", "1"}, false, std::nullopt, -1, 0, "", 0, 0, {}}, // "ATL" in exact case
                                                                                       // only
        {{"VOZ", "a", "b", "c", "d"}, true, std::nullopt, -1, 0, "", 0, 0, {}},
        {{"voz", "a", "b", "c", "d"}, true, std::nullopt, -1, 0, "", 0, 0, {}},
        {{"VOZ", "a", "b", "c"}, false, "VOZ", 0, 0, "", 0, 0, {}},
        // A lone hand-over is only a hand-over, not also a ticket.
        {{"/AutoLogon:Shared01"}, false, std::nullopt, -1, 0, "", 0, 0, {"Shared01"}},
        {{"T", "/AutoLogon:"}, false, "T", 0, 0, "", 0, 0, {""}},
        {{"T", "3", "x/AutoLogon:N1", "/AutoLogon:N2"}, false, "T", 3, 0, "", 0, 0, {"N1", "N2"}},
    };
    for (const Case& c : cases) {
        std::string all;
        for (const auto& w : c.words) {
            // Cut to 20 characters so that the 300-letter ticket does not flood a failure message.
            all += "[" + w.substr(0, 20) + "]";
        }
        SCOPED_TRACE(all);
        tagLobbyCommandLine parsed;
        // A value the parser never gives, so the -1 expected below must have been written by the
        // call.
        int passwordWord = 99;
        ParseLobbyCommandLine(c.words, parsed, passwordWord);
        EXPECT_EQ(c.onlyWhenAlone, parsed.bOnlyWhenAlone);
        EXPECT_EQ(c.ticket.has_value(), parsed.bHasTicket);
        // Rows without a ticket also require the text to be empty.
        EXPECT_EQ(c.ticket.value_or(""), parsed.szTicket);
        EXPECT_EQ(c.kind != -1, parsed.bHasKind);
        // The number is compared only where a kind is expected; otherwise the flag alone counts.
        if (c.kind != -1) {
            EXPECT_EQ(c.kind, parsed.nKind);
        }
        EXPECT_EQ(c.gameId, parsed.dwGameID);
        EXPECT_EQ(c.password, std::string(parsed.szPassword));
        EXPECT_EQ(c.server, parsed.nServer);
        EXPECT_EQ(c.table, parsed.wTable);
        EXPECT_EQ(c.handOvers, parsed.handOverNames);
        // The password is the word at index 2, counted from 0, in each game log-on row.
        EXPECT_EQ(parsed.bHasGameLogon ? 2 : -1, passwordWord);
    }
}

} // namespace
