/*
 * Finds the skin folder and fills the shared record of sizes and colours from its "skin.ini".
 * ChooseSkin sets the folder first and then calls Load, which builds its path through SkinFile
 * from that same folder string, so the order matters. If the first folder fails, the folder is
 * replaced before the second try, and later SkinFile calls therefore point into the fallback
 * folder too.
 */
#include "frame/base/SkinDefs.h"

#include "platform/base/Gbk.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Profile.h"

#include <cstring>

CSkinDefs g_SkinDefs;

namespace {

constexpr char kSection[] = "skin";
constexpr BYTE kDefaultSplitterWidth = 10;
// The skin word is at most 15 characters of its 16-byte field.
constexpr std::size_t kSkinWordSize = 16;

// A local static is built on first use, so the folder can be used even while other files' globals
// are still being constructed.
std::string& Folder() {
    static std::string folder;
    return folder;
}

} // namespace

BOOL CSkinDefs::Load() {
    if (m_bLoaded) {
        return TRUE;
    }
    // Checked up front because GetPrivateProfileInt gives the default 0 for a missing file just as
    // for a missing key, so the reads alone could not tell ChooseSkin to fall back.
    const std::string file = frame::SkinFile("skin.ini");
    if (!PathFileExists(file.c_str())) {
        return FALSE;
    }
    const auto read = [&file](const char* key) {
        return static_cast<int>(GetPrivateProfileInt(kSection, key, 0, file.c_str()));
    };
    const auto colour = [&read](const char* key) { return static_cast<COLORREF>(read(key)); };
    // The 8-bit fields keep the low byte of what the file says.
    const auto byte = [&read](const char* key) { return static_cast<BYTE>(read(key) & 0xFF); };
    BorderColor = colour("BorderColor");
    LeftBorder = byte("LeftBorder");
    RightBorder = byte("RightBorder");
    SplitterWidth = byte("SplitterWidth");
    TitleTextColor = colour("TitleTextColor");
    TitleNormalButtonCX = read("TitleNormalButtonCX");
    TitleNormalButtonCY = read("TitleNormalButtonCY");
    TitleMaxButtonCX = read("TitleMaxButtonCX");
    TitleMaxButtonCY = read("TitleMaxButtonCY");
    TitleMinButtonCX = read("TitleMinButtonCX");
    TitleMinButtonCY = read("TitleMinButtonCY");
    TitleCloseButtonCX = read("TitleCloseButtonCX");
    TitleCloseButtonCY = read("TitleCloseButtonCY");
    AvatarDialogHeight = read("AvatarDialogHeight");
    AvatarUserNameX = read("AvatarUserNameX");
    AvatarUserNameY = read("AvatarUserNameY");
    AvatarUserIDX = read("AvatarUserIDX");
    AvatarUserIDY = read("AvatarUserIDY");
    AvatarScoreX = read("AvatarScoreX");
    AvatarScoreY = read("AvatarScoreY");
    AvatarGloryScoreX = read("AvatarGloryScoreX");
    AvatarGloryScoreY = read("AvatarGloryScoreY");
    AvatarLevelX = read("AvatarLevelX");
    AvatarLevelY = read("AvatarLevelY");
    AvatarMemberX = read("AvatarMemberX");
    AvatarMemberY = read("AvatarMemberY");
    AvatarMaximX = read("AvatarMaximX");
    AvatarMaximY = read("AvatarMaximY");
    UserListHeaderTextColor = colour("UserListHeaderTextColor");
    UserListBackColor = colour("UserListBackColor");
    UserListTextColor = colour("UserListTextColor");
    FuncAreaHeight = byte("FuncAreaHeight");
    FuncButtonCX = read("FuncButtonCX");
    FuncButtonCY = read("FuncButtonCY");
    PropertyFrameWidth = byte("PropertyFrameWidth");
    ChatViewBackColor = colour("ChatViewBackColor");
    // Tested after the cut to 8 bits, so 256 in the file, whose low byte is 0, becomes 10 as well.
    if (SplitterWidth == 0) {
        SplitterWidth = kDefaultSplitterWidth;
    }
    // Set last, once the fields are filled; from then on Load leaves the values alone, even if the
    // folder changes.
    m_bLoaded = 1;
    return TRUE;
}

namespace frame {

// The reference is to the live string, so a later SetSkinFolder changes what its holder sees.
const std::string& SkinFolder() {
    return Folder();
}

void SetSkinFolder(std::string folder) {
    Folder() = std::move(folder);
}

std::string SkinFile(const char* name) {
    return Folder() + "\\" + (name != nullptr ? name : "");
}

void ChooseSkin(const std::string& programFolder, const char* skinWord) {
    char word[kSkinWordSize] = {};
    if (skinWord != nullptr) {
        // strnlen stops after 15 bytes, so the word may come from a fixed field without a closing
        // zero.
        platform::CopyGbk(word, sizeof(word), std::string(skinWord, strnlen(skinWord, kSkinWordSize - 1)));
    }
    if (word[0] == '\0') {
        platform::CopyGbk(word, sizeof(word), "framedefault");
    }
    SetSkinFolder(programFolder + "\\skin\\" + word);
    if (!g_SkinDefs.Load()) {
        // The closing separator gives a doubled one in SkinFile's result, which Windows accepts
        // inside a path.
        SetSkinFolder(programFolder + "\\skin\\FrameDefault\\");
        g_SkinDefs.Load();
    }
}

} // namespace frame
