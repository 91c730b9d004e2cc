/*
 * Moves a set of font values and effect switches between memory and an ini file. Load sets the
 * path on first use and then replaces the fields from the file; Save does nothing until SetPath or
 * Load has set that path. The effects count as present only while cbPresent is nonzero, which
 * decides both what Save writes for them and whether GetEffects copies anything.
 */
#include "frame/panels/ChatColor.h"

#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/sys/Profile.h"

#include <cstring>
#include <string>

namespace {

constexpr char kSection[] = "FontInfo";

// A missing key reads as 0, so a switch absent from the file loads as off.
int Read(const char* key, const char* file) {
    return static_cast<int>(GetPrivateProfileInt(kSection, key, 0, file));
}

void Write(const char* key, long long value, const char* file) {
    WritePrivateProfileString(kSection, key, platform::FormatString("%lld", value).c_str(), file);
}

} // namespace

void CChatColor::SetPath() {
    const std::string path = platform::UserDataFolder() + "\\ChatHistory\\ChatColorInfo.ini";
    platform::CopyGbk(m_szFile, path);
    m_bFileSet = TRUE;
}

// Existence is tested by reading the file, so one that cannot be read counts as missing.
BOOL CChatColor::FileExists(LPCSTR path) {
    std::string content;
    return path != nullptr && platform::ReadWholeFile(platform::ResolvePath(path), content);
}

BOOL CChatColor::Load() {
    if (!m_bFileSet) {
        SetPath();
    }
    if (!FileExists(m_szFile)) {
        return FALSE;
    }
    m_crColor = static_cast<COLORREF>(Read("color", m_szFile));
    m_nSize = Read("size", m_szFile);
    m_bBold = Read("bold", m_szFile) != 0;
    m_bItalic = Read("italic", m_szFile) != 0;
    m_bUnderline = Read("underline", m_szFile) != 0;
    m_Effects.nEngrave = Read("diaoke", m_szFile) != 0;
    m_Effects.nFlame = Read("huoyan", m_szFile) != 0;
    m_Effects.nRolling = Read("gundong", m_szFile) != 0;
    // Not stored in the file but derived again: set when at least one of the three effects is on.
    m_Effects.cbPresent = m_Effects.nEngrave || m_Effects.nFlame || m_Effects.nRolling;
    return TRUE;
}

void CChatColor::Save() {
    if (!m_bFileSet) {
        return;
    }
    if (!FileExists(m_szFile)) {
        const std::string linux = platform::ResolvePath(m_szFile);
        platform::WriteFileAtomically(linux, "[FontInfo]\r\n");
    }
    const bool effects = m_Effects.cbPresent != 0;
    Write("color", m_crColor, m_szFile);
    Write("size", m_nSize, m_szFile);
    Write("bold", m_bBold, m_szFile);
    Write("italic", m_bItalic, m_szFile);
    Write("underline", m_bUnderline, m_szFile);
    // Without cbPresent all three go out as 0, whatever values the block still holds.
    Write("diaoke", effects ? m_Effects.nEngrave : 0, m_szFile);
    Write("huoyan", effects ? m_Effects.nFlame : 0, m_szFile);
    Write("gundong", effects ? m_Effects.nRolling : 0, m_szFile);
}

void CChatColor::GetEffects(tagChatEffect* out) const {
    if (out != nullptr && m_Effects.cbPresent != 0) {
        std::memcpy(out, &m_Effects, sizeof(m_Effects));
    }
}

void CChatColor::SetEffects(const tagChatEffect* effects) {
    if (effects != nullptr) {
        std::memcpy(&m_Effects, effects, sizeof(m_Effects));
    }
}
