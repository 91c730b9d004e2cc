#pragma once
// Adding or editing one marked player (dialog 241, "增加玩家信息：" / "修改玩家信息："): game ID,
// name, relation and note; in modify mode the game ID and name stay as they are.

#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"

constexpr UINT IDD_ADD_FLAGS_USER = 241;
constexpr int IDC_FLAGS_USER_RELATION = 1137;
constexpr int IDC_FLAGS_USER_GAMEID = 1010;
constexpr int IDC_FLAGS_USER_NAME = 1069;
constexpr int IDC_FLAGS_USER_NOTE = 1140;

class CDlgAddFlagsUser : public CSkinDialog {
public:
    explicit CDlgAddFlagsUser(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CCoolButtonEx m_btOK;
    CCoolButtonEx m_btCancel;
    BOOL m_bAddMode = TRUE;
    DWORD m_dwUserID = 0;
    BYTE m_cbRelation = 1;
    char m_szUserName[32]{};
    char m_szNote[260]{};
};
