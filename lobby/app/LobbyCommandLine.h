#pragma once
// The lobby's command-line forms, read from the words after the program's name:
// - five words, the first "VOZ" in any case: start only when no lobby runs yet;
// - one to four words: a log-on ticket and, optionally, the game kind to enter;
// - six words or more with "ATL" in the first: log on by game ID with a password given as
//   hexadecimal bytes, then enter a kind, a server and a table;
// - any word holding "/AutoLogon:" names an automatic log-on hand-over.

#include "platform/base/Types.h"

#include <string>
#include <vector>

struct tagLobbyCommandLine {
    tagLobbyCommandLine() = default;
    ~tagLobbyCommandLine(); // wipes the password
    tagLobbyCommandLine(const tagLobbyCommandLine&) = delete;
    tagLobbyCommandLine& operator=(const tagLobbyCommandLine&) = delete;

    bool bOnlyWhenAlone = false; // the "VOZ" form
    bool bHasTicket = false;
    char szTicket[256] = {};
    bool bHasGameLogon = false; // the "ATL" form
    bool bHasKind = false;
    int nKind = 0xFFFF;
    DWORD dwGameID = 0;
    char szPassword[16] = {}; // never logged or shown
    int nServer = 0;
    WORD wTable = 0;
    std::vector<std::string> handOverNames; // the text behind each "/AutoLogon:"
};

// Fills `parsed` from the words; `passwordWord` is set to the index of the word that carried the
// password (so that the caller can wipe it), or -1.
void ParseLobbyCommandLine(const std::vector<std::string>& words, tagLobbyCommandLine& parsed,
                           int& passwordWord);
