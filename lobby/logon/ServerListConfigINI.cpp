/*
 * Reads ServerListConfig.ini into two fixed tables, the types to expand and the colours of kinds,
 * and answers lookups from them. Load clears both tables first, so a repeated load keeps no old
 * entries. In both tables -1 marks the end of the used entries, and the lookups stop there.
 */
#include "lobby/logon/ServerListConfigINI.h"

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr COLORREF NO_COLOUR = static_cast<COLORREF>(-1);

} // namespace

void CServerListConfigINI::Clear() {
    std::fill(std::begin(m_anExpandType), std::end(m_anExpandType), -1);
    std::fill(std::begin(m_aKindColor), std::end(m_aKindColor), KindColor{-1, NO_COLOUR, NO_COLOUR});
}

COLORREF CServerListConfigINI::ReadColour(LPCSTR key) const {
    // The text is owned here and freed with delete[] on return.
    const std::unique_ptr<char[]> text(GetString("ColorKind", key));
    COLORREF colour = NO_COLOUR;
    int red = 0;
    int green = 0;
    int blue = 0;
    if (text != nullptr && std::sscanf(text.get(), "RGB(%d,%d,%d)", &red, &green, &blue) == 3) {
        // Red goes in the lowest byte: "RGB(255,128,0)" becomes 0x0080FF. Each part is cut to its
        // low eight bits, so 256 counts as 0.
        colour = static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
    }
    return colour;
}

void CServerListConfigINI::Load() {
    Clear();
    Open((std::string(g_SettingsFiles.ProgramFolder()) + "\\ServerListConfig.ini").c_str());
    int count = 0;
    GetInt("ExpandType", "Count", count);
    // The count comes from the file; the clamp keeps the loop's writes to indexes 0 to 15, and a
    // negative count reads nothing.
    count = std::clamp(count, 0, 16);
    char key[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(key, sizeof key, "TypeID%d", i);
        int value = -1;
        GetInt("ExpandType", key, value);
        m_anExpandType[i] = value;
    }
    count = 0;
    GetInt("ColorKind", "Count", count);
    count = std::clamp(count, 0, 255);
    for (int i = 0; i < count; ++i) {
        std::snprintf(key, sizeof key, "Kind%d", i);
        int kind = -1;
        GetInt("ColorKind", key, kind);
        m_aKindColor[i].nKindID = kind;
        std::snprintf(key, sizeof key, "ColorText%d", i);
        m_aKindColor[i].crText = ReadColour(key);
        std::snprintf(key, sizeof key, "ColorBG%d", i);
        m_aKindColor[i].crBack = ReadColour(key);
    }
}

// On FALSE both outputs keep the caller's values. On TRUE either may be NO_COLOUR, when its text
// was absent or not in the RGB form.
BOOL CServerListConfigINI::GetKindColors(DWORD kindID, COLORREF& text, COLORREF& background) const {
    for (const KindColor& entry : m_aKindColor) {
        if (entry.nKindID == -1) {
            break;
        }
        if (static_cast<DWORD>(entry.nKindID) == kindID) {
            text = entry.crText;
            background = entry.crBack;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CServerListConfigINI::IsExpandType(DWORD typeID) const {
    for (int type : m_anExpandType) {
        if (type == -1) {
            break;
        }
        if (static_cast<DWORD>(type) == typeID) {
            return TRUE;
        }
    }
    return FALSE;
}
