/*
 * Turns a user's counters into a title, trying three sources in turn. The ranking component is
 * loaded at the first GetTitle and kept until the resolver goes; once it is there, its answer is
 * final, even an empty one. Otherwise the level rule is read from the game's INI file at each
 * call, and an empty rule leads to the built-in ladder. The component's text lies in the resolver
 * and the other titles in one shared buffer, so a title must be copied before the next is asked
 * for.
 */
#include "lobby/room/OrderParser.h"

#include "lobby/core/levels/LevelLadders.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Library.h"
#include "platform/sys/Profile.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The result of the settings file and the built-in tables, shared by every resolver.
char g_szOrderText[260];

LPCSTR Keep(const std::string& text) {
    platform::CopyGbk(g_szOrderText, text);
    return g_szOrderText;
}

} // namespace

COrderParser::~COrderParser() {
    if (m_hRankModule != nullptr) {
        FreeLibrary(m_hRankModule);
    }
}

std::string COrderParser::GameFolder() const {
    std::string name(m_Context.szModuleName, strnlen(m_Context.szModuleName, sizeof(m_Context.szModuleName)));
    // The game's folder carries the module's short name ("Tictac" of "Tictac.dll"), as the frame
    // loads the module from it; only a bare name may form a path.
    if (name.size() > 4 &&
        platform::GbkEqualsNoCase(std::string_view(name).substr(name.size() - 4), ".dll")) {
        name.resize(name.size() - 4);
    }
    // An empty result makes the callers pass over both the component and the settings file.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/:") != std::string::npos) {
        return {};
    }
    return std::string(g_GlobalSettings.m_szProgramFolder) + name;
}

void COrderParser::LoadRankComponent() {
    // Set before the attempt, so that a failed load is not repeated for every user.
    m_bRankTried = true;
    const std::string folder = GameFolder();
    if (folder.empty()) {
        return;
    }
    m_hRankModule = LoadLibrary((folder + "\\Ordo.dll").c_str());
    if (m_hRankModule == nullptr) {
        return;
    }
    m_pGetRank = ProcAddressAs<GetRankFunc>(m_hRankModule, "GetRank");
    if (m_pGetRank == nullptr) {
        FreeLibrary(m_hRankModule);
        // Back to null, or the destructor would free the module a second time.
        m_hRankModule = nullptr;
    }
}

LPCSTR COrderParser::GetTitle(const CUserItem& user) {
    if (!m_bRankTried) {
        LoadRankComponent();
    }
    if (m_pGetRank != nullptr) {
        LONG level = 0;
        std::memset(m_szRankText, 0, sizeof(m_szRankText));
        // Added as unsigned because signed overflow is undefined; fled games are passed on their
        // own and not counted here.
        const LONG games =
            static_cast<LONG>(static_cast<DWORD>(user.m_lWin) + static_cast<DWORD>(user.m_lLose) +
                              static_cast<DWORD>(user.m_lDraw));
        m_pGetRank(user.m_lScore, user.m_lWin, user.m_lLose, user.m_lDraw, user.m_lFlee, games, &level,
                   m_szRankText, sizeof(m_szRankText));
        m_szRankText[sizeof(m_szRankText) - 1] = 0; // whatever the component left
        return m_szRankText;
    }
    const std::string folder = GameFolder();
    if (!folder.empty()) {
        // The folder starts with the program folder, so cutting that length leaves the short name,
        // and the file is "Tictac\Tictac.INI" below it.
        const std::string shortName = folder.substr(std::strlen(g_GlobalSettings.m_szProgramFolder));
        const std::string ini = folder + "\\" + shortName + ".INI";
        char rule[1024] = {};
        GetPrivateProfileString("GAMEINFO", "level", "", rule, sizeof(rule), ini.c_str());
        if (rule[0] != 0) {
            return Keep(ApplyLevelRule(rule, user.m_lScore));
        }
    }
    const int kind = static_cast<int>(m_Context.dwGameKind);
    return Keep(ClimbLevelLadder(LadderReader::Lobby, kind, user.m_lScore).strTitle);
}

std::string COrderParser::ApplyLevelRule(const std::string& rule, LONG score) {
    // 259 bytes and the closing zero just fill the shared buffer.
    auto cut = [](std::string text) { return text.substr(0, platform::GbkPrefixLength(text, 259)); };
    std::size_t segment = 0;
    for (;;) {
        const std::size_t open = rule.find('[', segment);
        if (open == std::string::npos) {
            return cut(rule.substr(segment));
        }
        const std::size_t close = rule.find(']', open + 1);
        if (close == std::string::npos) {
            return {};
        }
        if (close > open + 1) {
            const std::string number = rule.substr(open + 1, std::min<std::size_t>(close - open - 1, 31));
            const LONG threshold = static_cast<LONG>(std::strtol(number.c_str(), nullptr, 10));
            // With "A[100]B[1000]C" a score of 50 gives "A"; 100 is not above 100, so that score
            // moves on to "B"; 1000 passes both and gets "C" from the rest of the rule. A
            // threshold without a name before it is skipped.
            if (threshold > score && open > segment) {
                return cut(rule.substr(segment, open - segment));
            }
        }
        segment = close + 1;
    }
}
