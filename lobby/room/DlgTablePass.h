#pragma once
// The password of a locked table (dialog 230, "设置桌子密码："), asked before the room sends its
// sit request. The edit masks what is typed and takes 15 characters; the password is wiped when
// the dialog goes.

#include "platform/skin/SkinDialog.h"

constexpr UINT IDD_TABLE_PASS = 230;
constexpr int IDC_TABLE_PASS_EDIT = 1004;
constexpr int IDC_TABLE_PASS_TABLE = 1121;
constexpr int IDC_TABLE_PASS_OVERRIDE = 1120;
constexpr int IDC_TABLE_PASS_PICTURE = 1023;
constexpr int IDC_TABLE_PASS_FRAME = 1048;

class CDlgTablePass : public CSkinDialog {
public:
    explicit CDlgTablePass(CWnd* parent);
    ~CDlgTablePass() override;

    BOOL SetTable(WORD tableID, LPCSTR password);
    // After OK: the password typed and the override flag.
    BOOL GetPassword(char (&password)[16], BOOL& override) const;

    // The dialog for one request; TRUE on OK with the password in `password`.
    static BOOL Ask(CWnd* parent, WORD tableID, LPCSTR carried, char (&password)[16]);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Whether the typed password overrides the carried one; 1 when the program starts.
    static BOOL s_bOverride;

protected:
    void OnPaint() override;

private:
    WORD m_wTableID = 0xFFFF;
    char m_szPassword[16]{};
};
