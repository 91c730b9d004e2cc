#pragma once
// The service-wide player search's result window (dialog 277, "Pelloran结果："): the player found,
// with his avatar, and the game rooms where he is, one row each. One object serves the lobby; its
// window is made on the first result with the lobby view as parent, hidden on close and reused.

#include "lobby/core/widgets/LogoStatic.h"
#include "lobby/services/DlgAvatar.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"
#include "platform/skin/SkinListCtrl.h"

#include <array>
#include <string>
#include <vector>

constexpr UINT IDD_GLOBAL_FIND_RESULT = 277;
constexpr int IDC_FIND_RESULT_NAME = 1069;
constexpr int IDC_FIND_RESULT_SIGNATURE = 1096;
constexpr int IDC_FIND_RESULT_GAMEID = 1074;
constexpr int IDC_FIND_RESULT_SEX_AGE = 1180;
constexpr int IDC_FIND_RESULT_AREA = 1181;
constexpr int IDC_FIND_RESULT_CLUB = 1070;
constexpr int IDC_FIND_RESULT_FACE = 1023;
constexpr int IDC_FIND_RESULT_ROOMS = 1022;
constexpr int FIND_RESULT_ROOM_ROW = 64;
constexpr UINT IDB_FIND_RESULT_ROOMS = 250; // the room list's 16 x 16 images, magenta transparent

// The player found, as the room's search result gives him.
struct tagFoundUser {
    BYTE cbSex = 0;
    BYTE cbAge = 0;
    WORD wFace = 0;
    DWORD dwAvatar = 0;
    DWORD dwGameID = 0;
    char szName[32]{};
    char szUnderWrite[128]{};
    char szProvince[16]{};
    char szCity[16]{};
    char szDistrict[16]{};
    char szClub[32]{};
    char szAvatarUrl[128]{};
};

class CGlobalFindResult : public CSkinDialog {
public:
    CGlobalFindResult();

    // Creates the window once, with the lobby view as parent.
    BOOL CreateOnce(CWnd* parent);
    // Forgets the player and every row.
    void ClearResult();
    // The row goes to the top of the list (so rows show in reverse order of arrival).
    void AddRoomRow(const BYTE (&row)[FIND_RESULT_ROOM_ROW]);
    // The room the result came from, by its server id: the window may outlive the room, so whoever
    // needs the room looks it up by this id (the control bar's open rooms) and never keeps its link.
    void SetRoomServer(DWORD serverID) { m_dwServerID = serverID; }
    DWORD GetRoomServer() const { return m_dwServerID; }
    tagFoundUser& GetFoundUser() { return m_User; }
    // Fills the window from the found player, with the sex and age text of the room's user model.
    void ShowUserInfo(LPCSTR sexAgeCaption);

    int GetRoomCount() const { return static_cast<int>(m_Rooms.size()); }
    std::string GetRoomName(int row) const;
    CDlgAvatar& GetAvatar() { return m_Avatar; }
    CLogoStatic& GetFace() { return m_Face; }
    CSkinListCtrl& GetRoomList() { return m_RoomList; }

    BOOL OnInitDialog() override;
    void OnCancel() override;

private:
    CCoolButtonEx m_btClose;
    CSkinListCtrl m_RoomList;
    CLogoStatic m_Face;
    CDlgAvatar m_Avatar;
    tagFoundUser m_User{};
    std::vector<std::array<BYTE, FIND_RESULT_ROOM_ROW>> m_Rooms; // by list row, top first
    DWORD m_dwServerID = 0;
};

// The lobby's one result window, made on first use and kept until the program ends.
CGlobalFindResult& GlobalFindResult();
