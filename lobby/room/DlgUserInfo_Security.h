#pragma once
// The user card's password page (dialog 355): the own account, the old password and the new one
// twice, and links to the account protection and password card pages. "修改密码" checks the
// entries and hands the change to the lobby view, then closes the card.

#include "lobby/core/widgets/SkinHyperLink.h"
#include "lobby/room/DlgUserInfo_Base.h"

constexpr UINT IDD_USER_INFO_SECURITY = 355;

class CDlgUserInfo_Security : public CDlgUserInfo_Base {
public:
    enum : int {
        kAccount = 1002,
        kChange = 1222,
        kOldPassword = 1317,
        kNewPassword = 1318,
        kConfirm = 1319,
        kGuardLink = 1320,
        kCardLink = 1321,
    };

    explicit CDlgUserInfo_Security(CUserItem* user);

    void OnPageSize(int, int) override {}
    void PaintBackground(HDC dc, int width, int height) override;
    BOOL RefreshPage() override { return GetSafeHwnd() != nullptr; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ChangePassword();
    void Refuse(LPCSTR text, int focus);

    CSkinHyperLink m_GuardLink{this};
    CSkinHyperLink m_CardLink{this};
};
