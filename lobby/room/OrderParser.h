#pragma once
// The level title of a user: from the game's ranking component when it has one, else from the level
// rule of the game's settings file, else from the built-in level tables of the room's game kind.

#include "platform/base/Types.h"

#include <string>

class CUserItem;
struct tagRoomContext;

class COrderParser {
public:
    // The ranking component's export, called with the C calling convention.
    using GetRankFunc = int (*)(LONG score, LONG win, LONG lose, LONG draw, LONG flee, LONG games,
                                LONG* level, char* text, int size);

    explicit COrderParser(const tagRoomContext& context) : m_Context(context) {}
    virtual ~COrderParser();
    COrderParser(const COrderParser&) = delete;
    COrderParser& operator=(const COrderParser&) = delete;

    // The title text, valid until the next call of any resolver.
    virtual LPCSTR GetTitle(const CUserItem& user);
    // The server title table, which nothing in the lobby sets: no level and no titles.
    virtual int GetLevel(LONG) { return 0; }
    virtual BOOL SetTitleTable(const void*, int) { return TRUE; }
    virtual int GetTitleCount() { return 0; }

    // The level rule "A[100]B[1000]C": the name of the first threshold above the score, or the last
    // name; empty when a bracket is left open. At most 259 bytes.
    static std::string ApplyLevelRule(const std::string& rule, LONG score);

private:
    // The game's folder below the program folder, or "" when the module name is not a bare name.
    std::string GameFolder() const;
    void LoadRankComponent();

    const tagRoomContext& m_Context;
    HMODULE m_hRankModule = nullptr;
    GetRankFunc m_pGetRank = nullptr;
    bool m_bRankTried = false;
    char m_szRankText[32]{};
};
