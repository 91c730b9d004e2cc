#pragma once
// The frame's skin: one folder of bitmaps and its "skin.ini", whose section [skin] gives the sizes,
// offsets and colours every frame window draws with. The core picks the folder and loads the values
// once at start-up; afterwards they are only read.

#include "platform/base/Types.h"

#include <string>

class CSkinDefs {
public:
    CSkinDefs() = default;
    virtual ~CSkinDefs() = default;

    // Reads "skin.ini" of the skin folder. TRUE at once when already loaded; FALSE, with the
    // record untouched, when the file cannot be opened. A missing key gives 0.
    BOOL Load();
    BOOL IsLoaded() const { return m_bLoaded; }

    int m_bLoaded = 0;
    COLORREF BorderColor = 0;
    BYTE LeftBorder = 0;
    BYTE RightBorder = 0;
    BYTE SplitterWidth = 0; // 0 in the file becomes 10
    COLORREF TitleTextColor = 0;
    int TitleNormalButtonCX = 0;
    int TitleNormalButtonCY = 0;
    int TitleMaxButtonCX = 0;
    int TitleMaxButtonCY = 0;
    int TitleMinButtonCX = 0;
    int TitleMinButtonCY = 0;
    int TitleCloseButtonCX = 0;
    int TitleCloseButtonCY = 0;
    int AvatarDialogHeight = 0;
    int AvatarUserNameX = 0;
    int AvatarUserNameY = 0;
    int AvatarUserIDX = 0;
    int AvatarUserIDY = 0;
    int AvatarScoreX = 0;
    int AvatarScoreY = 0;
    int AvatarGloryScoreX = 0;
    int AvatarGloryScoreY = 0;
    int AvatarLevelX = 0;
    int AvatarLevelY = 0;
    int AvatarMemberX = 0;
    int AvatarMemberY = 0;
    int AvatarMaximX = 0;
    int AvatarMaximY = 0;
    COLORREF UserListHeaderTextColor = 0;
    COLORREF UserListBackColor = 0;
    COLORREF UserListTextColor = 0;
    BYTE FuncAreaHeight = 0;
    int FuncButtonCX = 0;
    int FuncButtonCY = 0;
    BYTE PropertyFrameWidth = 0;
    COLORREF ChatViewBackColor = 0;
};

// The one record every frame window reads.
extern CSkinDefs g_SkinDefs;

namespace frame {

// The folder of the skin in use (a Windows path, no trailing separator needed).
const std::string& SkinFolder();
void SetSkinFolder(std::string folder);
// A file of the skin folder: "<folder>\<name>".
std::string SkinFile(const char* name);

// Picks the skin at start-up: "<program folder>\skin\<word>" ("framedefault" for an empty word),
// loads `g_SkinDefs` from it, and when that folder has no "skin.ini" falls back to
// "<program folder>\skin\FrameDefault\".
void ChooseSkin(const std::string& programFolder, const char* skinWord);

} // namespace frame
