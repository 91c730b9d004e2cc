#pragma once
// The core's level texts: the game's ranking component ("Ordo.dll" in the game folder), the four
// level rules of the game's settings file, and the room's level table of names by threshold. A
// level text is asked of the ranking component, the game module, the settings file's two rules
// and the built-in ladders, the first that answers.

#include "platform/base/Types.h"

#include <string>

class IQuilletPartHost;
struct tagLevelQuery;

class CQuilletLevels {
public:
    // The level texts of the game's settings file: level, extlevel, extlevelscore, extlevelset.
    static constexpr int kTexts = 4;
    static constexpr int kTextSize = 1024;
    // The room's table holds at most this many names, each of at most this many bytes.
    static constexpr int kMaxLevels = 32;
    static constexpr int kNameBytes = 32;

    explicit CQuilletLevels(IQuilletPartHost& host) : m_Host(host) {}
    ~CQuilletLevels();
    CQuilletLevels(const CQuilletLevels&) = delete;
    CQuilletLevels& operator=(const CQuilletLevels&) = delete;

    // Reads the four rules from the game's settings file ([GameInfo]).
    void LoadTexts(const std::string& settingsFile);
    const char* Text(int which) const { return m_szText[which]; }
    // The ranking component of the game folder only, never one found elsewhere by name.
    BOOL LoadRankModule();
    BOOL IsRankModuleLoaded() const { return m_pfnGetRank != nullptr; }
    const char* GetLevelText(const tagLevelQuery* query, int* outLevel, char* text, int length);

    // The room's level table (sub-command 154: [DWORD room score flag][DWORD count][thresholds]
    // [names]); the game and the panel hear of it.
    void OnLevelTable(const BYTE* data, int length);
    // A new table starts empty; a name is cut inside its bytes and never
    // inside a double-byte character. AddLevel is false once the table is full.
    void StartTable();
    bool AddLevel(DWORD threshold, const BYTE* name);
    BOOL IsTablePresent() const { return m_TablePresent; }
    UINT Count() const { return m_Count; }
    // The table's name at the index, null past its end.
    const char* Name(UINT index) const { return index < m_Count ? m_Entries[index].name : nullptr; }

private:
    struct Entry {
        DWORD threshold;
        char name[kNameBytes + 1];
    };
    using GetRankProc = int (*)(int, int, int, int, int, int, int*, char*, int);

    IQuilletPartHost& m_Host;
    char m_szText[kTexts][kTextSize] = {};
    HMODULE m_hRankModule = nullptr;
    GetRankProc m_pfnGetRank = nullptr;
    Entry m_Entries[kMaxLevels]{};
    UINT m_Count = 0;
    BOOL m_TablePresent = FALSE;
};
