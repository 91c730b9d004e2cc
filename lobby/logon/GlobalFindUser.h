#pragma once
// The service-wide player search's input window (dialog 276, "Pelloran："): an account name or a
// game ID to find. A room's user list runs it and sends what it gives as its search request.

#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"

#include <string>

constexpr UINT IDD_GLOBAL_FIND_USER = 276;
constexpr int IDC_FIND_USER_NAME = 1069;
constexpr int IDC_FIND_USER_GAMEID = 1010;
constexpr int IDC_FIND_USER_MEMBER_LINK = 1191;

class CGlobalFindUser : public CSkinDialog {
public:
    explicit CGlobalFindUser(CWnd* parent);

    BOOL OnInitDialog() override;
    // Ends with OK when a name or a game ID is given, else says so and stays.
    void OnOK() override;

    // The game ID as an unsigned number (0 when empty or not a number) and the name.
    DWORD GetGameID() const { return m_dwGameID; }
    LPCSTR GetUserName() const { return m_szUserName; }
    // The membership page the link opens.
    static std::string MemberPage();

    // The game ID text read as a number of at most 32 bits; 0 for anything else.
    static DWORD ParseGameID(LPCSTR text);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CCoolButtonEx m_btFind;
    CCoolButtonEx m_btCancel;
    DWORD m_dwGameID = 0;
    char m_szUserName[32]{};
};
