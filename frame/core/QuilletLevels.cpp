// Level texts: the game's ranking component, the game module, the two rules of the game's
// settings file and the built-in ladders, the first that answers.

#include "frame/base/FrameStart.h"
#include "frame/core/LevelRules.h"
#include "frame/core/Quillet.h"
#include "platform/sys/Library.h"

#include <cstring>

namespace {

constexpr int kFrameEventLevelText = 14;
constexpr int kScoreTypes = 5;

// What the game module fills when it names the level itself.
struct ModuleLevelRecord {
    int nLevel;
    char* pszText;
    int nLength;
};

} // namespace

BOOL CQuillet::LoadRankModule() {
    if (m_hRankModule != nullptr) {
        return m_pfnGetRank != nullptr;
    }
    // Only the game's own folder: never a component found elsewhere by name.
    m_hRankModule = LoadLibrary((frame::StartValues().gameFolder + "\\Ordo.dll").c_str());
    if (m_hRankModule == nullptr) {
        return FALSE;
    }
    m_pfnGetRank = ProcAddressAs<GetRankProc>(m_hRankModule, "GetRank");
    if (m_pfnGetRank == nullptr) {
        FreeLibrary(m_hRankModule);
        m_hRankModule = nullptr;
        return FALSE;
    }
    return TRUE;
}

const char* CQuillet::GetLevelText(const tagLevelQuery* query, int* outLevel, char* text, int length) {
    if (query == nullptr) {
        return nullptr;
    }
    if (m_pfnGetRank != nullptr) {
        CClientUserInfo* user = nullptr;
        if (!m_UserList.FindUser(query->wUserIndex, &user)) {
            return nullptr;
        }
        int types[kScoreTypes] = {};
        for (int type = 0; type < kScoreTypes; ++type) {
            user->GetScore(type, &types[type], sizeof(int));
        }
        int level = 0;
        m_pfnGetRank(types[0], types[1], types[2], types[3], types[4],
                                        types[1] + types[2] + types[3], &level, text, length);
        if (outLevel != nullptr) {
            *outLevel = level;
        }
        return text;
    }
    if (m_View != nullptr) {
        ModuleLevelRecord record{0, text, length};
        if (m_View->vtbl->OnFrameEvent(m_View, kFrameEventLevelText, query->wUserIndex,
                                       reinterpret_cast<INT_PTR>(&record)) != 0) {
            if (outLevel != nullptr) {
                *outLevel = record.nLevel;
            }
            return text;
        }
    }
    if (frame::GetIniExtLevelName(m_szLevelText[1], m_szLevelText[2], m_szLevelText[3], query->nScore,
                                  static_cast<unsigned>(query->nGames), outLevel, text, length) ||
        frame::GetIniLevelName(m_szLevelText[0], query->nScore, outLevel, text, length)) {
        return text;
    }
    frame::GetBuiltinLevelName(m_GameInfo.gameKind, query->nScore, text, length, outLevel);
    return text;
}
