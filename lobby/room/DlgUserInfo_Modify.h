#pragma once
// The user card's own-profile page (dialog 356): the own face, account and signature. "更换头像"
// opens the face picker beside the page; "信息修改" hands a changed face or signature to the lobby
// view and closes the card.

#include "lobby/core/widgets/LogoSelectView.h"
#include "lobby/core/widgets/LogoStatic.h"
#include "lobby/core/widgets/SkinHyperLink.h"
#include "lobby/room/DlgUserInfo_Base.h"

constexpr UINT IDD_USER_INFO_MODIFY = 356;

class CDlgUserInfo_Modify : public CDlgUserInfo_Base {
public:
    enum : int {
        kAccount = 1002,
        kPickFace = 1021,
        kFace = 1022,
        kSignature = 1127,
        kMoreLink = 1165,
        kApply = 1222
    };

    explicit CDlgUserInfo_Modify(CUserItem* user);

    void OnPageSize(int, int) override {}
    void PaintBackground(HDC dc, int width, int height) override;
    BOOL RefreshPage() override { return GetSafeHwnd() != nullptr; }

    int GetChosenFace() const { return m_Face.GetLogo(); }
    CLogoSelectView& GetPicker() { return m_Picker; }
    // The picker beside the page: its right edge on the page's left edge, tops aligned.
    void ShowPicker();

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Apply();

    CLogoStatic m_Face;
    CLogoSelectView m_Picker{this};
    CSkinHyperLink m_MoreLink{this};
};
