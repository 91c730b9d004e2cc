// Level texts: the game's ranking component, the game module, the two rules of the game's
// settings file and the built-in ladders, the first that answers; and the room's level table,
// which the panel hears of.

#include "frame/core/QuilletLevels.h"

#include "frame/base/FrameStart.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewInterface.h"
#include "frame/core/ClientUserInfo.h"
#include "frame/core/LevelRules.h"
#include "frame/core/PayloadFields.h"
#include "frame/core/QuilletPartHost.h"
#include "frame/core/UserList.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Library.h"
#include "platform/sys/Profile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kFrameEventLevelText = 14;
constexpr int kScoreTypes = 5;

// What the game module fills when it names the level itself.
struct ModuleLevelRecord {
    // The module writes the level here and the text through pszText, the caller's own buffer of
    // nLength.
    int nLevel;
    char* pszText;
    int nLength;
};

} // namespace

CQuilletLevels::~CQuilletLevels() {
    if (m_hRankModule != nullptr) {
        FreeLibrary(m_hRankModule);
    }
}

// The order of the keys is fixed: GetLevelText reads index 0 for the plain rule and 1 to 3 for the
// extended one. A missing key leaves an empty text.
void CQuilletLevels::LoadTexts(const std::string& settingsFile) {
    static const char* const kKeys[kTexts] = {"level", "extlevel", "extlevelscore", "extlevelset"};
    for (int i = 0; i < kTexts; ++i) {
        GetPrivateProfileString("GameInfo", kKeys[i], "", m_szText[i], kTextSize, settingsFile.c_str());
    }
}

// A table counts as present from here on, even if no entry follows; old entries are hidden by the
// count, not wiped.
void CQuilletLevels::StartTable() {
    m_TablePresent = TRUE;
    m_Count = 0;
}

// Reads kNameBytes bytes from `name` whatever it holds, so the caller must have checked that they
// exist. A full table returns false and stays unchanged.
bool CQuilletLevels::AddLevel(DWORD threshold, const BYTE* name) {
    if (m_Count >= kMaxLevels) {
        return false;
    }
    Entry& entry = m_Entries[m_Count++];
    entry.threshold = threshold;
    std::memcpy(entry.name, name, kNameBytes);
    // Must come before strlen below, since the copied bytes need not contain a terminator.
    entry.name[kNameBytes] = '\0';
    entry.name[platform::GbkPrefixLength(entry.name, std::strlen(entry.name))] = '\0';
    return true;
}

// A second call does not load again. The handle is kept only together with a found GetRank, so
// after a failure a later call tries afresh.
BOOL CQuilletLevels::LoadRankModule() {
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

// Returns the caller's buffer, or null for a null query. Once GetRank is loaded it alone decides:
// an unknown user then gives null, not the next source's answer.
const char* CQuilletLevels::GetLevelText(const tagLevelQuery* query, int* outLevel, char* text, int length) {
    if (query == nullptr) {
        return nullptr;
    }
    if (m_pfnGetRank != nullptr) {
        CClientUserInfo* user = nullptr;
        if (!m_Host.UserList().FindUser(query->wUserIndex, &user)) {
            return nullptr;
        }
        int types[kScoreTypes] = {};
        for (int type = 0; type < kScoreTypes; ++type) {
            user->GetScore(type, &types[type], sizeof(int));
        }
        int level = 0;
        // The sixth argument is the sum of scores 1 to 3: with 10, 4 and 6 it is 20.
        m_pfnGetRank(types[0], types[1], types[2], types[3], types[4], types[1] + types[2] + types[3], &level,
                     text, length);
        if (outLevel != nullptr) {
            *outLevel = level;
        }
        return text;
    }
    if (IModuleGameView* view = m_Host.View(); view != nullptr) {
        // The record lives on this stack frame, so the module has to fill it during the call; a
        // nonzero return means it did.
        ModuleLevelRecord record{0, text, length};
        if (view->vtbl->OnFrameEvent(view, kFrameEventLevelText, query->wUserIndex,
                                     reinterpret_cast<INT_PTR>(&record)) != 0) {
            if (outLevel != nullptr) {
                *outLevel = record.nLevel;
            }
            return text;
        }
    }
    // The plain rule is tried only when the extended one returns false.
    if (frame::GetIniExtLevelName(m_szText[1], m_szText[2], m_szText[3], query->nScore,
                                  static_cast<unsigned>(query->nGames), outLevel, text, length) ||
        frame::GetIniLevelName(m_szText[0], query->nScore, outLevel, text, length)) {
        return text;
    }
    frame::GetBuiltinLevelName(m_Host.GameInfo().gameKind, query->nScore, text, length, outLevel);
    return text;
}

// The payload is a flag, then optionally a count, the thresholds and the names. Four bytes carry
// the flag alone and leave the current table as it is; five to seven empty it.
void CQuilletLevels::OnLevelTable(const BYTE* data, int length) {
    if (data == nullptr || length < 4) {
        return;
    }
    const bool flag = frame::ReadDword(data) != 0;
    // Stored before the game and the panel are called, so both can already read the new value.
    frame::StartValues().roomScoreFlag = flag;
    if (IModuleGameView* view = m_Host.View(); flag && view != nullptr) {
        view->vtbl->OnFrameEvent(view, 12, 0, 0);
    }
    IRightView* panel = m_Host.RightView();
    if (flag && panel != nullptr) {
        panel->vtbl->Command(panel, 4, 0, nullptr);
    }
    if (length > 4) {
        StartTable();
        if (length >= 8) {
            // The names follow all the thresholds the server counted; only what lies inside the
            // payload is taken, and at most 32 entries.
            const long long declared = frame::ReadDword(data + 4);
            // Uses the declared count, not the kept one: with 40 declared the names start at 8 +
            // 160 = 168, though only 32 are taken. 64-bit arithmetic keeps a huge count from
            // overflowing.
            const long long namesAt = 8 + 4 * declared;
            const long long keep = std::min<long long>(declared, kMaxLevels);
            for (long long i = 0; i < keep; ++i) {
                const long long thresholdAt = 8 + 4 * i;
                const long long nameAt = namesAt + kNameBytes * i;
                // Both offsets only grow, so the first entry that does not fit ends the loop;
                // those before it stay.
                if (thresholdAt + 4 > length || nameAt + kNameBytes > length) {
                    break;
                }
                AddLevel(frame::ReadDword(data + thresholdAt), data + nameAt);
            }
        }
    }
    // A table from an earlier message also counts, so users are refreshed even when this one
    // clears the flag.
    if ((flag || IsTablePresent()) && panel != nullptr) {
        for (int chair = 0; chair < CUserList::kMaxChairs; ++chair) {
            panel->vtbl->UpdateUser(panel, m_Host.UserList().GetChairUserIndex(chair));
        }
        WORD others[200];
        // The limit passed must match the size of `others`.
        const int count = m_Host.UserList().ListLookers(-1, others, 200);
        for (int i = 0; i < count; ++i) {
            panel->vtbl->UpdateUser(panel, others[i]);
        }
    }
}
